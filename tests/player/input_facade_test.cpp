// The input facade: the controller it forwards to, the single-instance holder behind it,
// and the cloning of pad axes.
#include <gtest/gtest.h>

#include "platform/core/Log.hpp"
#include "platform/input/InputSystem.hpp"
#include "player/CloneControllerConfiguration.hpp"
#include "player/UInput.hpp"
#include "support/TestWorld.hpp"

namespace {

using sv::KeyCode;
using svtest::TestWorld;

// The adjacent literals join into one string, spaces included, and the quit test looks for the
// joined text in the log. A space lost at a join would break the match.
constexpr const char* kQuitWarning =
    "[Singleton] Instance 'InputController' already destroyed on application quit. Won't create again - "
    "returning "
    "null.";
// The two spaces before the dash belong to the expected text.
constexpr const char* kTwoInstances =
    "[Singleton] Something went really wrong  - there should never be more than 1 singleton! Reopening the "
    "scene "
    "might fix it.";

// The fixture sets up input but no controller, so a test decides for itself whether the scene
// holds none, one or two.
class InputFacadeTest : public TestWorld {
  protected:
    // The configuration is created and filled before it is assigned to player one, because the
    // assignment refers to it by name.
    void SetUp() override {
        TestWorld::SetUp();
        auto& c = sv::Input().CreateConfiguration("Touch");
        c.CreateRemoteButton("Fire");
        c.CreateDigitalAxis("Horizontal", KeyCode::D, KeyCode::A);
        sv::Input().SetConfiguration(sv::PlayerID::One, "Touch");
    }
    // Returns the component so that tests can compare its address or destroy its object. The
    // default name "Input" is also what the quit test searches the world for.
    StandaloneController& AddController(const char* name = "Input") {
        return sv::CreateObject(name).AddComponent<StandaloneController>();
    }
};

// A three-frame hold sampled over five frames gives press plus held, held, held, release, then
// nothing. The down and up edges each last a single frame, and the button no longer counts as held
// on the release frame.
TEST_F(InputFacadeTest, ButtonEdgesPassThroughTheFacade) {
    AddController();
    struct Edge {
        bool down, held, up;
        // EXPECT_EQ compares the two vectors whole, which needs equality on the element type.
        bool operator==(const Edge&) const = default;
    };
    // The hold is scripted before the first frame runs, so the first sample already contains the
    // press edge.
    sv::Input().scripted().Hold("Fire", 3);
    std::vector<Edge> seen;
    for (int i = 0; i < 5; ++i) {
        Frames(1);
        seen.push_back(
            {UInput::GetButtonDown("Fire"), UInput::GetButton("Fire"), UInput::GetButtonUp("Fire")});
    }
    const std::vector<Edge> expect = {{true, true, false},
                                      {false, true, false},
                                      {false, true, false},
                                      {false, false, true},
                                      {false, false, false}};
    EXPECT_EQ(seen, expect);
}

// The misspelt axis is deliberate. It is queried twice a frame for three frames, six queries in
// all, yet the log may hold one report. Unknown names answer zero or false, so a caller needs no
// check of its own.
TEST_F(InputFacadeTest, AxesAndUnknownNames) {
    AddController();
    sv::Input().scripted().SetAxis("Horizontal", -1.0f);
    // Capturing starts before the first query; otherwise the single report could be missed.
    sv::LogCapture log;
    for (int i = 0; i < 3; ++i) {
        Frames(1);
        EXPECT_FLOAT_EQ(UInput::GetAxis("Horizontal"), -1.0f);
        EXPECT_FLOAT_EQ(UInput::GetAxis("Horizpntal"), 0.0f);
        EXPECT_FLOAT_EQ(UInput::GetAxisRaw("Horizpntal"), 0.0f);
        EXPECT_FALSE(UInput::GetButton("DropWeapon"));
    }
    // The mapping layer reports each missing name once; play goes on.
    EXPECT_EQ(log.Count("Horizpntal"), 1u);
}

// Asking for the instance first makes the holder remember a controller that is then destroyed. The
// later query has to notice that and search the scene again.
TEST_F(InputFacadeTest, FindsTheSceneControllerAndFollowsSceneChanges) {
    auto& first = AddController();
    EXPECT_EQ(InputController::Instance(), &first);
    Frames(1);
    sv::Destroy(first.object());
    // This frame lets the destruction finish before the second controller appears, so the two are
    // not in the scene together.
    Frames(1);
    // The next scene's controller takes over; the facade does not go deaf.
    auto& second = AddController("Input2");
    sv::Input().scripted().Press("Fire");
    Frames(1);
    EXPECT_TRUE(UInput::GetButton("Fire"));
    // Checks the reference the facade holds, and not just the button answer, to show that the new
    // controller is the one in use.
    EXPECT_EQ(UInput::inputController.get(), &second);
}

// A duplicate is reported but not fatal: the first controller is still returned. The capture opens
// after both exist, so the message must come from the Instance call and not from adding them.
TEST_F(InputFacadeTest, TwoControllersLogTheError) {
    auto& a = AddController("A");
    AddController("B");
    sv::LogCapture log;
    EXPECT_EQ(InputController::Instance(), &a);
    EXPECT_TRUE(log.Contains(kTwoInstances));
}

// The button really is pressed here, so the false answers come from the missing controller and not
// from a lack of input.
TEST_F(InputFacadeTest, NoControllerAnswersNothing) {
    sv::Input().scripted().Press("Fire");
    Frames(1);
    sv::LogCapture log;
    EXPECT_FALSE(UInput::GetButton("Fire"));
    EXPECT_FALSE(UInput::GetButtonDown("Fire"));
    EXPECT_EQ(log.CountAt(sv::LogLevel::Error), 1u);  // once, not on every query
}

// A concrete type the holder can make on its own.
class Service : public Singleton<Service> {};

// When the scene has no instance, the holder makes one on an object of its own and returns the
// same pointer afterwards. Destroying that made object closes the holder even without a quit, and
// a new engine run opens it again.
TEST_F(InputFacadeTest, MadeInstanceIsKeptAndItsDestructionEndsTheHolder) {
    Service* s = Service::Instance();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->object().name(), "(singleton) Service");
    EXPECT_TRUE(s->object().keptAcrossScenes());
    EXPECT_EQ(Service::Instance(), s);

