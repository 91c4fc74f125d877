// Cost of the interface, input and audio layers per frame and per query.
#include <benchmark/benchmark.h>

#include "platform/audio/AudioSystem.hpp"
#include "platform/input/InputSystem.hpp"
#include "platform/input/TouchControls.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RichText.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiSystem.hpp"

namespace {

// A HUD-like canvas: panels of buttons with an image and a label each.
sv::SceneObject& BuildHud(sv::Engine& engine, int panels, int buttonsPerPanel) {
    // The screen is 1.5 times the reference resolution on both axes (1920 / 1280 and 1080 / 720),
    // so one canvas unit is 1.5 pixels. Rect sizes and positions below are in canvas units, while
    // pointer and touch positions are in pixels.
    sv::Ui().SetScreenSize(1920, 1080);
    auto& canvasObj = engine.world.Create("Canvas");
    auto& canvas = canvasObj.AddComponent<sv::Canvas>();
    canvas.scaleMode = sv::CanvasScaleMode::ScaleWithScreenSize;
    canvas.referenceResolution = {1280, 720};
    for (int p = 0; p < panels; ++p) {
        auto& panel = sv::CreateRect("Panel", canvasObj.transform(), {1280, 720});
        panel.Stretch();
        for (int b = 0; b < buttonsPerPanel; ++b) {
            auto& rt = sv::CreateRect("Button", panel.transform(), {80, 40});
            rt.anchorMin = rt.anchorMax = {0, 0};
            // Ten buttons to a row, 100 units apart, with rows 60 apart and each panel shifted by
            // 5 so that panels overlap without coinciding. Button 12 of panel 1 lands at x = 40 +
            // 2 * 100 = 240, y = 40 + 1 * 60 + 5 = 105.
            rt.SetAnchoredPosition({40.0f + (b % 10) * 100, 40.0f + (b / 10) * 60 + p * 5});
            rt.object().AddComponent<sv::Image>();
            rt.object().AddComponent<sv::Button>();
            auto& label = sv::CreateRect("Text", rt.transform(), {80, 40});
            label.object().AddComponent<sv::Text>().SetText("<color=orange>12</color> COINS");
            label.object().Get<sv::Text>()->catchesPointer = false;
        }
    }
    return canvasObj;
}

void BM_PointerHitTestHud(benchmark::State& state) {
    sv::Engine engine;
    BuildHud(engine, 4, static_cast<int>(state.range(0)) / 4);
    // One frame runs over the new objects before timing starts, so their first-frame work is not
    // measured.
    engine.Step();
    auto& ui = sv::Ui();
    for (auto _ : state) benchmark::DoNotOptimize(ui.CastRay({700, 300}));
    // Items are buttons, not rays: one ray counts as range(0) items. The argument should divide by
    // 4, the panel count, or fewer buttons are built than are counted here.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// 40 gives four panels of one row each; 200 gives four panels of five rows.
BENCHMARK(BM_PointerHitTestHud)->Arg(40)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_DrawListHud(benchmark::State& state) {
    sv::Engine engine;
    BuildHud(engine, 4, static_cast<int>(state.range(0)) / 4);
    engine.Step();
    auto& ui = sv::Ui();
    // Declared outside the loop so that its storage can be reused from one build to the next.
    std::vector<sv::DrawItem> list;
    for (auto _ : state) {
        ui.BuildDrawList(list);
        benchmark::DoNotOptimize(list.data());
    }
    // The size of the last list stands for all iterations, which holds because nothing in the
    // scene changes between builds.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(list.size()));
}
BENCHMARK(BM_DrawListHud)->Arg(200)->Unit(benchmark::kMicrosecond);

// A match's input frame: touch configuration, two sticks, a track pad, fire buttons, and a
// finger on the joystick and one on the pad.
void BM_InputFrameInMatch(benchmark::State& state) {
    sv::Engine engine;
    auto& canvasObj = BuildHud(engine, 1, 20);
    auto& in = sv::Input();
    auto& c = in.CreateConfiguration("Touch");
    for (const char* a : {"Horizontal", "Vertical", "Mouse X", "Mouse Y", "Horizpntal"})
        c.CreateRemoteAxis(a);
    for (const char* b : {"Fire", "Jump", "Sight", "Reload", "Crouch", "TiltLeft", "TiltRight", "DropWeapon",
                          "Action_1", "Action_2"})
        c.CreateRemoteButton(b);
    auto zone = [&](const char* name, float x, float y, float w, float h) -> sv::SceneObject& {
        auto& rt = sv::CreateRect(name, canvasObj.transform(), {w, h});
        // With anchors and pivot at zero, x and y place the zone's corner and the zone extends w
        // by h from there: "Fire" spans 1100 to 1220 across.
        rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
        rt.SetAnchoredPosition({x, y});
        rt.object().AddComponent<sv::Image>().color = sv::Color::Clear();
        return rt.object();
    };
    zone("Stick", 0, 0, 400, 400).AddComponent<sv::TouchJoystick>();
    zone("Pad", 640, 0, 640, 720).AddComponent<sv::TouchPad>();
    zone("Fire", 1100, 100, 120, 120).AddComponent<sv::TouchButton>();
    zone("Fire2", 900, 300, 120, 120).AddComponent<sv::TouchButton>();
    // Pixels again: x = 300 is 200 canvas units, the middle of the 400 wide stick. Both fingers go
    // down before the Step, so the loop starts with touches already in progress.
    in.TouchDown(0, {300, 300});
    in.TouchDown(1, {1500, 500});
    engine.Step();
    float x = 0;
    for (auto _ : state) {
        x += 1;
        // Both fingers move on each pass, so no frame sees unchanged input. The first sweeps from
        // 300 up to 349 and jumps back.
        in.TouchMove(0, {300 + std::fmod(x, 50.0f), 300});
        in.TouchMove(1, {1500 + std::fmod(x, 80.0f), 500});
        // Called directly instead of through engine.Step(), which keeps the rest of the frame out
        // of the time.
        in.OnInputFrame();
        benchmark::DoNotOptimize(in.GetAxis("Horizontal"));
    }
}
BENCHMARK(BM_InputFrameInMatch)->Unit(benchmark::kMicrosecond);

void BM_AudioAdvance(benchmark::State& state) {
    sv::Engine engine;
    auto loopClip = sv::AudioClip::Create("loop", 5);
    auto shot = sv::AudioClip::Create("shot", 0.3f);
    std::vector<sv::AudioSource*> sources;
    for (int i = 0; i < state.range(0); ++i) {
        auto& s = engine.world.Create("src").AddComponent<sv::AudioSource>();
        s.SetClip(loopClip);
        s.loop = true;
        s.Play();
        sources.push_back(&s);
    }
    auto& audio = sv::Audio();
    int i = 0;
    for (auto _ : state) {
        // The shots go round the sources in turn. At 60 frames a second a 0.3 s shot lasts 18
        // frames, so about 18 overlap on top of the loops, and with 64 sources each shot has ended
        // before its source's next turn.
        sources[static_cast<size_t>(i++ % state.range(0))]->PlayOnce(shot);
        audio.OnAfterFrame(1 / 60.0f);
    }
    // Items are looping sources; the single shots are not counted.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AudioAdvance)->Arg(64)->Unit(benchmark::kMicrosecond);

void BM_ParseRichText(benchmark::State& state) {
    sv::TextStyle base;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            sv::ParseRichText("<color=orange>1,250</color> COINS <size=30>x2</size>", base));
}
BENCHMARK(BM_ParseRichText);

}  // namespace
