/*
 * Checks when coroutine routines and named timed calls run, in a world whose frames the tests step
 * by hand. A test adds a component, starts a routine or schedules a call on it, advances with
 * Frames and then reads what was journalled. Many entries carry the frame number, which pins the
 * very frame a wait ended in and not just that it ended. Between steps the tests change the time
 * scale, the frame length or the object's active state to see which waits freeze, go on or are
 * dropped.
 */
#include <gtest/gtest.h>

#include "Probe.hpp"
#include "support/TestWorld.hpp"

using namespace svtest;

namespace {
// A component whose routines and timed calls write into its journal.
class Runner : public sv::Component {
public:
    std::vector<std::string> log;
    int ticks = 0;
    // Timed calls name their method by string; these are the names the tests schedule, query and
    // cancel by.
    void OnCreate() override {
        Expose("Tick", &Runner::Tick);
        Expose("Stamp", &Runner::Stamp);
    }
    void Tick() { ++ticks; }
    void Stamp() { log.push_back("stamp@" + std::to_string(sv::Time().FrameCount())); }

    sv::Routine WaitScaled(double s) {
        // Written before the first wait, so a journal without it means the body never ran at all,
        // while "begin" alone means the wait has not ended.
        log.push_back("begin");
        co_await sv::Seconds(s);
        log.push_back("scaled@" + std::to_string(sv::Time().FrameCount()));
    }
    sv::Routine WaitReal(double s) {
        co_await sv::RealSeconds(s);
        log.push_back("real@" + std::to_string(sv::Time().FrameCount()));
    }
    // The loop waits after its last entry too, so with n = 3 the routine ends one frame after
    // writing the third.
    sv::Routine EveryFrame(int n) {
        for (int i = 0; i < n; ++i) {
            log.push_back("f" + std::to_string(sv::Time().FrameCount()));
            co_await sv::NextFrame();
        }
    }
    sv::Routine Inner() {
        log.push_back("inner-begin");
        co_await sv::NextFrame();
        log.push_back("inner-end");
    }
    sv::Routine Outer() {
        log.push_back("outer-begin");
        co_await Inner();
        log.push_back("outer-end");
    }
    sv::Routine WaitFlag(bool* flag) {
        // The predicate holds the pointer and reads the flag anew at each check, so the test can
        // change it between frames. The flag must outlive the wait.
        co_await sv::Until([flag] { return *flag; });
        log.push_back("flag");
    }
    sv::Routine EndOfFrameThenFixed() {
        co_await sv::EndOfFrame();
        log.push_back("eof");
        co_await sv::FixedStep();
        log.push_back("fixed");
    }
};
}  // namespace

// Notes the frame in which the wait ended.
template <class Wait>
sv::Routine ResumeAfter(Wait wait, uint64_t* resumedAt) {
    // The wait is passed by value and so lives in the coroutine's own frame, still valid once the
    // lambda that made it has returned. The counter behind resumedAt belongs to the caller and
    // must outlast the routine.
    co_await wait;
    *resumedAt = sv::Time().FrameCount();
}

// Starts a routine from its frame hook, in frame `at`.
struct StartsInAFrame : sv::Component {
    std::function<sv::Routine(uint64_t*)> make;
    // A resumedAt of 0 stands for a wait that has not ended, which works because the routine
    // starts in frame 1 or later.
    uint64_t at = 0, resumedAt = 0;
    void OnFrame() override {
        if (sv::Time().FrameCount() == at) StartRoutine(make(&resumedAt));
    }
};

class Routines : public TestWorld {
protected:
    Runner& MakeRunner() { return world().Create("r").AddComponent<Runner>(); }
};

TEST_F(Routines, RunsSynchronouslyToFirstWait) {
    auto& r = MakeRunner();
    r.StartRoutine(r.WaitScaled(1.0));
    EXPECT_EQ(r.log, std::vector<std::string>{"begin"});
}

TEST_F(Routines, ScaledWaitFreezesAtTimeScaleZeroRealWaitGoesOn) {
    auto& r = MakeRunner();
    r.StartRoutine(r.WaitScaled(0.5));
    r.StartRoutine(r.WaitReal(0.5));
    engine->clock.SetTimeScale(0);
    // 120 frames are 2 s of real time, well past the 0.5 s real wait, while scaled time stands
    // still.
    Frames(120);
    EXPECT_EQ(r.log.size(), 2u) << "begin + real";
    EXPECT_EQ(r.log[1].rfind("real@", 0), 0u);
    engine->clock.SetTimeScale(1);
    // The scaled wait still needs its whole 0.5 s, which is 30 frames; the frozen ones counted for
    // nothing.
    Frames(31);
    ASSERT_EQ(r.log.size(), 3u);
    EXPECT_EQ(r.log[2].rfind("scaled@", 0), 0u);
}

