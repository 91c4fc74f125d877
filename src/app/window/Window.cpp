#include "app/window/Window.hpp"

#include <SDL.h>
#include <dlfcn.h>
#include <epoxy/gl.h>
#include <link.h>

#include <cstring>
#include <string_view>

#include "platform/core/Log.hpp"

namespace app {

namespace {
// The GL driver stays loaded for the rest of the run once a context has loaded it: closing a
// window then does not tear the driver down (Mesa unloads it with the display, while its
// globals still own memory), and a later window does not load it again.
int PinOne(dl_phdr_info* info, size_t, void*) {
    const std::string_view path = info->dlpi_name ? info->dlpi_name : "";
    if (path.find("_dri.so") != std::string_view::npos || path.find("libGLX") != std::string_view::npos ||
        path.find("libGL.so") != std::string_view::npos)
        dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    return 0;
}
void PinGlDriver() {
    dl_iterate_phdr(PinOne, nullptr);
}
}  // namespace

// SDL keeps the desktop-bus library's global state to the end of the process by design (other
// users may share it, so it never shuts it down); leak checkers are told to expect that.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

std::unique_ptr<Window> Window::Open(const WindowConfig& config, std::string& error) {
    std::unique_ptr<Window> w(new Window());
    // Keep the desktop compositor running and let the screen saver follow the game's wish.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start the video system: ") + SDL_GetError();
        return nullptr;
    }
    w->videoStarted_ = true;
    // Without a screen SDL falls back to drawing off-screen; a player would get an invisible
    // game, so that happens only when asked for by name (SDL_VIDEODRIVER=offscreen).
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
        error = "cannot start the video system: no display found (DISPLAY and WAYLAND_DISPLAY are not set)";
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, config.gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        config.gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    int width = config.width, height = config.height;
    if (config.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        // Opened at the display's own size: a window made small and grown to full screen keeps
        // its first GL surface on some drivers (Mesa's software one), drawing a corner only.
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0) {
            width = mode.w;
            height = mode.h;
        }
    }
    w->window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                  height, flags);
    if (!w->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(w->window_, 320, 180);
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        error = std::string(config.gles ? "cannot create an OpenGL ES 3.0 context: "
                                        : "cannot create an OpenGL 3.3 core context: ") +
                SDL_GetError();
        return nullptr;
    }
    if (SDL_GL_MakeCurrent(w->window_, static_cast<SDL_GLContext>(w->context_)) != 0) {
        error = std::string("cannot use the OpenGL context: ") + SDL_GetError();
        return nullptr;
    }
    PinGlDriver();
    // Adaptive sync where offered, else plain; a context without either paces itself.
    w->vsync_ = config.vsync && (SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0);
    if (!config.vsync) SDL_GL_SetSwapInterval(0);
    sv::Log::Info(std::string("window: ") + reinterpret_cast<const char*>(glGetString(GL_RENDERER)) +
                  ", OpenGL " + reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    return w;
}

Window::~Window() {
    if (captured_) SDL_SetRelativeMouseMode(SDL_FALSE);
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    // The last part of SDL to go also takes SDL's own helpers (its desktop-bus link) along.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

uint32_t Window::id() const {
    return SDL_GetWindowID(window_);
}

void Window::DrawableSize(int& w, int& h) const {
    SDL_GL_GetDrawableSize(window_, &w, &h);
}
void Window::Size(int& w, int& h) const {
    SDL_GetWindowSize(window_, &w, &h);
}

void Window::Present() {
    SDL_GL_SwapWindow(window_);
}

sv::gl::Image Window::ReadPixels() const {
    int w = 0, h = 0;
    DrawableSize(w, h);
    sv::gl::Image img(w, h, 3);
    if (w <= 0 || h <= 0) return img;
    // RGBA is the one read-back format every profile must offer (ES need not read RGB).
    std::vector<uint8_t> raw(size_t(w) * h * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    // GL rows run bottom to top.
    for (int y = 0; y < h; ++y) {
        const uint8_t* src = raw.data() + size_t(h - 1 - y) * size_t(w) * 4;
        uint8_t* dst = img.at(0, y);
        for (int x = 0; x < w; ++x, src += 4, dst += 3) std::memcpy(dst, src, 3);
    }
    return img;
}

void Window::SetPointerCaptured(bool captured) {
    if (captured == captured_ || (captured && captureFailed_)) return;
    if (SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE) != 0) {
        // Said once: some displays (off-screen, remote) cannot do it, and the free pointer
        // still works.
        sv::Log::Warning(std::string("cannot capture the pointer: ") + SDL_GetError());
        captureFailed_ = true;
        return;
    }
    captured_ = captured;
}

}  // namespace app