    sv::Destroy(s->object());
    Frames(1);
    sv::LogCapture log;
    EXPECT_EQ(Service::Instance(), nullptr);
    EXPECT_TRUE(
        log.Contains("[Singleton] Instance 'Service' already destroyed on application quit. Won't create "
                     "again - returning null."));
    // A new run of the engine starts afresh.
    Restart();
    EXPECT_NE(Service::Instance(), nullptr);
}

// The counterpart of the scene change test: there a destroyed controller could be replaced, but
// after Quit the holder stays closed, even though a fresh controller is standing in the scene.
TEST_F(InputFacadeTest, ControllerDestroyedOnQuitIsNotFetchedAgain) {
    AddController();
    // The holder has to have fetched the controller before the quit, or its destruction would mean
    // nothing to it.
    ASSERT_NE(InputController::Instance(), nullptr);
    engine->Quit();
    sv::Destroy(*sv::engine().world.Find("Input"));
    Frames(1);
    AddController("Late");
    sv::LogCapture log;
    EXPECT_EQ(InputController::Instance(), nullptr);
    EXPECT_TRUE(log.Contains(kQuitWarning));
}

class CloneTest : public TestWorld {
  protected:
    sv::InputConfiguration& Config() { return sv::Input().CreateConfiguration("Pads"); }
    // The component is added to an inactive object so that its name and count are set before it
    // wakes. Activation then does the cloning at once, which is why the tests check results
    // without running a frame.
    void Clone(int clones, const char* name = "Pads") {
        auto& obj = sv::CreateObject("Cloner");
        obj.SetActive(false);
        auto& c = obj.AddComponent<CloneControllerConfiguration>();
        c._inputConfiguration = name;
        c._numberOfClones = clones;
        obj.SetActive(true);
    }
};

// Two clones of the two _P1 axes give _P2 and _P3 versions of both.
TEST_F(CloneTest, ClonesPadAxesToTheNextPads) {
    auto& c = Config();
    auto& fire = c.CreateButton("Fire_P1", sv::JoystickButton(1, 0));
    fire.description = "shoot";
    sv::AxisConfiguration stick;
    stick.type = sv::InputType::AnalogAxis;
    stick.axis = 1;
    stick.sensitivity = 2;
    c.CreateAxis("Move_P1", stick);
    c.CreateButton("Menu", KeyCode::Escape);  // not a player-one axis: left alone
    Clone(2);

    for (int j : {2, 3}) {
        const auto* f = c.FindAxis("Fire_P" + std::to_string(j));
        ASSERT_NE(f, nullptr) << j;
        // The button code moves up by 20 for each pad: 370 for P2 and 390 for P3.
        EXPECT_EQ(static_cast<int>(f->positive), 350 + 20 * (j - 1));
        // An unset alternative key must stay unset and not be shifted along with the main one.
        EXPECT_EQ(f->altPositive, KeyCode::None);
        // The joystick number counts from zero, so P2 is on joystick 1 and P3 on joystick 2.
        EXPECT_EQ(f->joystick, j - 1);
        EXPECT_EQ(f->description, "shoot");
        const auto* m = c.FindAxis("Move_P" + std::to_string(j));
        ASSERT_NE(m, nullptr);
        // The axis index stays the same on the new pad; the joystick number is what changes.
        EXPECT_EQ(m->axis, 1);
        EXPECT_FLOAT_EQ(m->sensitivity, 2);
        EXPECT_EQ(m->joystick, j - 1);
    }
    EXPECT_EQ(c.FindAxis("Fire_P4"), nullptr);
    EXPECT_EQ(c.FindAxis("Menu_P2"), nullptr);
    // Three original axes plus two clones of two axes make seven.
    EXPECT_EQ(c.axisCount(), 7u);
}

// Both refusals leave the configuration at its two original axes, so a refused axis is skipped
// whole and not half cloned.
TEST_F(CloneTest, RefusesAxesItCannotMove) {
    auto& c = Config();
    c.CreateButton("Jump_P1", KeyCode::Space);
    sv::AxisConfiguration pad2;
    // Joystick 1 is already the second pad, while cloning starts from joystick 0.
    pad2.joystick = 1;
    c.CreateAxis("Look_P1", pad2);
    sv::LogCapture log;
    Clone(1);
    EXPECT_TRUE(
        log.Contains("Cannot clone axis Jump_P1 of configuration Pads because some key codes are invalid"));
    EXPECT_TRUE(
        log.Contains("Cannot clone axis Look_P1 of configuration Pads because joystick is 1 instead of 0"));
    EXPECT_EQ(c.axisCount(), 2u);
}

// Config is not called here, so the name has nothing to match and the activation must end in a
// report.
TEST_F(CloneTest, MissingConfigurationIsReported) {
    sv::LogCapture log;
    Clone(1, "Nope");
    EXPECT_TRUE(log.Contains("An input configuration named 'Nope' does not exist"));
}

}  // namespace
