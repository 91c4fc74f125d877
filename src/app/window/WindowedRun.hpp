#pragma once
// A run of the game in a desktop window: the window and its GL context, the engine with the
// wall clock, the drawer, the input feed and the sound. Frame() runs one frame; the
// executable's windowed mode and the window tests both drive a session.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/window/AudioFeed.hpp"
#include "app/window/AudioOut.hpp"
#include "app/window/FramePacer.hpp"
#include "app/window/HostTape.hpp"
#include "app/window/InputFeed.hpp"
#include "app/window/Mixer.hpp"
#include "app/window/SoundBank.hpp"
#include "app/window/Window.hpp"
#include "platform/core/Engine.hpp"
#include "platform/input/InputTape.hpp"
#include "platform/render/gl/GlRenderSystem.hpp"

union SDL_Event;

namespace content {
struct GameData;
}

namespace app {

struct Options;

struct SessionOptions {
    WindowConfig window;
    uint64_t seed = 1;
    std::filesystem::path dataFolder;  // empty: nothing saved
    // Every frame advances 1/60 s of game time instead of the wall clock's time (screenshots
    // come out the same on every machine).
    bool fixedFrameTime = false;
    bool sound = true;
    // The touch controls shown from the start, the mouse acting as a finger (--touch).
    bool touch = false;
    // Pixels at the left, top, right and bottom edges the interface keeps clear.
    std::array<int, 4> safeArea{0, 0, 0, 0};
    // Registers the scenes and loads the first one.
    std::function<void(sv::Engine&)> startScenes;

    // A window that plays the same frames on every machine, as tests, benchmarks and pictures
    // want: the given size, game time in fixed steps, no sound, no waiting for the screen.
    static SessionOptions Repeatable(int width = 1280, int height = 720) {
        SessionOptions o;
        o.window.width = width;
        o.window.height = height;
        o.window.vsync = false;
        o.sound = false;
        o.fixedFrameTime = true;
        return o;
    }
};

class WindowedSession {
  public:
    static std::unique_ptr<WindowedSession> Start(const SessionOptions& options, std::string& error);
    ~WindowedSession();

    // Window events into the input layer, the desktop bindings, the engine's frame (which
    // draws), sound. False once the game has been asked to end (window closed, quit).
    bool Frame();
    // Shows the frame, then waits out the rest of the frame's time when the game set a target
    // frame rate (or the screen does not pace itself).
    void Present();
    // Handles one window event as Frame() does (tests push synthetic ones).
    void HandleEvent(const SDL_Event& e);

    sv::Engine& engine() { return *engine_; }
    Window& window() { return *window_; }
    sv::gl::GlRenderSystem& renderer() { return engine_->System<sv::gl::GlRenderSystem>(); }
    InputFeed& input() { return input_; }
    Mixer& mixer() { return *mixer_; }
    SoundBank& sounds() { return *sounds_; }
    bool soundOn() const { return audio_.open(); }
    bool soundPaused() const { return audio_.paused(); }

    // Recording: from the next frame on, what reaches the input layer and what the window hands
    // the game besides (HostTape) go on the tape, which must outlive the session's recording.
    void StartRecording(sv::InputTape& tape);
    // Playback: from the next frame on the tape drives the game, at its recorded pace; the
    // person's keys, mouse and fingers are ignored, closing the window still ends the run.
    void StartPlayback(sv::InputTape tape);
    // A replay of a headless run (call before the first frame): the interface keeps its default
    // screen size as a headless engine does, whatever the window's size, and frames are fixed
    // 1/60 s shown at 60 a second. The window should open at the cameras' own size (1280x720).
    void PlayAsHeadless();
    // The tape has been played to its end.
    bool playbackFinished();
    // Why playback stopped early (a damaged note), empty otherwise.
    const std::string& playbackError() const { return playbackError_; }

    // Whether the scene wants mouse look. Unset: while it shows a look pad (a touch track
    // pad) and the game is not paused; set, it decides instead (tests, menus-only tools).
    std::function<bool()> wantsPointerCapture;
    // Runs just before each engine frame, after the window's input (the built-in pilot).
    std::function<void(sv::Engine&)> beforeStep;
    bool SceneWantsMouseLook();

  private:
    WindowedSession() = default;
    void UpdateSurface();
    void UpdatePointerCapture();
    void ApplyBindings();
    // The app went to the background or came back: input let go, the engine told (components
    // hear it, saved data is flushed), the sound silenced or resumed.
    void SetAppPaused(bool paused);
    void UpdateTextInput();

    std::unique_ptr<Window> window_;  // first in, last out: the GL context outlives the engine
    AudioOut audio_;
    std::unique_ptr<SoundBank> sounds_;
    std::unique_ptr<Mixer> mixer_;
    std::unique_ptr<AudioFeed> audioFeed_;
    std::unique_ptr<sv::Engine> engine_;
    InputFeed input_;
    std::vector<sv::KeyCode> shortcutsPressed_;
    bool focused_ = true;
    bool fixed_ = false;
    bool releasedByEscape_ = false;
    bool textInputOn_ = true;  // SDL starts with text events on; the first frame sets it right
    FramePacer pacer_;
    int drawableWidth_ = 1, drawableHeight_ = 1;
    HostBindings bindings_;
    // Recording and playback of the window's own input (HostTape).
    bool recording_ = false;
    bool playback_ = false;
    bool asHeadless_ = false;
    std::array<int, 2> headlessScreen_{1920, 1080};
    HostTape hostTape_;
    std::vector<bool> pausesThisFrame_;
    double lastFrameAt_ = -1;  // steady seconds at the previous recorded frame
    double paceTarget_ = -1;   // when the played-back frame is due on the wall clock
    float playedSeconds_ = 0;  // the last played-back frame's recorded seconds
    std::string playbackError_;
    std::vector<sv::KeyCode> recordedShortcuts_;
    void ApplyHeadlessScreen();
    bool PlayedFrame();
    // The look-pad test, refreshed every few frames rather than searched every frame.
    bool lookPadSeen_ = false;
    uint64_t lookPadCheckedAt_ = 0;
};

struct AutoplayOptions;
class MatchWatch;
struct Replay;

// The game's scenes as a window run starts them: registered, the save-failure notice added,
// the start-up scene loaded, then the menu (a route through its panels) or the chosen match
// (direct). A headless replay of a window run starts the same way.
void StartWindowScenes(sv::Engine& engine, const std::shared_ptr<const content::GameData>& data,
                       const AutoplayOptions& match, bool direct, bool menuRoute);
// Whether this is a phone (its touch controls show from the start, no key legend).
bool IsPhone();
// Frames until the window closes, the game quits or a tape ends, or for --frames frames (the last
// saved with --screenshot), each followed by the watch. Returns the exit status.
// The window opened with these options; nullptr after printing why it could not open.
std::unique_ptr<WindowedSession> OpenWindowOrSay(const SessionOptions& options);

int PlayWindowFrames(WindowedSession& session, const Options& options, MatchWatch& watch);
// --replay in the window: the tape at the controls, shown at its recorded pace, on a scratch
// copy of the saved progress in `dataFolder`; prints the same summary line as the headless replay.
int RunWindowedReplay(const Options& options, Replay& replay, const std::filesystem::path& dataFolder);

// The executable's windowed mode: the game from build index 0, or the match that --mode,
// --level or --env name (played by the pilot with --autoplay), until the window is closed or
// for --frames frames (saving the last one with --screenshot). Returns the exit status.
int RunWindowed(const Options& options);

}  // namespace app
