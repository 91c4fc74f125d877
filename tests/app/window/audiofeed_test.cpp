// The game's audio sources reaching the mixer (no sound card needed).
#include <gtest/gtest.h>

#include <cmath>

#include "app/window/AudioFeed.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "support/TestWorld.hpp"

namespace {

class AudioFeedTest : public svtest::TestWorld {
  protected:
    void SetUp() override {
        TestWorld::SetUp();
        mixer = std::make_unique<app::Mixer>(8000);
        bank = std::make_unique<app::SoundBank>(8000, false);  // each clip made when a test plays it
        feed = std::make_unique<app::AudioFeed>(*mixer, *bank);
    }
    sv::AudioSource& Source(const char* name) {
        auto& o = world().Create(name);
        world().BeginBatch();
        auto& s = o.AddComponent<sv::AudioSource>();
        s.playOnAwake = false;
        world().EndBatch();
        return s;
    }
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            Frames(1);
            feed->Sync(sv::Audio(), nullptr);
        }
    }
    std::unique_ptr<app::Mixer> mixer;
    std::unique_ptr<app::SoundBank> bank;
    std::unique_ptr<app::AudioFeed> feed;
};

}  // namespace

TEST_F(AudioFeedTest, SourcesAndOneShotsBecomeVoicesAndStopWithThem) {
    auto& music = Source("Music");
    music.loop = true;
    music.SetClip(sv::AudioClip::Create("BattleMusic", 8.0f));
    music.Play();
    Step();
    EXPECT_EQ(mixer->voiceCount(), 1u);
    auto& gun = Source("Gun");
    gun.PlayOnce(sv::AudioClip::Create("RifleShot", 0.5f), 0.5f);
    gun.PlayOnce(sv::AudioClip::Create("RifleShot", 0.5f), 0.5f);
    Step();
    EXPECT_EQ(mixer->voiceCount(), 3u);
    EXPECT_EQ(feed->voiceCount(), 3u);
    // The shots end with their clips; the music goes on until stopped.
    Step(40);
    EXPECT_EQ(mixer->voiceCount(), 1u);
    music.Stop();
    Step();
    EXPECT_EQ(mixer->voiceCount(), 0u);
    // A paused listener silences everything; resuming plays from where the source is.
    music.Play();
    Step();
    sv::Audio().paused = true;
    Step();
    EXPECT_EQ(mixer->voiceCount(), 0u);
    sv::Audio().paused = false;
    Step();
    EXPECT_EQ(mixer->voiceCount(), 1u);
}

TEST_F(AudioFeedTest, AFinishedVoiceIsNotStartedAgain) {
    auto& ui = Source("UI");
    // A clip the game thinks is longer than the mixer's copy: the mixer must not replay it
    // while the source still lists it.
    ui.PlayOnce(sv::AudioClip::Create("UIClick", 0.5f));
    Step();
    std::vector<float> out(2 * 8000);
    mixer->Mix(out.data(), 8000);  // a second of sound: the click is over
    EXPECT_EQ(mixer->voiceCount(), 0u);
    Step(3);
    EXPECT_EQ(mixer->voiceCount(), 0u);
}

TEST_F(AudioFeedTest, ClipsWithSamplesPlayThemAndNamedOnesAreFitted) {
    auto& s = Source("Beep");
    std::vector<float> stereo;
    for (int i = 0; i < 800; ++i) {
        stereo.push_back(0.5f);
        stereo.push_back(-0.5f);
    }
    s.SetClip(sv::AudioClip::FromSamples("Beep", stereo, 8000, 2));
    s.Play();
    Step();
    ASSERT_EQ(mixer->voiceCount(), 1u);
    std::vector<float> out(2 * 10);
    mixer->Mix(out.data(), 10);
    EXPECT_NEAR(out[0], 0.0f, 1e-5f) << "the two channels mix down to their average";

    auto loop = std::make_shared<app::SoundClip>();
    loop->sampleRate = 100;
    loop->samples = {1, 2, 3, 4};
    loop->loop = true;
    const auto tiled = app::FitToLength(loop, 0.1f, true);
    EXPECT_EQ(tiled->samples, (std::vector<float>{1, 2, 3, 4, 1, 2, 3, 4, 1, 2}));
    EXPECT_EQ(app::FitToLength(loop, 0.08f, true), loop) << "two whole turns: the mixer repeats it itself";
    const auto cut = app::FitToLength(loop, 0.02f, false);
    EXPECT_EQ(cut->samples.size(), 2u);
    const auto padded = app::FitToLength(loop, 0.06f, false);
    EXPECT_EQ(padded->samples.size(), 6u);
    EXPECT_EQ(padded->samples.back(), 0.0f);
}

// The game's music clip is longer than the loop that is made for it (the loop repeats to fill
// it): a source far into its clip plays at the same place within the loop, and stays there
// instead of being moved every frame.
TEST_F(AudioFeedTest, AShorterLoopFollowsTheSourceWithinOneTurn) {
    auto& music = Source("Music");
    music.loop = true;
    music.SetClip(sv::AudioClip::Create("music_battle", 90.0f));
    music.SetTime(50.0f);
    music.Play();
    Step();
    const float turn = bank->Get("music_battle")->seconds();
    ASSERT_LT(turn, 90.0f);
    ASSERT_EQ(mixer->voiceCount(), 1u);
    const uint64_t voice = 1;  // the fresh mixer's first
    EXPECT_NEAR(mixer->Position(voice), std::fmod(music.time(), turn), 0.05f);
    std::vector<float> out(2 * 800);
    mixer->Mix(out.data(), 800);  // a tenth of a second, as the device would take it
    Step(3);
    EXPECT_NEAR(mixer->Position(voice), std::fmod(50.1f, turn), 0.1f) << "played on, not sent back";
}

TEST_F(AudioFeedTest, VolumeMuteAndMasterReachTheMix) {
    auto& s = Source("Tone");
    s.loop = true;
    s.SetClip(sv::AudioClip::FromSamples("Tone", std::vector<float>(8000, 0.5f), 8000));
    s.SetVolume(0.5f);
    s.Play();
    Step();
    std::vector<float> out(2 * 4);
    mixer->Mix(out.data(), 4);
    EXPECT_NEAR(out[0], 0.25f, 1e-3f);
    s.mute = true;
    Step();
    mixer->Mix(out.data(), 4);
    EXPECT_NEAR(out[0], 0.0f, 1e-6f);
    s.mute = false;
    sv::Audio().masterVolume = 0.5f;
    Step();
    mixer->Mix(out.data(), 4);
    EXPECT_NEAR(out[0], 0.125f, 1e-3f);
}
