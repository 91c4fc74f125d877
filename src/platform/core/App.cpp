/*
 * Checks addresses and hands them to the desktop's opener, and reports facts about the device.
 * OpenUrl lets an address through only if IsOpenableUrl accepts it, then notes it in openedUrls_
 * before the headless check, so both kinds of run keep the same record.
 */
#include "platform/core/App.hpp"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>

#include "platform/core/Log.hpp"

extern char** environ;

namespace sv {

bool App::IsOpenableUrl(std::string_view url) {
    auto startsWith = [&](std::string_view p) {
        if (url.size() < p.size()) return false;
        for (size_t i = 0; i < p.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) return false;
        return true;
    };
    const bool scheme = (startsWith("https://") && url.size() > 8) || (startsWith("http://") && url.size() > 7) ||
                        (startsWith("mailto:") && url.size() > 7);
    if (!scheme) return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;  // no spaces or control characters
    return true;
}

bool App::OpenUrl(std::string_view url) {
    if (!IsOpenableUrl(url)) {
        Log::Warning("refused to open address that is not http, https or mailto: " + std::string(url));
        return false;
    }
    openedUrls_.emplace_back(url);
    if (headless_) {
        Log::Info("open address (headless, not opened): " + std::string(url));
        return true;
    }
    // argv takes writable strings, so the view is copied into one that is also null-terminated.
    std::string arg(url);
    char prog[] = "xdg-open";
    char* argv[] = {prog, arg.data(), nullptr};
    pid_t pid;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        Log::Warning("could not start xdg-open for " + arg);
        return false;
    }
    // Reap it without blocking the frame for long: xdg-open hands over and exits.
    int status;
    waitpid(pid, &status, WNOHANG);
    return true;
}

int App::SystemMemoryMB() {
    const long pages = sysconf(_SC_PHYS_PAGES), size = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || size <= 0) return 0;
    // Multiplies in long long before dividing: 4194304 pages of 4096 bytes give 16384 MB.
    return static_cast<int>(static_cast<long long>(pages) * size / (1024 * 1024));
}

std::string App::PlatformName() { return "Linux"; }

}  // namespace sv