TEST_F(Routines, ScaledWaitEndsAfterItsTime) {
    auto& r = MakeRunner();
    Frames(1);
    r.StartRoutine(r.WaitScaled(0.25));  // 15 frames at 60 per second
    // Frame 15 is reached here, one short of the due frame 1 + 15 = 16, so only "begin" may be
    // there.
    Frames(14);
    EXPECT_EQ(r.log.size(), 1u);
    Frames(2);
    EXPECT_EQ(r.log.size(), 2u);
    // Started after frame 1, it ends in the very frame its time is up: frame 16, not 17.
    EXPECT_EQ(r.log, (std::vector<std::string>{"begin", "scaled@16"}));
}

// A wait ends in the frame whose time reaches its end, also when the frame times add up to
// exactly that time.
TEST_F(Routines, ScaledWaitEndsInTheFrameItsTimeIsUp) {
    // Frames of 1/64 s and 0.25 s are exact in binary and add up to the wait precisely, while 1/60
    // s is rounded. Both kinds must end on the frame given, neither one early nor one late.
    struct Case {
        float frame;
        double wait;
        uint64_t frames;
    } cases[] = {{1.0f / 60, 0.25, 15}, {1.0f / 64, 0.25, 16}, {0.25f, 0.5, 2}, {0.25f, 0.25, 1}};
    // Keeps the longest frames used here, 0.25 s, below the limit on frame time.
    engine->clock.SetMaxFrameTime(1.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.frame) + " s frames, " + std::to_string(c.wait) + " s wait");
        engine->clock.SetFixedFrameSeconds(c.frame);
        auto& r = MakeRunner();
        Frames(1);
        const uint64_t started = engine->clock.FrameCount();
        r.StartRoutine(r.WaitScaled(c.wait));
        // One frame more than needed, so that a wait ending late shows up as a wrong frame number
        // instead of a missing entry.
        Frames(static_cast<int>(c.frames) + 1);
        EXPECT_EQ(r.log, (std::vector<std::string>{"begin", "scaled@" + std::to_string(started + c.frames)}));
        sv::Destroy(r.object());
    }
}

