#pragma once
// The desktop window: SDL video, one resizable window and its OpenGL 3.3 core context.
#include <memory>
#include <string>

#include "platform/render/gl/Image.hpp"

struct SDL_Window;

namespace app {

struct WindowConfig {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    // An OpenGL ES 3.0 context (what phones have) instead of desktop OpenGL 3.3 core.
    bool gles = false;
    std::string title = "Sarvorak";
};

class Window {
  public:
    // Opens the window, or nothing with the reason in error (no display, no GL 3.3 ...).
    static std::unique_ptr<Window> Open(const WindowConfig& config, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* handle() const { return window_; }
    uint32_t id() const;
    // Pixels of the GL surface, and the window's size in screen coordinates (they differ on
    // high-density screens).
    void DrawableSize(int& w, int& h) const;
    void Size(int& w, int& h) const;
    bool vsync() const { return vsync_; }

    void Present();
    // The frame drawn so far (before Present), as RGB rows top to bottom.
    sv::gl::Image ReadPixels() const;

    // Captured: the pointer is hidden and reports movement only (mouse look).
    void SetPointerCaptured(bool captured);
    bool pointerCaptured() const { return captured_; }

  private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool videoStarted_ = false;
    bool vsync_ = false;
    bool captured_ = false;
    bool captureFailed_ = false;
};

}  // namespace app
