#include "app/window/WindowedRun.hpp"
#include "app/HeadlessGame.hpp"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <thread>

#include "app/Autoplay.hpp"
#include "app/CommandLine.hpp"
#include "app/InputScript.hpp"
#include "app/Pilot.hpp"
#include "app/Replay.hpp"
#include "app/SaveStatus.hpp"
#include "app/window/KeyBindings.hpp"
#include "app/window/MatchWatch.hpp"
#include "app/window/Png.hpp"
#include "content/GameData.hpp"
#include "content/SaveFailureNotice.hpp"
#include "content/SceneRegistry.hpp"
#include "content/menu/MenuRoute.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/core/DataFolder.hpp"
#include "platform/core/Log.hpp"
#include "platform/input/InputSystem.hpp"
#include "platform/input/TouchControls.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/ui/TextField.hpp"
#include "platform/ui/UiRect.hpp"
#include "platform/ui/UiSystem.hpp"

namespace app {

std::unique_ptr<WindowedSession> WindowedSession::Start(const SessionOptions& o, std::string& error) {
    std::unique_ptr<WindowedSession> s(new WindowedSession());
    // Touches stay touches (no pretend mouse clicks), so the interface sees each once.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    s->window_ = Window::Open(o.window, error);
    if (!s->window_) return nullptr;

    int rate = 44100;
    if (o.sound) {
        std::string why;
        if (s->audio_.Open(44100, why))
            rate = s->audio_.rate();
        else
            sv::Log::Warning(why + "; playing without sound");
    }
    s->sounds_ = std::make_unique<SoundBank>(rate, o.sound);
    s->mixer_ = std::make_unique<Mixer>(rate);
    s->audioFeed_ = std::make_unique<AudioFeed>(*s->mixer_, *s->sounds_);

    sv::EngineOptions eo;
    eo.seed = o.seed;
    eo.headless = false;
    eo.dataFolder = o.dataFolder;
    s->engine_ = std::make_unique<sv::Engine>(eo);
    s->fixed_ = o.fixedFrameTime;
    if (s->fixed_) s->engine_->clock.SetMode(sv::Clock::Mode::Fixed);

    if (!s->renderer().Init(error)) {
        error = "cannot draw: " + error;
        return nullptr;
    }
    s->UpdateSurface();
    {
        // A phone shows its touch controls; a desktop shows the keys until a finger touches.
        sv::InputSystem& in = s->engine_->System<sv::InputSystem>();
        const bool phone = IsPhone();
        s->input_.SetMouseIsFinger(o.touch);
        s->input_.SetTouchScreenOnly(phone);
        in.touchInterface = o.touch || phone;
        if (!phone) in.keyLegend = KeyLegend();
        const auto& a = o.safeArea;
        s->engine_->System<sv::UiSystem>().SetSafeInsets(float(a[0]), float(a[1]), float(a[2]), float(a[3]));
    }
    if (o.startScenes) o.startScenes(*s->engine_);
    return s;
}

WindowedSession::~WindowedSession() {
    // The engine (and the drawer's GL objects) go before the window and its context.
    engine_.reset();
}

void WindowedSession::UpdateSurface() {
    int ww = 0, wh = 0;
    window_->DrawableSize(drawableWidth_, drawableHeight_);
    window_->Size(ww, wh);
    renderer().SetDrawableSize(drawableWidth_, drawableHeight_);
    input_.SetSurface(drawableWidth_, drawableHeight_, ww > 0 ? float(drawableWidth_) / float(ww) : 1.0f,
                      wh > 0 ? float(drawableHeight_) / float(wh) : 1.0f);
}

void WindowedSession::SetAppPaused(bool paused) {
    sv::InputSystem& in = engine_->System<sv::InputSystem>();
    // Fingers and keys held when the app went away never come up again.
    if (paused) input_.ReleaseAll(in);
    engine_->SetAppPaused(paused);
    pausesThisFrame_.push_back(paused);
    audio_.SetPaused(paused);
}

void WindowedSession::HandleEvent(const SDL_Event& e) {
    sv::InputSystem& in = engine_->System<sv::InputSystem>();
    switch (e.type) {
        case SDL_QUIT:
            engine_->Quit();
            return;
        // A phone sends the app to the background (a call, the home button) and may kill it
        // there without another word: everything is saved on the way out.
        case SDL_APP_WILLENTERBACKGROUND:
            SetAppPaused(true);
            return;
        case SDL_APP_DIDENTERFOREGROUND:
            SetAppPaused(false);
            return;
        case SDL_APP_TERMINATING:
            engine_->Quit();
            return;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    UpdateSurface();
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    focused_ = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    focused_ = false;
                    input_.ReleaseAll(in);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    SetAppPaused(true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                    SetAppPaused(false);
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    engine_->Quit();
                    break;
                default:
                    break;
            }
            return;
        case SDL_KEYDOWN: {
            if (e.key.repeat) break;
            const sv::KeyCode k = KeyCodeFromSdl(e.key.keysym.sym);
            // Esc always frees the pointer; it also presses the pause button.
            if (k == sv::KeyCode::Escape && window_->pointerCaptured()) {
                window_->SetPointerCaptured(false);
                input_.SetPointerCaptured(false);
                releasedByEscape_ = true;
            }
            for (const Shortcut& s : DesktopShortcuts())
                if (s.key == k) shortcutsPressed_.push_back(k);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
            // After Esc, a click into the window takes the pointer back; that click is not a shot.
            if (releasedByEscape_ && !window_->pointerCaptured() && SceneWantsMouseLook()) {
                releasedByEscape_ = false;
                UpdatePointerCapture();
                return;
            }
            break;
        default:
            break;
    }
    input_.Handle(e, in);
}

bool WindowedSession::SceneWantsMouseLook() {
    if (wantsPointerCapture) return wantsPointerCapture();
    if (engine_->clock.TimeScale() <= 0) return false;
    const uint64_t frame = engine_->clock.FrameCount();
    if (frame == 0 || frame >= lookPadCheckedAt_ + 15 || frame < lookPadCheckedAt_) {
        lookPadSeen_ = engine_->world.FindFirst<sv::TouchPad>() != nullptr;
        lookPadCheckedAt_ = frame;
    }
    return lookPadSeen_;
}

void WindowedSession::UpdatePointerCapture() {
    const bool playing = engine_->clock.TimeScale() > 0;
    if (!playing) releasedByEscape_ = false;  // resuming captures again
    // Fingers look with the look pad; the pointer is captured only while keys and mouse play.
    const bool touch = engine_->System<sv::InputSystem>().touchInterface;
    const bool want = focused_ && playing && !releasedByEscape_ && !touch && SceneWantsMouseLook();
    window_->SetPointerCaptured(want);
    input_.SetPointerCaptured(window_->pointerCaptured());
}

void WindowedSession::ApplyBindings() {
    bindings_.Apply(engine_->System<sv::InputSystem>(), input_.pointerCaptured());
}

void WindowedSession::UpdateTextInput() {
    // Typed text (with the system's keyboard layout, dead keys and input methods, and a screen
    // keyboard where there is one) only while a text field has the keyboard.
    auto* ui = engine_->FindSystem<sv::UiSystem>();
    sv::TextField* field = ui ? ui->focusedField() : nullptr;
    const bool want = field != nullptr;
    if (want && !textInputOn_) {
        if (auto* rect = field->object().Get<sv::UiRect>()) {
            // Where the field is, in window coordinates (top-left origin), for a candidate box.
            const sv::Rect r = rect->ScreenRect();
            int ww = 0, wh = 0;
            window_->Size(ww, wh);
            const float kx = drawableWidth_ > 0 ? float(ww) / float(drawableWidth_) : 1.0f;
            const float ky = drawableHeight_ > 0 ? float(wh) / float(drawableHeight_) : 1.0f;
            SDL_Rect box{int(r.x * kx), int((float(drawableHeight_) - r.y - r.height) * ky),
                         int(r.width * kx), int(r.height * ky)};
            SDL_SetTextInputRect(&box);
        }
        SDL_StartTextInput();
    } else if (!want && textInputOn_) {
        SDL_StopTextInput();
    }
    textInputOn_ = want;
}

void WindowedSession::StartRecording(sv::InputTape& tape) {
    engine_->System<sv::InputSystem>().StartRecording(tape);
    recording_ = true;
    hostTape_ = HostTape();
    lastFrameAt_ = -1;
}

void WindowedSession::StartPlayback(sv::InputTape tape) {
    engine_->System<sv::InputSystem>().StartPlayback(std::move(tape));
    recording_ = false;
    playback_ = true;
    hostTape_ = HostTape();
    paceTarget_ = -1;
    // The person's pointer is not the game's while the tape plays.
    window_->SetPointerCaptured(false);
    input_.SetPointerCaptured(false);
}

void WindowedSession::PlayAsHeadless() {
    asHeadless_ = true;
    fixed_ = true;
    if (auto* ui = engine_->FindSystem<sv::UiSystem>())
        headlessScreen_ = {ui->screenWidth(), ui->screenHeight()};
    engine_->clock.SetMode(sv::Clock::Mode::Fixed);
}

bool WindowedSession::playbackFinished() {
    return engine_->System<sv::InputSystem>().playbackFinished();
}

void WindowedSession::ApplyHeadlessScreen() {
    // The interface's screen as a headless engine keeps it (its default size); the cameras keep
    // their own size, which is the size the window opens at for such a replay.
    if (auto* ui = engine_->FindSystem<sv::UiSystem>();
        ui && (ui->screenWidth() != headlessScreen_[0] || ui->screenHeight() != headlessScreen_[1]))
        ui->SetScreenSize(headlessScreen_[0], headlessScreen_[1]);
}

namespace {
double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

bool WindowedSession::Frame() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // A tape at the controls: only closing the window (and its size) reach the game's host.
        if (playback_ && e.type != SDL_QUIT && e.type != SDL_APP_TERMINATING &&
            !(e.type == SDL_WINDOWEVENT &&
              (e.window.event == SDL_WINDOWEVENT_CLOSE || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
               e.window.event == SDL_WINDOWEVENT_RESIZED)))
            continue;
        HandleEvent(e);
    }
    if (engine_->app.quitRequested()) return false;
    // A full-screen window takes the display's size after it opens, and not every window
    // system says so with an event: the surface is measured each frame (a cheap query).
    int dw = 0, dh = 0;
    window_->DrawableSize(dw, dh);
    if (dw != drawableWidth_ || dh != drawableHeight_) UpdateSurface();
    if (playback_) return PlayedFrame();
    UpdatePointerCapture();
    ApplyBindings();
    // The screen's size, for layouts and aiming that run before the frame is drawn.
    if (auto* ui = engine_->FindSystem<sv::UiSystem>();
        ui && (ui->screenWidth() != drawableWidth_ || ui->screenHeight() != drawableHeight_))
        ui->SetScreenSize(drawableWidth_, drawableHeight_);
    if (auto* rs = engine_->FindSystem<sv::RenderSystem>())
        for (sv::Camera* c : rs->Cameras()) {
            c->pixelWidth = drawableWidth_;
            c->pixelHeight = drawableHeight_;
        }
    if (!shortcutsPressed_.empty()) {
        if (auto* ui = engine_->FindSystem<sv::UiSystem>())
            for (sv::KeyCode k : shortcutsPressed_) PressShortcut(*ui, k);
        if (recording_) recordedShortcuts_ = shortcutsPressed_;
        shortcutsPressed_.clear();
    }
    if (beforeStep) beforeStep(*engine_);
    if (recording_) {
        HostFrame f;
        const double now = SteadySeconds();
        f.seconds =
            fixed_ || lastFrameAt_ < 0 ? engine_->clock.FixedFrameSeconds() : float(now - lastFrameAt_);
        lastFrameAt_ = now;
        f.width = drawableWidth_;
        f.height = drawableHeight_;
        f.look = input_.pointerCaptured();
        f.touch = engine_->System<sv::InputSystem>().touchInterface;
        f.pauses = std::move(pausesThisFrame_);
        f.shortcuts = recordedShortcuts_;
        hostTape_.Note(engine_->System<sv::InputSystem>(), f);
        engine_->clock.GiveFrameSeconds(f.seconds);
    }
    pausesThisFrame_.clear();
    recordedShortcuts_.clear();
    engine_->Step();
    // Between frames the game sees the screen the window gave it, whatever the frame loaded.
    ApplyScreenSize(*engine_, drawableWidth_, drawableHeight_);
    UpdateTextInput();
    if (auto* audio = engine_->FindSystem<sv::AudioSystem>()) {
        const sv::Camera* ear = sv::Camera::Main();
        audioFeed_->Sync(*audio, ear ? &ear->transform() : nullptr);
    }
    audio_.Pump(*mixer_);
    return !engine_->app.quitRequested();
}

bool WindowedSession::PlayedFrame() {
    sv::InputSystem& in = engine_->System<sv::InputSystem>();
    // A window run's tape holds every frame it played; a headless run's is followed by its
    // own route, which ends the run itself.
    if (!asHeadless_ && in.playbackFinished()) return false;
    HostFrame f;
    if (asHeadless_) {
        f.seconds = engine_->clock.FixedFrameSeconds();
        f.touch = in.touchInterface;
        ApplyHeadlessScreen();
    } else {
        if (!hostTape_.Take(in, f, playbackError_)) return false;
        ApplyHostFrame(*engine_, f, bindings_);
    }
    playedSeconds_ = f.seconds;
    if (beforeStep) beforeStep(*engine_);
    engine_->Step();
    if (asHeadless_)
        ApplyHeadlessScreen();
    else
        ApplyScreenSize(*engine_, f.width, f.height);
    if (auto* audio = engine_->FindSystem<sv::AudioSystem>()) {
        const sv::Camera* ear = sv::Camera::Main();
        audioFeed_->Sync(*audio, ear ? &ear->transform() : nullptr);
    }
    audio_.Pump(*mixer_);
    return !engine_->app.quitRequested();
}

void WindowedSession::Present() {
    window_->Present();
    if (playback_) {
        // At the recorded pace: each frame shown for the seconds it lasted when it was played.
        const double now = SteadySeconds();
        if (paceTarget_ < 0 || now > paceTarget_ + 0.25) paceTarget_ = now;
        paceTarget_ += playedSeconds_;
        if (paceTarget_ > now) std::this_thread::sleep_for(std::chrono::duration<double>(paceTarget_ - now));
        return;
    }
    if (fixed_) return;
    int fps = engine_->clock.TargetFrameRate();
    if (fps <= 0 && !window_->vsync()) fps = 120;  // no pacing from the screen: do not spin
    if (fps <= 0) return;
    using clock = std::chrono::steady_clock;
    const double now = std::chrono::duration<double>(clock::now().time_since_epoch()).count();
    const double wait = pacer_.Wait(now, 1.0 / double(fps));
    if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

void StartWindowScenes(sv::Engine& e, const std::shared_ptr<const content::GameData>& data,
                       const AutoplayOptions& match, bool direct, bool menuRoute) {
    content::RegisterScenes(e, data);
    // Headless runs report a failed save in their summary; the window tells the player.
    content::AddSaveFailureNotice();
    e.scenes.Load(content::kStartupScene);
    // A route through the menu's panels is a picture of the menu: it starts there, past the
    // consent form and the start-up's loading bar.
    if (menuRoute && !direct) e.scenes.Load(content::kMainMenuScene);
    if (!direct) return;
    // As the headless direct start does: the menus' choices are made and the match is
    // loaded before the start-up scene's first frame, so it never moves on to the menu.
    e.scenes.Load(PrepareMatch(e, match));
}

bool IsPhone() {
    const std::string_view platform = SDL_GetPlatform();
    return platform == "Android" || platform == "iOS";
}

std::unique_ptr<WindowedSession> OpenWindowOrSay(const SessionOptions& options) {
    std::string error;
    auto session = WindowedSession::Start(options, error);
    if (!session)
        std::fprintf(stderr, "sarvorak: %s\n(run with --headless on a machine without a display)\n",
                     error.c_str());
    return session;
}

int RunWindowed(const Options& o) {
    const auto dataFolder = sv::ResolveDataFolder(o.dataDir);
    std::string error;
    if (!sv::EnsureFolder(dataFolder, &error)) {
        std::fprintf(stderr, "sarvorak: %s\n", error.c_str());
        return 1;
    }
    if (!SaveFilesReadable(dataFolder, error)) {
        std::fprintf(stderr, "sarvorak: %s\n", error.c_str());
        return 1;
    }
    const std::shared_ptr<const content::GameData> data = LoadTablesOrSay();
    if (!data) return 1;
    AutoplayOptions match;
    match.mode = o.mode;
    match.level = o.level;
    match.environment = o.environment;
    const bool direct = o.matchChosen;
    const bool menuRoute = !o.menuPanel.empty();
    SessionOptions so;
    so.startScenes = [data, direct, match, menuRoute](sv::Engine& e) {
        StartWindowScenes(e, data, match, direct, menuRoute);
    };
    so.window.width = o.width;
    so.window.height = o.height;
    so.window.fullscreen = o.fullscreen;
    so.touch = o.touch;
    if (o.safeArea) so.safeArea = *o.safeArea;
    const char* gl = std::getenv("SARVORAK_GL");
    so.window.gles = o.gles || (gl && std::string_view(gl) == "gles");
    so.seed = o.seed;
    so.dataFolder = dataFolder;
    so.fixedFrameTime = o.screenshot.has_value();
    so.sound = !o.screenshot.has_value();
    // A screenshot is taken from what the GL surface holds, whatever the screen does.
    so.window.vsync = !o.screenshot.has_value();
    // What a recording starts from, before the engine's first look at the data folder.
    std::unique_ptr<Replay> record;
    if (o.record) {
        if (!ReplayFileWritable(*o.record, error)) {
            std::fprintf(stderr, "sarvorak: --record: %s\n", error.c_str());
            return 1;
        }
        record = std::make_unique<Replay>();
        record->host = "window";
        record->options = match;
        record->options.seed = o.seed;
        record->options.throughMenu = !direct;
        record->window.direct = direct;
        record->window.keyLegend = !IsPhone();
        record->window.touch = so.touch || IsPhone();
        record->window.safeArea = so.safeArea;
        record->saved = SnapshotDataFolder(dataFolder);
    }
    auto session = OpenWindowOrSay(so);
    if (!session) return 1;
    if (record) {
        session->window().DrawableSize(record->window.width, record->window.height);
        session->StartRecording(record->tape);
    }
    if (menuRoute) {
        auto route = std::make_shared<content::menu::MenuRoute>(o.menuPanel);
        session->beforeStep = [route](sv::Engine& e) { route->Step(e); };
    } else if (!o.inputScript.empty()) {
        auto steps = std::make_shared<std::vector<InputStep>>();
        ParseInputScript(o.inputScript, *steps, error);
        auto frame = std::make_shared<unsigned long long>(0);
        session->beforeStep = [steps, frame](sv::Engine& e) { ApplyInputScript(*steps, ++*frame, e); };
    } else if (o.autoplay && direct) {
        // With --touch it plays with fingers on the touch controls, as on a phone.
        PilotSettings hands;
        hands.fingers = o.touch;
        auto pilot = std::make_shared<Pilot>(o.seed, hands);
        session->beforeStep = [pilot](sv::Engine& e) { pilot->Act(e); };
    } else if (o.autoplay) {
        // From the start-up scene through the menu, as in the headless runs.
        auto driver = std::make_shared<AutoplayDriver>(o.seed);
        session->beforeStep = [driver](sv::Engine& e) { driver->Act(e); };
    }
    const auto wallStart = std::chrono::steady_clock::now();
    MatchWatch watch;
    const int status = PlayWindowFrames(*session, o, watch);
    sv::Engine& engine = session->engine();
    engine.prefs.Flush();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    std::printf("%s\n", watch.Summary(engine, o.seed, wall).c_str());
    std::fflush(stdout);
    if (record) {
        engine.System<sv::InputSystem>().StopRecording();
        // Input that came with the closing of the window belongs to no frame that was played.
        record->tape = FramesOf(record->tape, engine.clock.FrameCount());
        if (!SaveReplay(*o.record, *record, error)) {
            std::fprintf(stderr, "sarvorak: cannot save the replay: %s\n", error.c_str());
            return 1;
        }
        if (!o.quiet) std::fprintf(stderr, "sarvorak: saved the replay as %s\n", o.record->c_str());
    }
    return status;
}

int PlayWindowFrames(WindowedSession& session, const Options& o, MatchWatch& watch) {
    std::string error;
    const uint64_t frames = o.frames.value_or(0);
    uint64_t watched = session.engine().clock.FrameCount();
    auto follow = [&] {
        if (session.engine().clock.FrameCount() == watched) return;
        watched = session.engine().clock.FrameCount();
        watch.AfterFrame(session.engine());
    };
    for (uint64_t n = 1; frames == 0 || n <= frames; ++n) {
        const bool going = session.Frame();
        follow();
        if (!going) break;
        if (o.screenshot && n == frames) {
            const sv::gl::Image shot = session.window().ReadPixels();
            if (!WritePng(*o.screenshot, shot, error)) {
                std::fprintf(stderr, "sarvorak: %s\n", error.c_str());
                return 1;
            }
            if (!o.quiet)
                std::fprintf(stderr, "sarvorak: saved frame %llu as %s (%dx%d)\n",
                             static_cast<unsigned long long>(n), o.screenshot->c_str(), shot.width,
                             shot.height);
            break;
        }
        session.Present();
    }
    if (o.screenshot && session.engine().clock.FrameCount() < frames) {
        std::fprintf(stderr, "sarvorak: the game ended after %llu of %llu frames; no screenshot saved\n",
                     static_cast<unsigned long long>(session.engine().clock.FrameCount()),
                     static_cast<unsigned long long>(frames));
        return 1;
    }
    return 0;
}

}  // namespace app
