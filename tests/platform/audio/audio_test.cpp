// Audio sources: playback over real time, one-shots, pause, and the record of what played.
#include <gtest/gtest.h>

#include "platform/audio/AudioSystem.hpp"
#include "platform/core/Log.hpp"
#include "support/TestWorld.hpp"

namespace {

using svtest::TestWorld;

// 60 frames a second: a 0.5 s clip is 30 frames long.
class AudioTest : public TestWorld {
  protected:
    // Turns playOnAwake off so that each test decides when playback begins. The object's name
    // matters too, as it is what a play record gives as its source.
    sv::AudioSource& MakeSource(const char* name = "AS") {
        auto& s = world().Create(name).AddComponent<sv::AudioSource>();
        s.playOnAwake = false;
        return s;
    }
    sv::AudioClipPtr half = sv::AudioClip::Create("click", 0.5f);
};

TEST_F(AudioTest, SourceStopsAtTheEndOfItsClip) {
    auto& s = MakeSource();
    s.SetClip(half);
    s.Play();
    int frames = 0;
    // The limit of 100 frames keeps a source that fails to stop from hanging the test.
    while (s.isPlaying() && frames < 100) {
        Frames(1);
        ++frames;
    }
    EXPECT_EQ(frames, 30);  // played between frames: the next frame is its first 1/60 s
    // Reaching the end leaves the source rewound and stopped, which is a different state from
    // paused.
    EXPECT_FLOAT_EQ(s.time(), 0);
    EXPECT_FALSE(s.isPaused());
}

TEST_F(AudioTest, ASoundPlayedDuringAFrameStartsMovingInTheNext) {
    struct Player : sv::Component {
        void OnFrame() override {
            // The flag limits this to one Play, in the first frame, so the later frames measure a
            // single undisturbed playback.
            if (!done) Get<sv::AudioSource>()->Play();
            done = true;
        }
        bool done = false;
    };
    auto& s = MakeSource();
    s.SetClip(half);
    s.object().AddComponent<Player>();
    Frames(1);  // plays from the frame hook
    EXPECT_TRUE(s.isPlaying());
    EXPECT_FLOAT_EQ(s.time(), 0);
    Frames(1);
    EXPECT_NEAR(s.time(), 1 / 60.0f, 1e-6f);
    // That makes 29 frames of movement, 29/60 = 0.483 s, still short of the clip's 0.5 s; the next
    // frame completes 30/60.
    Frames(28);
    EXPECT_TRUE(s.isPlaying());
    Frames(1);  // 0.5 s after the frame it was played in
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioTest, PlaybackFollowsRealTimeAndPitch) {
    auto& s = MakeSource();
    s.SetClip(half);
    engine->clock.SetTimeScale(0);  // paused game: sound goes on
    s.SetPitch(2);
    s.Play();
    Frames(10);
    // Each frame advances the position by pitch / 60 s, so ten frames reach 0.333 s. Ten more
    // would reach 0.667 s, past the end of the clip, and the source stops.
    EXPECT_NEAR(s.time(), 10 * 2 / 60.0f, 1e-5f);
    Frames(10);
    EXPECT_FALSE(s.isPlaying());
    // With a negative pitch Play starts at the end of the clip, not at 0: ten frames back from 0.5
    // s leave 0.333 s.
    s.SetPitch(-1);  // backwards from the end
    s.Play();
    Frames(10);
    EXPECT_NEAR(s.time(), 0.5f - 10 / 60.0f, 1e-5f);
}

TEST_F(AudioTest, LoopingWrapsAndTheClipChangeStops) {
    auto& s = MakeSource();
    s.SetClip(half);
    s.loop = true;
    s.Play();
    Frames(45);  // 0.75 s
    EXPECT_TRUE(s.isPlaying());
    // The position wraps by the clip's length and is not reset to 0: 0.75 - 0.5 = 0.25 s.
    EXPECT_NEAR(s.time(), 0.25f, 1e-4f);
    // Changing the clip ends playback even with loop set; the new clip waits for its own Play.
    s.SetClip(sv::AudioClip::Create("music", 10));
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioTest, OneShotsOverlapAndCountAsPlaying) {
    auto& s = MakeSource();
    s.SetVolume(0.5f);
    // At 0.11 s the clip lasts 6.6 frames, so a shot is still heard after 6 frames and gone after
    // 7. The second shot starts one frame later and therefore outlives the first by one frame.
    auto shot = sv::AudioClip::Create("shot", 0.11f);
    s.PlayOnce(shot, 0.8f);
    Frames(1);
    s.PlayOnce(shot);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(s.oneShots().size(), 2u);
    // One-shots run beside the main voice and do not occupy it, yet isPlaying counts them.
    EXPECT_EQ(s.mainVoice(), nullptr);
    // The gain multiplies the source's volume by the shot's own scale: 0.5 * 0.8 = 0.4.
    EXPECT_FLOAT_EQ(s.Gain(s.oneShots()[0]), 0.4f);
    Frames(6);
    EXPECT_EQ(s.oneShots().size(), 1u);  // the first has ended
    Frames(1);
    EXPECT_FALSE(s.isPlaying());
    // Asks for five more than the limit within one frame, so none can have ended; the list must
    // stop growing at kMaxOneShots.
    for (size_t i = 0; i < sv::AudioSource::kMaxOneShots + 5; ++i) s.PlayOnce(shot);
    EXPECT_EQ(s.oneShots().size(), sv::AudioSource::kMaxOneShots);
    s.mute = true;
    EXPECT_FLOAT_EQ(s.Gain(s.oneShots()[0]), 0);
    EXPECT_TRUE(s.isPlaying());  // muted sources still play
}

TEST_F(AudioTest, PauseHoldsThePlaceAndStopRewinds) {
    auto& s = MakeSource();
    s.SetClip(half);
    s.Play();
    Frames(7);
    s.Pause();
    const float at = s.time();
    Frames(20);
    EXPECT_FLOAT_EQ(s.time(), at);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(s.isPaused());
    s.UnPause();
    Frames(1);
    EXPECT_GT(s.time(), at);
    s.Stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_FLOAT_EQ(s.time(), 0);
    // SetTime on a stopped source is kept as the starting place for Play. From 0.4 s there are 0.1
    // s left, 6 frames, so 7 are enough to end it.
    s.SetTime(0.4f);  // start near the end
    s.Play();
    Frames(7);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioTest, PlayWhenCreatedAndStopWhenHidden) {
    auto& obj = world().Create("Music");
    // The batch holds back the wake-up. Without it the source would wake inside AddComponent,
    // before it has a clip to play.
    world().BeginBatch();
    auto& s = obj.AddComponent<sv::AudioSource>();
    s.SetClip(sv::AudioClip::Create("theme", 30));
    s.loop = true;
    world().EndBatch();  // wakes with its clip set
    EXPECT_TRUE(s.isPlaying());
    obj.SetActive(false);
    EXPECT_FALSE(s.isPlaying());
    sv::LogCapture log;
    s.Play();  // a hidden source cannot play
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(log.CountAt(sv::LogLevel::Warning), 1u);
    obj.SetActive(true);  // shown again: plays again
    EXPECT_TRUE(s.isPlaying());
    // The two plays are the wake-up and the second showing. The Play refused while hidden left a
    // warning but no record.
    EXPECT_EQ(sv::Audio().CountPlayed("theme"), 2u);
}

TEST_F(AudioTest, RecordsWhatWasPlayed) {
    auto& audio = sv::Audio();
    auto& s = MakeSource("UIsoundAS");
    s.SetVolume(0.6f);
    s.SetPitch(0.9f);
    s.SetClip(half);
    // Three frames pass first so that the frame number and the real time in the record have values
    // other than 0.
    Frames(3);
    s.Play();
    s.PlayOnce(sv::AudioClip::Create("coin", 0.2f), 0.5f);
    s.Play();  // missing clips record nothing
    s.PlayOnce(nullptr);
    // Click, coin and click again. The null one-shot adds nothing, and both Play calls are
    // recorded though the second came while the first was sounding.
    ASSERT_EQ(audio.played().size(), 3u);
    const sv::PlayRecord& first = audio.played()[0];
    EXPECT_EQ(first.clip, "click");
    EXPECT_EQ(first.source, "UIsoundAS");
    EXPECT_FLOAT_EQ(first.volume, 0.6f);
    EXPECT_FLOAT_EQ(first.pitch, 0.9f);
    EXPECT_FALSE(first.oneShot);
    EXPECT_EQ(first.frame, 3u);
    EXPECT_NEAR(first.realTime, 3 / 60.0, 1e-6);
    const sv::PlayRecord* coin = audio.LastPlayed("coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_TRUE(coin->oneShot);
    // The record holds the volume after scaling, 0.6 * 0.5 = 0.3, not the factor handed to
    // PlayOnce.
    EXPECT_FLOAT_EQ(coin->volume, 0.3f);
    EXPECT_EQ(audio.CountPlayed("click"), 2u);
    s.PlayOnce(sv::AudioClip::Create("pain", 0.2f));
    // By now the record reads click, coin, click, pain. One more click makes five, and with room
    // for two just pain and click remain.
    audio.maxRecords = 2;  // the oldest go first
    s.Play();
    ASSERT_EQ(audio.played().size(), 2u);
    EXPECT_EQ(audio.played().front().clip, "pain");
    EXPECT_EQ(audio.played().back().clip, "click");
}

TEST_F(AudioTest, ListenerPauseFreezesEverything) {
    auto& audio = sv::Audio();
    auto& s = MakeSource();
    s.SetClip(half);
    s.Play();
    Frames(2);
    audio.paused = true;
    const float at = s.time();
    Frames(60);
    EXPECT_FLOAT_EQ(s.time(), at);
    // Unlike Pause on a single source, the global pause leaves isPlaying true: the source is held,
    // not stopped.
    EXPECT_TRUE(s.isPlaying());
    audio.paused = false;
    Frames(60);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioTest, ClipsFromSamplesAndTheLibrary) {
    // Samples of all channels are counted together: 44100 / 2 channels = 22050 sample frames,
    // which at 22050 a second is 1 s.
    auto clip = sv::AudioClip::FromSamples("beep", std::vector<float>(44100, 0.1f), 22050, 2);
    EXPECT_FLOAT_EQ(clip->length(), 1.0f);
    EXPECT_EQ(clip->sampleFrames(), 22050);
    EXPECT_TRUE(clip->hasSamples());
    sv::LogCapture log;
    // Five samples do not divide between two channels. The two whole frames are kept and the
    // leftover sample causes the warning.
    auto odd = sv::AudioClip::FromSamples("odd", std::vector<float>(5, 0.0f), 44100, 2);
    EXPECT_EQ(odd->sampleFrames(), 2);
    EXPECT_EQ(log.CountAt(sv::LogLevel::Warning), 1u);
    // A negative length is raised to 0.
    EXPECT_FLOAT_EQ(sv::AudioClip::Create("bad", -1)->length(), 0);
    auto& audio = sv::Audio();
    audio.AddClip(clip);
    EXPECT_EQ(audio.FindClip("beep"), clip);
    EXPECT_EQ(audio.FindClip("none"), nullptr);
    auto& s = MakeSource();
    s.SetClip(sv::AudioClip::Create("empty", 0));
    s.Play();
    EXPECT_FALSE(s.isPlaying());  // nothing to hear, but it was asked for
    EXPECT_EQ(audio.CountPlayed("empty"), 1u);
}

}  // namespace
