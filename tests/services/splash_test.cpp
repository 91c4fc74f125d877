// The start-up scene's title sequence: sound when the video is ready, the still and then the
// loading screen when it ends, once, and on to the menu; frames painted only for a window.
#include <gtest/gtest.h>

#include "content/GameData.hpp"
#include "content/SceneRegistry.hpp"
#include "content/startup/SplashSequence.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/render/TextureLibrary.hpp"
#include "platform/render/VideoPlayer.hpp"
#include "platform/ui/UiSystem.hpp"
#include "services/Splash.hpp"
#include "support/TestWorld.hpp"

namespace {

// Counts how often its object is shown.
struct ShowCounter : sv::Component {
    int shown = 0;
    void OnEnabled() override { ++shown; }
};

class SplashTest : public svtest::TestWorld {};

TEST_F(SplashTest, TheStartUpPlaysTheTitleThenShowsTheLoadingScreenAndReachesTheMenu) {
    static auto data = content::LoadGameData();
    content::RegisterScenes(*engine, data);
    engine->scenes.Load(content::kStartupScene);
    Splash* splash = world().FindFirst<Splash>();
    ASSERT_NE(splash, nullptr);
    sv::VideoPlayer* vp = splash->VP.get();
    ASSERT_NE(vp, nullptr);
    auto* sound = splash->AudioSource->Get<sv::AudioSource>();
    ASSERT_NE(sound, nullptr);
    int ends = 0;
    splash->ended.Connect([&] { ++ends; });
    EXPECT_FALSE(splash->loadingScreen->activeSelf()) << "the title sequence comes first";
    EXPECT_TRUE(splash->RawImg->activeSelf());
    EXPECT_FALSE(splash->splashImg->activeSelf());

    Frames(2);
    EXPECT_TRUE(vp->isPlaying());
    EXPECT_TRUE(sound->isPlaying()) << "the sound starts when the video is ready";
    EXPECT_EQ(sv::textures::Find(content::kSplashVideoPicture), nullptr) << "headless runs paint nothing";

    ASSERT_TRUE(StepUntil([&] { return !splash->RawImg->activeSelf(); }, 200));
    EXPECT_NEAR(engine->clock.Time(), content::kSplashSeconds, 0.05);
    EXPECT_TRUE(splash->splashImg->activeSelf());
    EXPECT_FALSE(vp->isPlaying());
    EXPECT_FALSE(splash->loadingScreen->activeSelf());
    const double endedAt = engine->clock.Time();
    ASSERT_TRUE(StepUntil([&] { return splash->loadingScreen->activeSelf(); }, 400));
    EXPECT_NEAR(engine->clock.Time() - endedAt, Splash::kLoadingScreenDelay, 0.05);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(splash->hasEnded());
    // The way on is the advertising start-up's: consent refused, its bar runs out, the menu.
    ASSERT_TRUE(StepUntil(
        [&] {
            sv::SceneObject* refuse = world().Find("ConsentRefuse");
            if (refuse && refuse->activeInHierarchy()) engine->System<sv::UiSystem>().Click(*refuse);
            return engine->scenes.ActiveIndex() == content::kMainMenuScene;
        },
        600));
}

TEST_F(SplashTest, AnEndReachedAgainMovesOnOnlyOnce) {
    auto& screen = world().Create("loadingScreen");
    screen.SetActive(false);
    auto& counter = screen.AddComponent<ShowCounter>();
    auto& obj = world().Create("splash");
    world().BeginBatch();
    auto& vp = obj.AddComponent<sv::VideoPlayer>();
    vp.clip = sv::VideoClip("short", 0.2);
    vp.isLooping = true;  // ends again every 0.2 s
    auto& splash = obj.AddComponent<Splash>();
    splash.VP = &vp;
    splash.loadingScreen = &screen;
    world().EndBatch();
    int ends = 0;
    splash.ended.Connect([&] { ++ends; });
    Frames(30);
    EXPECT_FALSE(vp.isPlaying()) << "the end stops the video";
    vp.Play();  // and a replay that ends again changes nothing
    Frames(30 + 60 * 4);
    EXPECT_EQ(counter.shown, 1);
    EXPECT_EQ(ends, 1);
    // Gone from the scene while the video plays: its listeners are gone with it.
    auto& other = world().Create("splash2");
    world().BeginBatch();
    auto& vp2 = other.AddComponent<sv::VideoPlayer>();
    vp2.clip = sv::VideoClip("short", 0.2);
    auto& s2 = other.AddComponent<Splash>();
    s2.VP = &vp2;
    world().EndBatch();
    Frames(2);
    s2.SetEnabled(false);
    Frames(30);
    EXPECT_FALSE(s2.IsScheduled("ActiveLoadingScreen")) << "a disabled splash does not listen";
}

TEST_F(SplashTest, FramesArePaintedIntoThePictureOnlyForAWindowAsTheyChange) {
    const std::string picture = "splash-test-target";
    auto& obj = world().Create("video");
    world().BeginBatch();
    auto& vp = obj.AddComponent<sv::VideoPlayer>();
    vp.clip = content::TitleSequenceClip();
    vp.targetPicture = picture;
    world().EndBatch();
    EXPECT_EQ(vp.clip->frameCount(), 60);
    Frames(10);
    EXPECT_EQ(sv::textures::Find(picture), nullptr);
    EXPECT_EQ(vp.paintedFrame(), -1);

    engine->app.SetHeadless(false);
    Frames(1);
    const sv::TextureImage* t = sv::textures::Find(picture);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width, content::kSplashWidth);
    EXPECT_EQ(vp.paintedFrame(), vp.frame());
    const uint64_t v = t->version;
    Frames(1);  // 1/60 s: still inside the same 1/24 s frame at most every other step
    int repaints = 0;
    for (int i = 0; i < 12; ++i) {
        const uint64_t before = t->version;
        Frames(1);
        repaints += t->version != before;
    }
    EXPECT_GT(t->version, v);
    EXPECT_LE(repaints, 6) << "12 steps of 1/60 s cover 5 or 6 frames of 1/24 s";
    EXPECT_EQ(sv::textures::Find(picture), t) << "painted in place";
    // The end holds the title: bright letters across the lower middle, the emblem above.
    std::vector<uint8_t> first, last;
    content::MakeTitleSequence()->PaintFrame(0, first);
    content::MakeTitleSequence()->PaintFrame(vp.clip->frameCount() - 1, last);
    auto brightIn = [](const std::vector<uint8_t>& px, int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < content::kSplashWidth; ++x)
                n += px[(size_t(y) * content::kSplashWidth + size_t(x)) * 4] > 200;
        return n;
    };
    EXPECT_EQ(brightIn(first, 0, content::kSplashHeight), 0) << "it starts from black";
    EXPECT_GT(brightIn(last, 165, 220), 2000) << "the name";
    EXPECT_GT(brightIn(last, 30, 150), 300) << "the emblem";
    engine->app.SetHeadless(true);
}

}  // namespace
