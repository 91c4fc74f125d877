// A first-time player, through the interface only: types a name into the entry, opens the
// settings, turns aim assist off, drags the look speed up, picks the colour-blind palette and a
// smaller interface, saves, and plays; the match that follows uses every one of them.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/HeadlessGame.hpp"
#include "app/MenuPilot.hpp"
#include "content/SceneRegistry.hpp"
#include "match/Crosshair.hpp"
#include "match/GameManager.hpp"
#include "menus/DisplayOptions.hpp"
#include "menus/PrefKeys.hpp"
#include "menus/SettingsValues.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/input/InputSystem.hpp"
#include "platform/kits/fps/FirstPersonController.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/UiRect.hpp"
#include "player/LookAtScript.hpp"
#include "support/ServicesSupport.hpp"
#include "support/TestWorld.hpp"

namespace {

namespace key = menus::prefkey;

class FirstRunSettings : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = svtest::MakeTempFolder("sv-e2e-settings");
        engine = app::OpenHeadlessGame(11, dir.string());
        ASSERT_NE(engine, nullptr);
        svtest::AnswerConsent(false);
        Steps(600, [&] { return engine->scenes.ActiveIndex() == content::kMainMenuScene; });
        ASSERT_EQ(engine->scenes.ActiveIndex(), content::kMainMenuScene);
    }
    void TearDown() override {
        engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    template <class Pred>
    void Steps(int most, Pred done) {
        for (int i = 0; i < most && !done(); ++i) engine->Step();
    }
    sv::ScriptedInput& Hands() { return engine->System<sv::InputSystem>().scripted(); }
    sv::Vector2 Centre(const std::string& name) {
        sv::SceneObject* o = engine->world.Find(name);
        EXPECT_NE(o, nullptr) << name;
        return o ? o->Get<sv::UiRect>()->ScreenRect().center() : sv::Vector2{0};
    }
    // A finger on the control, then time for the interface to answer.
    void TapOn(const std::string& name) {
        Hands().TouchTap(Centre(name));
        for (int i = 0; i < 15; ++i) engine->Step();
    }
    bool Shown(const std::string& name) {
        sv::SceneObject* o = engine->world.Find(name);
        return o && o->activeInHierarchy();
    }

    std::filesystem::path dir;
    std::unique_ptr<sv::Engine> engine;
    sv::LogCapture quiet{sv::LogLevel::Error};
};

TEST_F(FirstRunSettings, NameAndSavedSettingsReachTheNextMatch) {
    Steps(120, [&] { return Shown("EnterNameOk"); });
    ASSERT_TRUE(Shown("EnterNameOk")) << "the first run asks for a name";
    TapOn("NameField");
    Hands().TypeText("Ranger");
    for (int i = 0; i < 5; ++i) engine->Step();
    TapOn("EnterNameOk");
    EXPECT_EQ(engine->prefs.GetString(key::PlayerName), "Ranger");
    ASSERT_FALSE(Shown("EnterNamePanel"));

    TapOn("Settings");
    ASSERT_TRUE(Shown("SettingsPanel"));
    TapOn("AimAssist");
    TapOn("ColorBlind");
    // Drag the look speed's handle three quarters of the way along its track.
    sv::SceneObject* slider = engine->world.Find("SensitivitySlider");
    ASSERT_NE(slider, nullptr);
    const sv::Rect track = slider->Get<sv::UiRect>()->ScreenRect();
    const sv::Vector2 handle = slider->Get<sv::Slider>()->handleRect->ScreenRect().center();
    Hands().TouchDrag(handle, {track.x + track.width * 0.75f, handle.y}, 10);
    for (int i = 0; i < 20; ++i) engine->Step();
    const float dragged = slider->Get<sv::Slider>()->value();
    EXPECT_GT(dragged, 1.8f);
    // And the interface a size down: a tap near the left end of its track.
    const sv::Rect scale = engine->world.Find("InterfaceScaleSlider")->Get<sv::UiRect>()->ScreenRect();
    Hands().TouchTap({scale.x + scale.width * 0.2f, scale.center().y});
    for (int i = 0; i < 15; ++i) engine->Step();
    TapOn("SettingsSave");
    EXPECT_FALSE(Shown("SettingsPanel"));
    EXPECT_EQ(engine->prefs.GetInt(key::Tick), 0);
    EXPECT_EQ(engine->prefs.GetInt(key::ColorBlindMode), 1);
    EXPECT_FLOAT_EQ(engine->prefs.GetFloat(key::Sensitivity), dragged);
    const float size = engine->prefs.GetFloat(key::InterfaceScale);
    EXPECT_LT(size, 1.0f);

    // The pilot takes the player through the guide into the first match.
    app::MenuPilot pilot(11);
    Steps(4000, [&] {
        pilot.ActInMenu(*engine);
        return engine->scenes.ActiveIndex() >= 2;
    });
    ASSERT_GE(engine->scenes.ActiveIndex(), 2) << pilot.state();
    for (int i = 0; i < 10; ++i) engine->Step();
    auto* fps = engine->world.FindFirst<sv::FirstPersonController>();
    ASSERT_NE(fps, nullptr);
    EXPECT_FLOAT_EQ(fps->XSensitivity, dragged);
    EXPECT_FLOAT_EQ(fps->YSensitivity, dragged);
    ASSERT_NE(LookAtScript::instance.get(), nullptr);
    EXPECT_FALSE(LookAtScript::instance->isAimAssistOn);
    auto* crosshair = engine->world.FindFirst<Crosshair>();
    ASSERT_NE(crosshair, nullptr);
    EXPECT_EQ(crosshair->greenColor, menus::ColorBlindPalette().crosshair);
    EXPECT_EQ(crosshair->redColor, menus::ColorBlindPalette().onTarget);
    sv::SceneObject* hud = engine->world.Find("HUD");
    ASSERT_NE(hud, nullptr);
    EXPECT_FLOAT_EQ(hud->Get<sv::Canvas>()->userScale, size);
}

}  // namespace
