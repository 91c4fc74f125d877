// The settings panel in the real menu: what it opens with, the preview on the menu's own
// sources, the toggles, and that only "Save" writes.
#include <cmath>
#include <limits>

#include "menus/DisplayOptions.hpp"
#include "menus/MenuFixture.hpp"
#include "menus/PrefKeys.hpp"
#include "menus/SettingsValues.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Text.hpp"

namespace key = menus::prefkey;

namespace {

// Drives the settings panel by taps and slider moves and compares the places a setting can show
// up: the panel's controls, the menu's audio sources and the stored preferences. Most tests store
// values first, because Open brings up the panel that loads them. Read takes a snapshot of the raw
// stored values, so two equal snapshots mean the steps between them changed no setting. Music and
// Effects return the live source volumes, not the slider positions. The last test needs no panel
// and checks the display options straight from their keys.
class SettingsTest : public MenuFixture {
  protected:
    MainMenuManager& Open() {
        Veteran();
        MainMenuManager& m = OpenMenu();
        EXPECT_TRUE(Tap("Settings"));
        EXPECT_TRUE(Shown(m.settingsPanel));
        return m;
    }
    // Every saved setting, to tell whether anything was written.
    struct Saved {
        int tick, style, colorBlind;
        float sensitivity, music, sound, scale;
        // Floats are compared exactly, which suits a check for writes. A stored NaN would make a
        // snapshot differ from itself, so tests that compare snapshots keep to ordinary numbers.
        bool operator==(const Saved&) const = default;
    };
    Saved Read() {
        sv::Prefs& p = engine->prefs;
        // The values are matched to the fields of Saved by position, so both orders must change
        // together. They come from the preferences directly, without the clamping the menu's
        // readers apply.
        return {p.GetInt(key::Tick),
                p.GetInt(key::StaticJoystick),
                p.GetInt(key::ColorBlindMode),
                p.GetFloat(key::Sensitivity),
                p.GetFloat(key::MusicVolume),
                p.GetFloat(key::SoundVolume),
                p.GetFloat(key::InterfaceScale)};
    }
    // The music source plays at the slider value less 0.3333 of it, so this does not equal the
    // setting: 0.6 is heard as 0.40002. The effects source takes its slider value unchanged.
    float Music(MainMenuManager& m) { return m.MusicAS->volume(); }
    float Effects(MainMenuManager& m) { return m.SoundAS->volume(); }
};

TEST_F(SettingsTest, OpensWithTheSavedValues) {
    engine->prefs.SetInt(key::Tick, 0);
    engine->prefs.SetInt(key::StaticJoystick, 2);
    engine->prefs.SetFloat(key::Sensitivity, 1.7f);
    engine->prefs.SetFloat(key::MusicVolume, 0.25f);
    engine->prefs.SetFloat(key::SoundVolume, 0.5f);
    engine->prefs.SetInt(key::ColorBlindMode, 1);
    engine->prefs.SetFloat(key::InterfaceScale, 1.1f);
    MainMenuManager& m = Open();
    EXPECT_FALSE(Shown(m.aimAssistTick));
    EXPECT_FALSE(Shown(m.staticJoyStickTick));
    EXPECT_TRUE(Shown(m.dynamicJoyStickTick)) << "a stored 2 is the dynamic joystick";
    EXPECT_FLOAT_EQ(m.senstivitySlider->value(), 1.7f);
    EXPECT_FLOAT_EQ(m.MusicVolumeSlider->value(), 0.25f);
    EXPECT_FLOAT_EQ(m.SoundVolumeSlider->value(), 0.5f);
    EXPECT_TRUE(Shown(m.colorBlindTick));
    EXPECT_FLOAT_EQ(m.interfaceScaleSlider->value(), 1.1f);
    EXPECT_EQ(m.musicValueText->text(), "25%");
    // The swatches must already use the stored colour mode when the panel opens, not only after
    // the toggle is tapped.
    EXPECT_EQ(m.paletteSwatches[0]->Get<sv::Image>()->color, menus::ColorBlindPalette().teamGreen);
}

TEST_F(SettingsTest, AnUnknownControlStyleLeavesTheTicksAndDamagedValuesStayOnTheSliders) {
    engine->prefs.SetInt(key::StaticJoystick, 7);
    engine->prefs.SetFloat(key::Sensitivity, 1e9f);
    engine->prefs.SetFloat(key::MusicVolume, std::numeric_limits<float>::quiet_NaN());
    engine->prefs.SetFloat(key::SoundVolume, -3.0f);
    MainMenuManager& m = Open();
    // As laid out: the static joystick.
    EXPECT_TRUE(Shown(m.staticJoyStickTick));
    EXPECT_FALSE(Shown(m.dynamicJoyStickTick));
    EXPECT_FLOAT_EQ(m.senstivitySlider->value(), menus::kSensitivityMax);
    // Only finiteness is required here, so the test does not fix which volume replaces a NaN.
    EXPECT_TRUE(std::isfinite(m.MusicVolumeSlider->value()));
    EXPECT_FLOAT_EQ(m.SoundVolumeSlider->value(), 0.0f);
    EXPECT_TRUE(std::isfinite(Music(m)));
    ASSERT_TRUE(Tap("SettingsSave"));
    // Save writes what the controls show, which repairs the stored values: the unknown style 7
    // becomes 1, for the static tick left showing, and 1e9 becomes the sensitivity limit.
    EXPECT_EQ(engine->prefs.GetInt(key::StaticJoystick), 1);
    EXPECT_FLOAT_EQ(engine->prefs.GetFloat(key::Sensitivity), menus::kSensitivityMax);
    EXPECT_TRUE(std::isfinite(engine->prefs.GetFloat(key::MusicVolume)));
}

TEST_F(SettingsTest, SlidersArePreviewedOnTheMenusSourcesAndNothingIsWritten) {
    MainMenuManager& m = Open();
    // Taken after the panel is open, so the comparisons below cover the slider moves and the Back
    // tap alone.
    const Saved before = Read();
    m.MusicVolumeSlider->SetValue(0.5f);
    // 0.5 less 0.3333 of itself is 0.33335.
    EXPECT_NEAR(Music(m), 0.5f - 0.5f * 0.3333f, 1e-6f);
    m.SoundVolumeSlider->SetValue(0.3f);
    EXPECT_NEAR(Effects(m), 0.3f, 1e-6f);
    m.senstivitySlider->SetValue(2.0f);
    EXPECT_EQ(m.sensitivityValueText->text(), "2.00");
    EXPECT_EQ(Read(), before);
    // Back only hides the panel: the previewed volumes stay until the next start or save.
    ASSERT_TRUE(Tap("SettingsPanelBack"));
    EXPECT_FALSE(Shown(m.settingsPanel));
    EXPECT_NEAR(Effects(m), 0.3f, 1e-6f);
    EXPECT_EQ(Read(), before);
}

TEST_F(SettingsTest, DefaultThenCancelSavesNothingAndRestoresTheVolumes) {
    engine->prefs.SetFloat(key::MusicVolume, 0.2f);
    engine->prefs.SetFloat(key::SoundVolume, 0.4f);
    engine->prefs.SetInt(key::Tick, 0);
    MainMenuManager& m = Open();
    const Saved before = Read();
    ASSERT_TRUE(Tap("SettingsDefault"));
    // The stored value is still 0 here; the tick shows the default before anything is saved.
    EXPECT_TRUE(Shown(m.aimAssistTick));
    EXPECT_NEAR(Music(m), 0.40002f, 1e-6f);
    EXPECT_FLOAT_EQ(Effects(m), 1.0f);
    EXPECT_EQ(Read(), before) << "nothing is written before Save";
    ASSERT_TRUE(Tap("SettingsCancel"));
    EXPECT_FALSE(Shown(m.settingsPanel));
    EXPECT_EQ(Read(), before);
    // Cancel goes back to the volumes in the preferences, here 0.13334 for a stored 0.2. This is
    // where it differs from Back, which keeps the preview playing.
    EXPECT_NEAR(Music(m), 0.2f - 0.2f * 0.3333f, 1e-6f);
    EXPECT_NEAR(Effects(m), 0.4f, 1e-6f);
}

TEST_F(SettingsTest, DefaultThenSaveWritesTheDefaults) {
    // All seven settings start away from their defaults, so the final comparison fails if Save
    // leaves one of them out.
    engine->prefs.SetInt(key::Tick, 0);
    engine->prefs.SetInt(key::StaticJoystick, 2);
    engine->prefs.SetFloat(key::Sensitivity, 2.5f);
    engine->prefs.SetFloat(key::MusicVolume, 0.1f);
    engine->prefs.SetFloat(key::SoundVolume, 0.1f);
    engine->prefs.SetInt(key::ColorBlindMode, 1);
    engine->prefs.SetFloat(key::InterfaceScale, 0.9f);
    MainMenuManager& m = Open();
    ASSERT_TRUE(Tap("SettingsDefault"));
    ASSERT_TRUE(Tap("SettingsSave"));
    EXPECT_FALSE(Shown(m.settingsPanel));
    // In field order: aim assist on, static joystick, colour-blind mode off, sensitivity 1.0,
    // music 0.6, sound 1.0, interface scale 1.0.
    EXPECT_EQ(Read(), (Saved{1, 1, 0, 1.0f, 0.6f, 1.0f, 1.0f}));
    EXPECT_NEAR(Music(m), 0.40002f, 1e-6f);
    EXPECT_FLOAT_EQ(Effects(m), 1.0f);
}

TEST_F(SettingsTest, TogglesFlipAndSaveWritesWhatTheyShow) {
    MainMenuManager& m = Open();
    ASSERT_TRUE(Tap("AimAssist"));
    EXPECT_FALSE(Shown(m.aimAssistTick));
    ASSERT_TRUE(Tap("DynamicJoystick"));  // either tick flips between the two
    EXPECT_TRUE(Shown(m.dynamicJoyStickTick));
    EXPECT_FALSE(Shown(m.staticJoyStickTick));
    ASSERT_TRUE(Tap("ColorBlind"));
    // The palette preview changes with the toggle, before Save.
    EXPECT_EQ(m.paletteSwatches[3]->Get<sv::Image>()->color, menus::ColorBlindPalette().onTarget);
    m.interfaceScaleSlider->SetValue(0.9f);
    EXPECT_EQ(m.interfaceScaleValueText->text(), "90%");
    ASSERT_TRUE(Tap("SettingsSave"));
    EXPECT_EQ(engine->prefs.GetInt(key::Tick), 0);
    EXPECT_EQ(engine->prefs.GetInt(key::StaticJoystick), 2);
    EXPECT_EQ(engine->prefs.GetInt(key::ColorBlindMode), 1);
    EXPECT_FLOAT_EQ(engine->prefs.GetFloat(key::InterfaceScale), 0.9f);
    // The menu takes the new size at once.
    EXPECT_FLOAT_EQ(m.settingsPanel->GetInParent<sv::Canvas>()->userScale, 0.9f);
    // Save closed the panel, so it has to be opened again. The dynamic joystick is now the saved
    // style, and the tap must flip it back to static.
    ASSERT_TRUE(Tap("Settings"));
    ASSERT_TRUE(Tap("StaticJoystick"));
    EXPECT_TRUE(Shown(m.staticJoyStickTick));
    EXPECT_FALSE(Shown(m.dynamicJoyStickTick));
}

TEST_F(SettingsTest, DisplayOptionsFollowTheirKeys) {
    sv::Prefs& p = engine->prefs;
    EXPECT_FLOAT_EQ(menus::InterfaceScale(), 1.0f) << "an absent key reads 0.0 and means 1.0";
    struct Case {
        float stored, scale, menu;
    };
    // The menu's scale follows the interface scale but stops at 1.0: 1.1 gives 1.1 in general and
    // 1.0 in the menu, while 0.85 is the same for both. Infinity counts as unusable and gives 1.0,
    // not the upper limit that 9.0 is clamped to.
    for (const Case c :
         {Case{1.1f, 1.1f, 1.0f}, Case{0.85f, 0.85f, 0.85f}, Case{9.0f, menus::kInterfaceScaleMax, 1.0f},
          Case{0.01f, menus::kInterfaceScaleMin, menus::kInterfaceScaleMin},
          Case{std::numeric_limits<float>::infinity(), 1.0f, 1.0f}}) {
        p.SetFloat(key::InterfaceScale, c.stored);
        EXPECT_FLOAT_EQ(menus::InterfaceScale(), c.scale) << c.stored;
        EXPECT_FLOAT_EQ(menus::MenuInterfaceScale(), c.menu) << c.stored;
    }
    EXPECT_EQ(menus::TeamColor(1), menus::StandardPalette().teamGreen);
    // The next lookup must see the new mode at once, with no restart or panel in between.
    p.SetInt(key::ColorBlindMode, 1);
    EXPECT_EQ(menus::TeamColor(1), menus::ColorBlindPalette().teamGreen);
    EXPECT_EQ(menus::TeamColor(2), menus::ColorBlindPalette().teamRed);
    // The colour-blind pairs differ in lightness, not only in hue.
    auto luma = [](sv::Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; };
    const menus::Palette& cb = menus::ColorBlindPalette();
    EXPECT_GT(std::abs(luma(cb.teamGreen) - luma(cb.teamRed)), 0.2f);
    EXPECT_GT(std::abs(luma(cb.crosshair) - luma(cb.onTarget)), 0.3f);
    EXPECT_GT(std::abs(luma(cb.healthHigh) - luma(cb.healthLow)), 0.1f);
}

}  // namespace
