#pragma once
// Application services the game calls: quit, open an address, pause state, device facts.
#include <string>
#include <string_view>
#include <vector>

namespace sv {

class App {
public:
    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Opens an http, https or mailto address in the system's handler (started directly, no
    // shell). Headless runs only record the request. False for any other address.
    bool OpenUrl(std::string_view url);
    static bool IsOpenableUrl(std::string_view url);
    const std::vector<std::string>& openedUrls() const { return openedUrls_; }

    bool headless() const { return headless_; }
    void SetHeadless(bool h) { headless_ = h; }
    bool paused() const { return paused_; }
    void SetPausedFlag(bool p) { paused_ = p; }

    // Physical memory of the device, in megabytes.
    static int SystemMemoryMB();
    static std::string PlatformName();

private:
    bool quitRequested_ = false;
    bool headless_ = true;
    bool paused_ = false;
    std::vector<std::string> openedUrls_;
};

}  // namespace sv
