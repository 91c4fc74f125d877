/*
 * Checks the animation state machine: transitions, triggers, events, root motion, blending, IK
 * goals and the system that updates animators. A typical test takes the two-state graph from
 * Rifle(), alters a state by its index, compiles it and puts it on an object beside a Receiver,
 * whose counters show which events arrived. Graphs have to be altered before Make(), because the
 * compiled graph is const. Time moves in two ways: Frames() runs the world at 60 frames a second,
 * while Update() steps one animator by an exact amount. State times are fractions of a pass and go
 * on counting past 1, so 0.2 s of a 0.5 s clip reads 0.4.
 */
#include <gtest/gtest.h>

#include "platform/anim/Animator.hpp"
#include "platform/anim/AnimatorSystem.hpp"
#include "platform/core/Log.hpp"
#include "support/TestWorld.hpp"

using namespace sv;

namespace {

// Receives animation events by name.
struct Receiver : Component {
    int steps = 0;
    std::vector<std::string> said;
    // Runs inside the event call, after the count, so a test can change or destroy the animator in
    // the middle of its update.
    std::function<void()> onStep;
    Receiver() {
        // The exposed name is what an event refers to. An event whose name is not exposed on the
        // object reaches nobody and is logged.
        Expose("Step", &Receiver::Step);
        Expose("Say", &Receiver::Say);
    }
    void Step() {
        ++steps;
        if (onStep) onStep();
    }
    void Say(const std::string& s) { said.push_back(s); }
};

// length is in seconds. root and yaw are the movement and the turn in degrees over one whole pass,
// not per second: a root of 2 in a 0.5 s clip moves at 4 units a second.
AnimationClip Clip(std::string name, float length, bool loop = true, Vector3 root = Vector3(0),
                   float yaw = 0) {
    return AnimationClip{std::move(name), length, loop, root, yaw};
}

AnimatorState State(std::string name, AnimationClip clip) {
    AnimatorState s;
    s.name = std::move(name);
    s.motion = std::move(clip);
    return s;
}

// Sets no exit time, so the transition can be taken on the next update in which its condition
// holds. The threshold matters to the numeric modes; the tests of If and IfNot leave it at 0.
AnimatorTransition On(std::string to, std::string parameter,
                      AnimatorConditionMode mode = AnimatorConditionMode::If, float threshold = 0) {
    AnimatorTransition t;
    t.destination = std::move(to);
    t.conditions.push_back({std::move(parameter), mode, threshold});
    return t;
}

// Has no conditions, so time alone opens it. exitTime is a fraction of the pass, with 1.0 at its
// end.
AnimatorTransition AtExit(std::string to, float exitTime) {
    AnimatorTransition t;
    t.destination = std::move(to);
    t.hasExitTime = true;
    t.exitTime = exitTime;
    return t;
}

// Idle (looping 0.5 s) -> Shoot on the trigger "Fire"; Shoot (0.3 s, once) -> Idle at its end.
AnimGraph Rifle() {
    AnimGraph c;
    c.name = "Rifle";
    // The transitions below use Fire alone. The other parameters are there for tests that add
    // their own conditions.
    c.parameters = {AnimatorParameter::Trigger("Fire"), AnimatorParameter::Float("Speed"),
                    AnimatorParameter::Bool("Sight"), AnimatorParameter::Int("Movement", 0)};
    AnimatorLayer base;
    base.name = "Base Layer";
    auto idle = State("Idle", Clip("idle", 0.5f));
    idle.transitions.push_back(On("Shoot", "Fire"));
    auto shoot = State("Shoot", Clip("shoot", 0.3f, false));
    shoot.transitions.push_back(AtExit("Idle", 1.0f));
    // The order matters: tests reach Idle as states[0] and Shoot as states[1], and the layer
    // starts in the first one.
    base.states = {idle, shoot};
    c.layers = {base};
    return c;
}

std::shared_ptr<const CompiledAnimGraph> Compile(AnimGraph c) {
    return CompiledAnimGraph::Create(std::move(c));
}

class AnimatorTest : public svtest::TestWorld {
  protected:
    // Takes the graph by value, so a test can build several animators from one graph. The receiver
    // field follows the latest call, so with two animators it belongs to the second.
    Animator& Make(AnimGraph c, const std::string& name = "rig") {
        auto& obj = world().Create(name);
        receiver = &obj.AddComponent<Receiver>();
        auto& a = obj.AddComponent<Animator>(Compile(std::move(c)));
        return a;
    }
    // During a blend this is still the state being left; the new one takes over when the blend
    // ends.
    std::string Current(const Animator& a, int layer = 0) {
        auto info = a.CurrentState(layer);
        return std::string(info.name);
    }
    Receiver* receiver = nullptr;
};

TEST_F(AnimatorTest, TriggerFiresTransitionOnceAndIsUsedUp) {
    auto& a = Make(Rifle());
    Frames(3);
    EXPECT_EQ(Current(a), "Idle");
    a.Trigger("Fire");
    EXPECT_TRUE(a.GetBool("Fire"));
    Frames(1);
    EXPECT_EQ(Current(a), "Shoot");
    EXPECT_FALSE(a.GetBool("Fire")) << "the transition uses the trigger up";
    // Shoot lasts 0.3 s, then its exit-time transition returns to Idle, which must not shoot again.
    Frames(20);
    EXPECT_EQ(Current(a), "Idle");
    Frames(30);
    EXPECT_EQ(Current(a), "Idle");
}

TEST_F(AnimatorTest, UnusedTriggerWaitsForTheStateThatUsesIt) {
    auto c = Rifle();
    c.layers[0].states[1].transitions.clear();  // Shoot no longer leaves by itself
    c.layers[0].states[1].transitions.push_back(On("Idle", "Sight"));
    auto& a = Make(c);
    a.Trigger("Fire");
    Frames(1);
    EXPECT_EQ(Current(a), "Shoot");
    a.Trigger("Fire");  // Shoot has no use for it: it stays set
    Frames(5);
    EXPECT_TRUE(a.GetBool("Fire"));
    a.Set("Sight", true);
    Frames(1);
    // Fire is still set here, yet the frame ends in Idle: the layer does not go on through a
    // second transition in the same update.
    EXPECT_EQ(Current(a), "Idle");
    // Left on, Sight would send Shoot back to Idle again on a later update.
    a.Set("Sight", false);
    Frames(1);
    EXPECT_EQ(Current(a), "Shoot") << "the waiting trigger is used as soon as Idle can use it";
    a.ClearTrigger("Fire");
}

TEST_F(AnimatorTest, ConditionModesOnIntsFloatsAndBools) {
    struct Case {
        const char* parameter;
        AnimatorConditionMode mode;
        float threshold;
        // The type of the value picks the overload of Set(), so it has to match the parameter: 2
        // for an int, 0.5f for a float, true for a bool. A mismatch is refused with a warning.
        std::function<void(Animator&)> set;
        bool fires;
    };
    using M = AnimatorConditionMode;
    // Greater is strict: a value equal to the threshold, such as Movement 1 against 1 or Speed 0.1
    // against 0.1, does not fire.
    const Case cases[] = {
        {"Movement", M::Equals, 2, [](Animator& a) { a.Set("Movement", 2); }, true},
        {"Movement", M::Equals, 2, [](Animator& a) { a.Set("Movement", 1); }, false},
        {"Movement", M::NotEqual, 0, [](Animator& a) { a.Set("Movement", 1); }, true},
        {"Movement", M::Greater, 1, [](Animator& a) { a.Set("Movement", 1); }, false},
        {"Movement", M::Less, 0, [](Animator& a) { a.Set("Movement", -1); }, true},
        {"Speed", M::Greater, 0.1f, [](Animator& a) { a.Set("Speed", 0.5f); }, true},
        {"Speed", M::Greater, 0.1f, [](Animator& a) { a.Set("Speed", 0.1f); }, false},
        {"Speed", M::Less, 0.1f, [](Animator& a) { a.Set("Speed", -3.0f); }, true},
        {"Sight", M::If, 0, [](Animator& a) { a.Set("Sight", true); }, true},
        {"Sight", M::IfNot, 0, [](Animator& a) { a.Set("Sight", true); }, false},
    };
    for (const Case& k : cases) {
        auto c = Rifle();
        // Replaces the Fire transition, so reaching Shoot can come from the condition under test
        // alone.
        c.layers[0].states[0].transitions = {On("Shoot", k.parameter, k.mode, k.threshold)};
        auto& a = Make(c);
        k.set(a);
        Frames(1);
        EXPECT_EQ(Current(a) == "Shoot", k.fires)
            << k.parameter << " " << ConditionModeName(k.mode) << " " << k.threshold;
        Destroy(a.object());
        Frames(1);
    }
}

TEST_F(AnimatorTest, ExitTimeOnLoopingStateOpensFromThatPointOfEveryPass) {
    auto c = Rifle();
    auto t = On("Shoot", "Sight");
    t.hasExitTime = true;
    // The condition holds from the start, so the exit time is the gate: 0.75 of a 0.5 s pass is
    // 0.375 s, which falls between the two checks at 0.2 s and 0.4 s.
    t.exitTime = 0.75f;
    c.layers[0].states[0].transitions = {t};
    auto& a = Make(c);
    a.Set("Sight", true);
    Frames(12);  // 0.2 s of a 0.5 s pass: before the exit time
    EXPECT_EQ(Current(a), "Idle");
    EXPECT_NEAR(a.CurrentState(0).normalizedTime, 0.4f, 1e-4);
    Frames(12);  // 0.4 s: 0.8 of the pass
    EXPECT_EQ(Current(a), "Shoot");
}

TEST_F(AnimatorTest, ExitTimeOnLoopingStateIsCaughtWhenTheFrameWrapsPastIt) {
    auto c = Rifle();
    c.layers[0].states[0].transitions = {AtExit("Shoot", 0.95f)};
    auto& a = Make(c);
    a.Play("Idle", 0, 0.9f);
    // Comparing just the wrapped position, 0.1, with 0.95 would miss the exit. The whole stretch
    // covered by the update has to be tested.
    a.Update(0.1f);  // 0.9 -> 1.1 of the pass: 0.95 was passed on the way
    EXPECT_EQ(Current(a), "Shoot");
}

TEST_F(AnimatorTest, NonLoopingStateKeepsCountingPastItsEnd) {
    auto c = Rifle();
    // With its exit transition in place, Shoot would be left at 1.0 and the count past the end
    // could not be seen.
    c.layers[0].states[1].transitions.clear();
    auto& a = Make(c);
    a.Play("Shoot");
    Frames(36);  // 0.6 s of a 0.3 s clip
    auto info = a.CurrentState(0);
    EXPECT_TRUE(info.IsName("Shoot"));
    // A state answers to its bare name and to the name with its layer in front.
    EXPECT_TRUE(info.IsName("Base Layer.Shoot"));
    EXPECT_FALSE(info.loop);
    EXPECT_NEAR(info.normalizedTime, 2.0f, 1e-3);
    EXPECT_FLOAT_EQ(info.length, 0.3f);
}

TEST_F(AnimatorTest, EventCallsItsOperationOncePerPass) {
    auto c = Rifle();
    // Event times are fractions of the pass as well, so this one is due 0.25 s into each 0.5 s
    // pass.
    c.layers[0].states[0].events = {{0.5f, "Step", {}}};
    auto& a = Make(c);
    Frames(120);  // 2 s = 4 passes of 0.5 s
    EXPECT_EQ(receiver->steps, 4);
    EXPECT_NEAR(a.CurrentState(0).normalizedTime, 4.0f, 1e-3);
}

TEST_F(AnimatorTest, EventAtStartFiresOnEntryAndOnceOnAClipThatDoesNotLoop) {
    auto c = Rifle();
    c.layers[0].states[1].events = {{0.0f, "Step", {}}, {0.5f, "Say", std::string("yes")}};
    c.layers[0].states[1].transitions.clear();
    auto& a = Make(c);
    a.Play("Shoot");
    Frames(1);
    EXPECT_EQ(receiver->steps, 1);
    // The state's time runs past 3 in this second, but without a loop the events of the one pass
    // are not repeated.
    Frames(60);
    EXPECT_EQ(receiver->steps, 1) << "a clip that does not loop has one pass";
    EXPECT_EQ(receiver->said, (std::vector<std::string>{"yes"}));
}

TEST_F(AnimatorTest, EventAtTheEndOfAClipFiresEvenWhenTheStateIsLeftThere) {
    auto c = Rifle();
    c.layers[0].states[1].events = {{1.0f, "Step", {}}};  // "reload finished" at the last frame
    auto& a = Make(c);
    a.Play("Shoot");
    a.Update(0.15f);
    // The event at 1.0 must go out in the same update that leaves the state, because Shoot gets no
    // later update to send it.
    a.Update(0.15f);  // lands on exactly 1.0: the exit transition leaves on this update
    EXPECT_EQ(Current(a), "Idle");
    EXPECT_EQ(receiver->steps, 1);
    // A start at 1.0 does not count as passing the event there, unlike a start at 0, which does
    // send an event placed at 0.
    a.Play("Shoot", 0, 1.0f);  // already at the end: nothing left to pass
    a.Update(0.1f);
    EXPECT_EQ(receiver->steps, 1);
}

TEST_F(AnimatorTest, BigFrameFiresEveryPassItCrossed) {
    auto c = Rifle();
    c.layers[0].states[0].events = {{0.5f, "Step", {}}};
    auto& a = Make(c);
    a.Update(1.6f);  // 3.2 passes: events at 0.5, 1.5, 2.5
    EXPECT_EQ(receiver->steps, 3);
}

TEST_F(AnimatorTest, EventWithoutReceiverIsLoggedOnce) {
    auto c = Rifle();
    c.layers[0].states[0].events = {{0.5f, "Nobody", {}}};
    // Created before the animator, so that a warning from its setup would be caught too.
    LogCapture log(LogLevel::Warning);
    Make(c);
    // Four passes make the event due four times, and the warning must still appear once.
    Frames(120);
    EXPECT_EQ(log.Count("\"Nobody\" has no receiver"), 1u);
}

TEST_F(AnimatorTest, EventMayPlayAnotherStateAndDestroyItsObject) {
    auto c = Rifle();
    c.layers[0].states[0].events = {{0.25f, "Step", {}}, {0.3f, "Step", {}}};
    auto& a = Make(c);
    Ref<Animator> ref(&a);
    // The first event leaves Idle and marks the object for destruction. The second was already due
    // in the same update, so it is still delivered, and the animator must remain usable until the
    // update returns.
    receiver->onStep = [&] {
        a.Play("Shoot");
        Destroy(a.object());
    };
    a.Update(0.2f);  // both events in one update
    EXPECT_EQ(receiver->steps, 2);
    EXPECT_EQ(Current(a), "Shoot");
    Frames(1);
    EXPECT_FALSE(ref) << "destroyed at the end of the frame";
    // Further frames show that the system keeps running after one of its animators is gone.
    Frames(2);
}

TEST_F(AnimatorTest, EventsOnLayerOfWeightZeroStaySilent) {
    auto c = Rifle();
    AnimatorLayer upper;
    upper.name = "Upper";
    upper.weight = 0;
    auto wave = State("Wave", Clip("wave", 0.5f));
    wave.events = {{0.5f, "Step", {}}};
    upper.states = {wave};
    c.layers.push_back(upper);
    auto& a = Make(c);
    // One second is two passes of Wave, so two events are due but kept back by the weight of 0.
    Frames(60);
    EXPECT_EQ(receiver->steps, 0);
    a.SetLayerWeight(a.GetLayerIndex("Upper"), 1);
    Frames(60);
    // Two events for the second just played; those kept back earlier are not made up for.
    EXPECT_EQ(receiver->steps, 2);
    EXPECT_EQ(Current(a, 1), "Wave");
}

TEST_F(AnimatorTest, RootMotionMovesTheObjectByTheStateDelta) {
    auto c = Rifle();
    c.layers[0].states[0].motion = Clip("walk", 1.0f, true, Vector3(0, 0, 1.5f));
    auto& a = Make(c);
    a.transform().SetEulerAngles(Vector3(0, 90, 0));  // facing +x: the delta is in the object's space
    Frames(30);                                       // half a pass
    const Vector3 p = a.transform().position();
    EXPECT_NEAR(p.x, 0.75f, 1e-3);
    EXPECT_NEAR(p.z, 0.0f, 1e-3);
    // A delta covers one update: 1.5 units over 60 frames is 0.025 a frame. Dividing it by the
    // frame time gives the velocity of 1.5.
    EXPECT_NEAR(a.deltaPosition().x, 1.5f / 60, 1e-5);
    EXPECT_NEAR(a.velocity().x, 1.5f, 1e-3);

    a.applyRootMotion = false;
    Frames(10);
    EXPECT_NEAR(a.transform().position().x, 0.75f, 1e-3) << "off: the delta is reported, not applied";
    EXPECT_NEAR(a.deltaPosition().x, 1.5f / 60, 1e-5);
}

TEST_F(AnimatorTest, RootYawTurnsTheObject) {
    auto c = Rifle();
    c.layers[0].states[0].motion = Clip("turn", 1.0f, true, Vector3(0), 90);
    auto& a = Make(c);
    // Half of a one-second pass, so half of the 90 degrees.
    Frames(30);
    EXPECT_NEAR(a.transform().eulerAngles().y, 45, 0.05);
    EXPECT_EQ(a.transform().position(), Vector3(0));
}

TEST_F(AnimatorTest, RootMotionStopsAtTheEndOfAClipThatDoesNotLoop) {
    auto c = Rifle();
    c.layers[0].states[1].motion = Clip("lunge", 0.5f, false, Vector3(0, 0, 2));
    c.layers[0].states[1].transitions.clear();
    auto& a = Make(c);
    a.Play("Shoot");
    // 1.5 s is three times the clip's length, yet the object moves 2 units and not 6, because root
    // motion ends with the single pass.
    Frames(90);
    EXPECT_NEAR(a.transform().position().z, 2.0f, 1e-3);
    EXPECT_EQ(a.deltaPosition(), Vector3(0));
}

TEST_F(AnimatorTest, MoveListenerTakesOverRootMotion) {
    struct Mover : Component, AnimatorMoveListener {
        Vector3 total{0};
        int calls = 0;
        void OnAnimatorMove(Animator& a) override {
            total += a.deltaPosition();
            ++calls;
        }
    };
    auto c = Rifle();
    c.layers[0].states[0].motion = Clip("walk", 1.0f, true, Vector3(0, 0, 1));
    auto& a = Make(c);
    // Added after the animator and still found, so the listener does not have to exist when the
    // animator is created.
    auto& mover = a.object().AddComponent<Mover>();
    Frames(60);
    EXPECT_EQ(mover.calls, 60);
    EXPECT_NEAR(mover.total.z, 1.0f, 1e-3);
    EXPECT_EQ(a.transform().position(), Vector3(0)) << "the listener decides how the object moves";
}

TEST_F(AnimatorTest, PausedGameFreezesNormalAnimatorsButNotUnscaledOnes) {
    auto c = Rifle();
    c.layers[0].states[0].motion = Clip("walk", 1.0f, true, Vector3(0, 0, 1));
    auto& normal = Make(c, "normal");
    auto& menu = Make(c, "menu");
    // Makes this animator ignore the time scale. Six frames bring both to 0.1 of a pass; during
    // the 30 paused frames it alone gains another 0.5.
    menu.updateMode = AnimatorUpdateMode::UnscaledTime;
    Frames(6);
    engine->clock.SetTimeScale(0);
    Frames(30);
    EXPECT_NEAR(normal.CurrentState(0).normalizedTime, 0.1f, 1e-4);
    EXPECT_EQ(normal.velocity(), Vector3(0));
    EXPECT_NEAR(menu.CurrentState(0).normalizedTime, 0.6f, 1e-3);
}

TEST_F(AnimatorTest, SpeedAndSpeedParameterScaleTime) {
    auto c = Rifle();
    c.layers[0].states[0].speed = 2;
    c.layers[0].states[0].speedParameter = "Speed";
    auto& a = Make(c);
    a.Set("Speed", 0.5f);
    a.speed = 3;
    a.Update(0.1f);  // 0.1 s x 3 x 2 x 0.5 = 0.3 s of a 0.5 s pass
    EXPECT_NEAR(a.CurrentState(0).normalizedTime, 0.6f, 1e-5);
    // The reported speed is the state's own 2 times its parameter 0.5. The animator's factor of 3
    // is not part of it.
    EXPECT_FLOAT_EQ(a.CurrentState(0).speed, 1.0f);
    a.speed = 0;
    a.Update(0.1f);
    EXPECT_NEAR(a.CurrentState(0).normalizedTime, 0.6f, 1e-5);
}

TEST_F(AnimatorTest, CrossFadeBlendsThenSwitches) {
    auto c = Rifle();
    c.layers[0].states[1].transitions.clear();
    auto& a = Make(c);
    // The blend length is in seconds: after 0.1 s of 0.25 s the progress is 0.4, and 16 frames,
    // about 0.27 s, finish it.
    a.BlendTo("Shoot", 0.25f);
    EXPECT_TRUE(a.IsInTransition(0));
    EXPECT_EQ(Current(a), "Idle");
    EXPECT_TRUE(a.GetNextAnimatorStateInfo(0).IsName("Shoot"));
    Frames(6);  // 0.1 s
    EXPECT_NEAR(a.TransitionProgress(0), 0.4f, 1e-3);
    Frames(10);
    EXPECT_FALSE(a.IsInTransition(0));
    EXPECT_EQ(Current(a), "Shoot");
    EXPECT_FALSE(a.GetNextAnimatorStateInfo(0).valid);
}

TEST_F(AnimatorTest, TransitionWithDurationBlendsRootMotion) {
    auto c = Rifle();
    auto idle = State("Idle", Clip("walk", 1.0f, true, Vector3(0, 0, 1)));
    auto t = On("Shoot", "Fire");
    t.duration = 1.0f;
    idle.transitions = {t};
    auto run = State("Shoot", Clip("run", 1.0f, true, Vector3(0, 0, 3)));
    c.layers[0].states = {idle, run};
    auto& a = Make(c);
    a.Trigger("Fire");
    a.Update(0.01f);  // starts the blend
    ASSERT_TRUE(a.IsInTransition(0));
    // Read after the blend has started, so the small step above does not count towards the
    // distances measured below.
    float z0 = a.transform().position().z;
    a.Update(0.5f);  // weight of Shoot is 0 at the start of this update
    // The whole step uses the weights from its start. Idle has full weight then, so 0.5 s at 1 m/s
    // gives 0.5, although Shoot's weight is 0.5 by the end.
    EXPECT_NEAR(a.transform().position().z - z0, 0.5f, 1e-4);
    z0 = a.transform().position().z;
    a.Update(0.4f);  // starts at weight 0.5: half of 1 m/s, half of 3 m/s
    EXPECT_NEAR(a.transform().position().z - z0, 0.4f * 2, 1e-3);
}

TEST_F(AnimatorTest, PlayKeepsTheCurrentStateUnlessATimeIsGiven) {
    auto& a = Make(Rifle());
    // Moves Idle to 0.4 of its pass; at 0 the next check could not tell a kept state from a
    // restarted one.
    Frames(12);
    const float t = a.CurrentState(0).normalizedTime;
    a.Play("Idle");
    EXPECT_FLOAT_EQ(a.CurrentState(0).normalizedTime, t);
    a.Play("Idle", 0, 0.0f);
    EXPECT_FLOAT_EQ(a.CurrentState(0).normalizedTime, 0.0f);
    a.Play("Base Layer.Shoot");
    EXPECT_EQ(Current(a), "Shoot");
}

TEST_F(AnimatorTest, UnknownNamesAreLoggedOnceAndIgnored) {
    LogCapture log(LogLevel::Warning);
    auto& a = Make(Rifle());
    for (int i = 0; i < 3; ++i) {
        a.Play("Reload");
        a.Set("Forward", 1.0f);
        EXPECT_EQ(a.GetFloat("Forward"), 0.0f);
        // The float overload does not convert: the bool keeps its value, as the check at the end
        // confirms.
        a.Set("Sight", 1.0f);  // a bool
        a.Play("Idle", 5);
    }
    EXPECT_EQ(Current(a), "Idle");
    EXPECT_EQ(log.Count("no state \"Reload\""), 1u);
    EXPECT_EQ(log.Count("no parameter \"Forward\""), 1u);
    EXPECT_EQ(log.Count("\"Sight\" is bool, not float"), 1u);
    EXPECT_EQ(log.Count("no layer 5"), 1u);
    EXPECT_FALSE(a.GetBool("Sight"));
}

TEST_F(AnimatorTest, AnimatorWithoutControllerAnswersZero) {
    LogCapture log(LogLevel::Warning);
    auto& obj = world().Create("bare");
    auto& a = obj.AddComponent<Animator>();
    a.Set("Walk", true);
    a.Play("Idle");
    EXPECT_FALSE(a.GetBool("Walk"));
    EXPECT_FALSE(a.CurrentState(0).valid);
    Frames(2);
    // Several calls and two frames without a controller add up to a single warning.
    EXPECT_EQ(log.Count("no controller"), 1u);
}

TEST_F(AnimatorTest, HidingTheObjectResetsButSwitchingTheAnimatorOffDoesNot) {
    auto& a = Make(Rifle());
    a.Play("Shoot");
    a.Set("Movement", 2);
    a.SetEnabled(false);  // the weapon's air freeze
    Frames(10);
    a.SetEnabled(true);
    EXPECT_EQ(Current(a), "Shoot");
    EXPECT_NEAR(a.CurrentState(0).normalizedTime, 0.0f, 1e-6) << "no time passes while off";
    EXPECT_EQ(a.GetInt("Movement"), 2);

    // Hiding and showing with no frame in between is enough to reset both the state and the
    // parameters.
    a.object().SetActive(false);  // weapon switched away
    a.object().SetActive(true);
    EXPECT_EQ(Current(a), "Idle");
    EXPECT_EQ(a.GetInt("Movement"), 0);

    // With this set, hiding no longer resets the state, so Shoot survives the same off and on.
    a.keepStateOnDisable = true;
    a.Play("Shoot");
    a.object().SetActive(false);
    a.object().SetActive(true);
    EXPECT_EQ(Current(a), "Shoot");
}

TEST_F(AnimatorTest, DampedFloatEasesTowardItsTarget) {
    auto& a = Make(Rifle());
    a.Set("Speed", 1.0f, 0.1f, 1.0f / 60);
    const float first = a.GetFloat("Speed");
    EXPECT_GT(first, 0.0f);
    EXPECT_LT(first, 0.5f);
    // The damped Set() moves the value part of the way per call, so it has to be repeated each
    // frame. 60 calls make one second, ten times the damping time of 0.1 s.
    for (int i = 0; i < 60; ++i) a.Set("Speed", 1.0f, 0.1f, 1.0f / 60);
    EXPECT_NEAR(a.GetFloat("Speed"), 1.0f, 1e-3);
    a.Set("Speed", 0.25f, 0.1f, 0);  // no time: no change
    EXPECT_NEAR(a.GetFloat("Speed"), 1.0f, 1e-3);
}

TEST_F(AnimatorTest, BlendTreeWeighsLengthAndRootMotion) {
    auto c = Rifle();
    BlendTree tree;
    tree.type = BlendTreeType::Simple1D;
    tree.parameterX = "Speed";
    // Speed 0.5 lies halfway between the children at 0 and 1, so each weighs a half. The length
    // becomes 0.5 x 1 + 0.5 x 0.5 = 0.75 s, and the movement of a pass 0.5 x 0 + 0.5 x 4 = 2.
    tree.children = {{Clip("idle", 1.0f, true, Vector3(0)), 0, {}, 1},
                     {Clip("run", 0.5f, true, Vector3(0, 0, 4)), 1, {}, 1}};
    c.layers[0].states[0].motion = tree;
    auto& a = Make(c);
    a.Set("Speed", 0.5f);
    auto info = a.CurrentState(0);
    EXPECT_FLOAT_EQ(info.length, 0.75f);
    a.Update(0.75f);  // one full pass: half of 4 m
    EXPECT_NEAR(a.transform().position().z, 2.0f, 1e-4);
    EXPECT_NEAR(a.CurrentState(0).normalizedTime, 1.0f, 1e-5);
}

TEST_F(AnimatorTest, IKPassRecordsGoalsForTheseFrameOnly) {
    struct Hands : Component, AnimatorIKListener {
        bool active = true;
        std::vector<int> layers;
        void OnAnimatorIK(Animator& a, int layer) override {
            layers.push_back(layer);
            // The call is recorded before this return, so the test can tell a listener that set no
            // goals from one that was not called.
            if (!active) return;
            a.SetIkWeight(IkGoal::LeftHand, 1);
            a.SetIkTarget(IkGoal::LeftHand, Vector3(1, 2, 3));
            a.SetIkTurnWeight(IkGoal::LeftHand, 7);  // clamped
            a.SetLookWeight(0.5f, 0.2f);
            a.SetLookTarget(Vector3(0, 1, 10));
        }
    };
    auto c = Rifle();
    // Turns on the IK pass for this layer, the one whose index the listener receives.
    c.layers[0].ikPass = true;
    auto& a = Make(c);
    auto& hands = a.object().AddComponent<Hands>();
    Frames(1);
    EXPECT_EQ(hands.layers, (std::vector<int>{0}));
    const IKPose& pose = a.ikPose();
    EXPECT_EQ(pose.goals[static_cast<int>(IkGoal::LeftHand)].position, Vector3(1, 2, 3));
    EXPECT_FLOAT_EQ(a.GetIKRotationWeight(IkGoal::LeftHand), 1.0f);
    EXPECT_FLOAT_EQ(pose.lookAt.weight, 0.5f);
    // SetLookWeight() was given two values, and neither is the head weight, which stays at 1.
    EXPECT_FLOAT_EQ(pose.lookAt.headWeight, 1.0f);
    // The listener is still called but sets nothing, so the weight of 0 shows that the goals of
    // the frame before were cleared.
    hands.active = false;
    Frames(1);
    EXPECT_FLOAT_EQ(a.GetIKPositionWeight(IkGoal::LeftHand), 0.0f) << "goals last one pass";
    hands.SetEnabled(false);
    Frames(1);
    EXPECT_EQ(hands.layers.size(), 2u) << "a disabled listener is not called";
}

TEST_F(AnimatorTest, BonesAreWeakReferences) {
    auto& a = Make(Rifle());
    auto& chest = world().Create("chest", &a.transform());
    a.SetBoneTransform(Bone::Chest, &chest.transform());
    EXPECT_EQ(a.BoneTransform(Bone::Chest), &chest.transform());
    EXPECT_EQ(a.BoneTransform(Bone::LeftFoot), nullptr);
    Destroy(chest);
    Frames(1);
    // The lookup gives null after the bone is destroyed, the same answer as for a bone that was
    // not set, so callers need a single check.
    EXPECT_EQ(a.BoneTransform(Bone::Chest), nullptr);
}

TEST_F(AnimatorTest, SystemSkipsHiddenAndDestroyedAnimators) {
    auto& a = Make(Rifle(), "a");
    auto& b = Make(Rifle(), "b");
    auto& sys = engine->System<AnimatorSystem>();
    EXPECT_EQ(sys.count(), 2u);
    b.object().SetActive(false);
    Frames(30);
    // 30 frames are one full pass of the 0.5 s Idle clip, and the count stands at 1 rather than
    // wrapping to 0.
    EXPECT_NEAR(a.CurrentState(0).normalizedTime, 1.0f, 1e-3);
    EXPECT_FLOAT_EQ(b.CurrentState(0).normalizedTime, 0.0f);
    Destroy(a.object());
    Frames(2);
    // The hidden animator stays registered and is merely skipped; only the destroyed one leaves
    // the count.
    EXPECT_EQ(sys.count(), 1u);
}

}  // namespace