// Every wait begun inside a frame ends in a later frame, even one already due.
TEST_F(Routines, AWaitBegunInAFrameNeverEndsInThatFrame) {
    struct Case {
        const char* name;
        std::function<sv::Routine(uint64_t*)> make;
    };
    // Both zero waits are already due when they begin, so they would end at once if a frame also
    // resumed waits begun within it.
    const Case cases[] = {
        {"zero seconds", [](uint64_t* at) { return ResumeAfter(sv::Seconds(0), at); }},
        {"zero real seconds", [](uint64_t* at) { return ResumeAfter(sv::RealSeconds(0), at); }},
        {"next frame", [](uint64_t* at) { return ResumeAfter(sv::NextFrame(), at); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& s = world().Create("s").AddComponent<StartsInAFrame>();
        s.make = c.make;
        // The hook compares for equality, so the start has to be set to the frame that the next
        // step runs.
        s.at = engine->clock.FrameCount() + 1;
        Frames(1);
        ASSERT_EQ(engine->clock.FrameCount(), s.at);
        EXPECT_EQ(s.resumedAt, 0u) << "ended in the frame it began";
        Frames(1);
        EXPECT_EQ(s.resumedAt, s.at + 1);
        sv::Destroy(s.object());
        Frames(1);
    }
}

// The first entry comes from the start itself, in frame 1, and the next two from resuming in
// frames 2 and 3. The spare frames show that nothing is resumed twice or after the end.
TEST_F(Routines, NextFrameResumesOncePerFrame) {
    auto& r = MakeRunner();
    Frames(1);  // frame 1
    r.StartRoutine(r.EveryFrame(3));
    Frames(5);
    EXPECT_EQ(r.log, (std::vector<std::string>{"f1", "f2", "f3"}));
}

TEST_F(Routines, NestedRoutineResumesParentWhenDone) {
    auto& r = MakeRunner();
    r.StartRoutine(r.Outer());
    EXPECT_EQ(r.log, (std::vector<std::string>{"outer-begin", "inner-begin"}));
    // A single frame finishes both: the inner routine ends and its parent goes on in that same
    // frame, without a wait of its own.
    Frames(1);
    EXPECT_EQ(r.log, (std::vector<std::string>{"outer-begin", "inner-begin", "inner-end", "outer-end"}));
    EXPECT_EQ(engine->routines.ActiveCount(), 0u);
}

TEST_F(Routines, UntilEndOfFrameAndFixedStep) {
    auto& r = MakeRunner();
    bool flag = false;
    r.StartRoutine(r.WaitFlag(&flag));
    r.StartRoutine(r.EndOfFrameThenFixed());
    Frames(3);
    // The exact comparison also shows that the flag routine, though started first, has been held
    // back for all three frames.
    EXPECT_EQ(r.log, (std::vector<std::string>{"eof", "fixed"}));
    flag = true;
    Frames(1);
    EXPECT_EQ(r.log.back(), "flag");
}

TEST_F(Routines, StopCancelsAndStopsOnDeactivationAndDestroy) {
    auto& r = MakeRunner();
    auto h = r.StartRoutine(r.WaitScaled(0.1));
    r.StopRoutine(h);
    // The wait of 0.1 s would be over after 6 frames, so 20 are enough to show that it was
    // cancelled.
    Frames(20);
    EXPECT_EQ(r.log.size(), 1u);

    r.StartRoutine(r.WaitScaled(0.1));
    r.StartRoutine(r.Outer());
    r.object().SetActive(false);
    // Counted without stepping a frame: deactivation drops the waiting routines at once, the
    // nested one included.
    EXPECT_EQ(engine->routines.ActiveCount(), 0u);
    r.object().SetActive(true);
    Frames(20);
    EXPECT_EQ(r.log.back(), "inner-begin") << "a deactivated object's routines never come back";

    r.StartRoutine(r.WaitScaled(0.1));
    sv::Destroy(r.object());
    // One frame is too short for the 0.1 s wait to run out, so a count of 0 comes from the
    // destruction.
    Frames(1);
    EXPECT_EQ(engine->routines.ActiveCount(), 0u);
}

TEST_F(Routines, HiddenObjectStartsNoRoutine) {
    auto& r = MakeRunner();
    r.object().SetActive(false);
    auto h = r.StartRoutine(r.WaitScaled(0.1));
    EXPECT_FALSE(engine->routines.IsRunning(h));
    // Even "begin" is missing: calling the coroutine runs none of its body, and StartRoutine
    // refuses to start it on an inactive object.
    EXPECT_TRUE(r.log.empty());
}

TEST_F(Routines, RoutineStoppingItselfOrItsObjectIsSafe) {
    struct SelfStop : sv::Component {
        sv::RoutineHandle h;
        int after = 0;
        sv::Routine Body() {
            co_await sv::NextFrame();
            object().SetActive(false);  // stops this very routine
            // Stopping does not cut the body off in the middle. It runs on to its next wait and is
            // never resumed from there, so the count stays at 1.
            ++after;
            co_await sv::NextFrame();
            ++after;
        }
    };
    auto& s = world().Create("s").AddComponent<SelfStop>();
    s.h = s.StartRoutine(s.Body());
    Frames(5);
    EXPECT_EQ(s.after, 1);
    EXPECT_EQ(engine->routines.ActiveCount(), 0u);
}

class TimedCallsTest : public TestWorld {};

TEST_F(TimedCallsTest, ScheduleCancelAndTimeScale) {
    auto& r = world().Create("r").AddComponent<Runner>();
    r.Schedule("Tick", 0.5f);
    EXPECT_TRUE(r.IsScheduled("Tick"));
    EXPECT_FALSE(r.IsScheduled("Stamp"));
    // The call is due after 30 frames. These 29 leave it pending, the 200 at time scale 0 add
    // nothing, and the 2 after them carry it past its time.
    Frames(29);
    EXPECT_EQ(r.ticks, 0);
    engine->clock.SetTimeScale(0);
    Frames(200);
    EXPECT_EQ(r.ticks, 0) << "timed calls freeze at time scale 0";
    engine->clock.SetTimeScale(1);
    Frames(2);
    EXPECT_EQ(r.ticks, 1);
    EXPECT_FALSE(r.IsScheduled("Tick"));

    r.Schedule("Tick", 0.1f);
    r.CancelScheduled("Tick");
    Frames(20);
    EXPECT_EQ(r.ticks, 1);
}

TEST_F(TimedCallsTest, RepeatingAndDestroyedTarget) {
    // Its calls are counted outside the component, so that a call after its end would show.
    struct Counter : sv::Component {
        // Points at a counter in the test, which outlives the component. It has to be set before
        // the first call is due, since the call writes through it.
        int* calls = nullptr;
        void OnCreate() override {
            Expose("Tick",
                   std::function<void(const sv::NamedArg&)>([this](const sv::NamedArg&) { ++*calls; }));
        }
    };
    int calls = 0;
    auto& r = world().Create("r").AddComponent<Counter>();
    r.calls = &calls;
    r.ScheduleRepeating("Tick", 0.0f, 0.5f);
    Frames(61);  // ~1 s: calls at 0, 0.5, 1.0
    EXPECT_EQ(calls, 3);
    sv::Destroy(r.object());
    Frames(1);
    EXPECT_EQ(engine->timedCalls.Count(), 0u);
    // Another second would have brought the calls due at 1.5 s and 2.0 s.
    Frames(60);
    EXPECT_EQ(calls, 3) << "a destroyed component is never called again";
}

TEST_F(TimedCallsTest, DueCallsRunInTimeOrder) {
    auto& r = world().Create("r").AddComponent<Runner>();
    struct Other : sv::Component {
        std::vector<std::string>* log = nullptr;
        void OnCreate() override {
            Expose("Mark", std::function<void(const sv::NamedArg&)>([this](const sv::NamedArg&) {
                log->push_back("mark");
            }));
        }
    };
    auto& o = r.object().AddComponent<Other>();
    o.log = &r.log;
    // Scheduled first but due last, at about frame 12 against frame 6 for the other, so the
    // journal would start with the stamp if calls ran in the order they were scheduled.
    r.Schedule("Stamp", 0.2f);
    o.Schedule("Mark", 0.1f);
    Frames(20);
    ASSERT_EQ(r.log.size(), 2u);
    EXPECT_EQ(r.log[0], "mark");
}
