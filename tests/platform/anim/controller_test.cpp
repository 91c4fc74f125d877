/*
 * Builds animation graphs and checks what compiling, parsing and blending make of them. A graph
 * comes either from a small hand-made one or from JSON text; compiling it validates it and gives
 * back an object that answers lookups by index. Bad input has to end in an AnimGraphError whose
 * text leads to the faulty entry, so the tables here pair one defect with a piece of the expected
 * message. The last tests leave graphs aside and call the weight functions for one and two blend
 * parameters directly with plain arrays.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/anim/AnimGraphJson.hpp"
#include "platform/anim/BlendWeights.hpp"
#include "support/TestWorld.hpp"

using namespace sv;

namespace {

// A sound controller to break in one place per case.
AnimGraph Sound() {
    // The order of entries matters to the tests: Forward, Hit and Fire take parameter indices 0, 1
    // and 2, and Idle and Hit are states 0 and 1 of layer 0. The cases below reach into these
    // positions by number, so adding or moving an entry here shifts both the edits and the
    // expected paths.
    AnimGraph c;
    c.name = "Soldier";
    c.parameters = {AnimatorParameter::Float("Forward"), AnimatorParameter::Trigger("Hit"),
                    AnimatorParameter::Int("Fire", -1)};
    AnimatorLayer base;
    base.name = "Base Layer";
    AnimatorState idle;
    idle.name = "Idle";
    AnimatorTransition t;
    t.destination = "Hit";
    // A transition starts out without an exit time, so this condition is what makes it valid; the
    // "endless" case below shows the same transition refused without one.
    t.conditions = {{"Hit", AnimatorConditionMode::If, 0}};
    idle.transitions = {t};
    AnimatorState hit;
    hit.name = "Hit";
    // This has to stay a clip and not a blend tree: the "length" case takes it out with
    // std::get<AnimationClip>, which throws when the variant holds something else.
    hit.motion = AnimationClip{"hit", 0.4f, false};
    base.states = {idle, hit};
    c.layers = {base};
    return c;
}

TEST(AnimGraphValidation, SoundControllerCompiles) {
    auto rc = CompiledAnimGraph::Create(Sound());
    // A parameter's index is its place in the declaration list, so Hit, declared second, is 1. A
    // name that was not declared gives -1 instead of an error.
    EXPECT_EQ(rc->ParameterIndex("Hit"), 1);
    EXPECT_EQ(rc->ParameterIndex("Nope"), -1);
    // A state is looked up inside a layer by its full path, layer name, dot, state name.
    EXPECT_EQ(rc->StateIndex(0, "Base Layer.Hit"), 1);
    EXPECT_EQ(rc->LayerIndex("Base Layer"), 0);
}

// Breaks a fresh sound graph in one place per case and expects Create to throw. The expected text
// is searched for as a substring, so a case may give the whole path to the entry or just the
// telling end of the message.
TEST(AnimGraphValidation, EachProblemIsNamedWithItsEntry) {
    struct Case {
        const char* what;
        // Takes the graph by reference, since the edit must land in the loop's own copy.
        std::function<void(AnimGraph&)> breakIt;
        const char* message;
    };
    using M = AnimatorConditionMode;
    const Case cases[] = {
        {"no layers", [](auto& c) { c.layers.clear(); }, "layers: a controller needs at least one layer"},
        {"twice", [](auto& c) { c.parameters.push_back(AnimatorParameter::Bool("Hit")); },
         "parameters[3]: parameter \"Hit\" is declared twice"},
        {"dest", [](auto& c) { c.layers[0].states[0].transitions[0].destination = "Hitt"; },
         "layers[0].states[0].transitions[0].to: unknown state \"Hitt\""},
        {"param", [](auto& c) { c.layers[0].states[0].transitions[0].conditions[0].parameter = "Hurt"; },
         "layers[0].states[0].transitions[0].conditions[0]: unknown parameter \"Hurt\""},
        {"mode", [](auto& c) { c.layers[0].states[0].transitions[0].conditions[0].mode = M::Greater; },
         "mode \"greater\" does not apply to trigger parameter \"Hit\""},
        {"equals on float",
         [](auto& c) {
             // The whole condition is replaced, since it must now point at Forward, the float
             // parameter. Exact comparison is refused for floats, whatever the threshold.
             c.layers[0].states[0].transitions[0].conditions[0] = {"Forward", M::Equals, 1};
         },
         "mode \"equals\" does not apply to float parameter \"Forward\""},
        {"length", [](auto& c) { std::get<AnimationClip>(c.layers[0].states[1].motion).length = 0; },
         "layers[0].states[1].clip.length: must be above 0 seconds"},
        {"default", [](auto& c) { c.layers[0].defaultState = "Run"; }, "defaultState: unknown state \"Run\""},
        {"event",
         [](auto& c) {
             // Event times are fractions of the state's length and not seconds, so 1.5 lies
             // outside the range even though the number itself is harmless.
             c.layers[0].states[1].events = {{1.5f, "Ready", {}}};
         },
         "layers[0].states[1].events[0].time: must lie in [0, 1]"},
        {"endless",
         [](auto& c) {
             // Only the destination is filled in, which leaves the transition with neither an exit
             // time nor a condition, so nothing would say when it is to be taken.
             AnimatorTransition t;
             t.destination = "Idle";
             c.layers[0].states[1].transitions = {t};
         },
         "a transition without exit time needs at least one condition"},
        {"blend param",
         [](auto& c) {
             // The tree has a child, so the parameter's type is the one thing wrong: Fire is
             // declared, but as an int.
             BlendTree b;
             b.parameterX = "Fire";
             b.children = {{AnimationClip{"a", 1}, 0, {}, 1}};
             c.layers[0].states[0].motion = b;
         },
         "blend.parameter: parameter \"Fire\" is int, not float"},
        {"empty blend",
         [](auto& c) {
             // Here the parameter is a proper float, which leaves the missing children as the
             // defect.
             BlendTree b;
             b.parameterX = "Forward";
             c.layers[0].states[0].motion = b;
         },
         "blend.children: a blend tree needs at least one clip"},
        {"same state", [](auto& c) { c.layers[0].states[1].name = "Idle"; },
         "state \"Idle\" is declared twice"},
        {"weight", [](auto& c) { c.layers[0].weight = 2; }, "layers[0].weight: must lie in [0, 1]"},
    };
    for (const Case& k : cases) {
        // A new copy per case keeps the defects from piling up; otherwise a later case could pass
        // on the message of an earlier one.
        auto c = Sound();
        k.breakIt(c);
        try {
            CompiledAnimGraph::Create(c);
            // Reached when Create did not throw. ADD_FAILURE records the failure and goes on, so
            // the remaining cases still run.
            ADD_FAILURE() << k.what << ": accepted";
        } catch (const AnimGraphError& e) {
            const std::string msg = e.what();
            // The message also has to name the graph, so that an error can be traced when several
            // are loaded.
            EXPECT_NE(msg.find("animator controller \"Soldier\""), std::string::npos) << msg;
            EXPECT_NE(msg.find(k.message), std::string::npos) << k.what << ": " << msg;
        }
    }
}

// Validate returns its findings as a list where Create throws. With an unknown default state and
// an unknown destination the list must hold 2 entries, which shows that checking goes on after the
// first problem.
TEST(AnimGraphValidation, AllProblemsAreListedTogether) {
    auto c = Sound();
    c.layers[0].defaultState = "Run";
    c.layers[0].states[0].transitions[0].destination = "Nowhere";
    auto problems = CompiledAnimGraph::Validate(c);
    EXPECT_EQ(problems.size(), 2u);
}

// Used by both the parsing test and the file test, and both compile it, so it must remain a valid
// graph as well as valid JSON. Changing a count, a name or the order of entries here means
// changing the checks in ReadsEveryPart.
const char* kRifleJson = R"({
  "name": "Rifle",
  "parameters": [ {"name": "Fire", "type": "int", "default": -1},
                  {"name": "TakeOut", "type": "trigger"},
                  {"name": "Sight", "type": "bool", "default": true},
                  {"name": "Turn", "type": "float"}, {"name": "Forward", "type": "float", "default": 0.5} ],
  "layers": [ { "name": "Base Layer", "defaultState": "Take In",
    "states": [
      { "name": "Take In", "tag": "draw", "clip": {"name": "draw", "length": 0.6, "loop": false},
        "events": [ {"time": 1.0, "function": "Ready"}, {"time": 0.5, "function": "snniperZoom", "string": "yes"},
                    {"time": 0.2, "function": "Count", "int": 3}, {"time": 0.3, "function": "Vol", "float": 0.5} ],
        "transitions": [ {"to": "Walk", "exitTime": 1.0, "duration": 0.1} ] },
      { "name": "Walk", "speed": 1.2, "blend": { "type": "2d", "parameters": ["Turn", "Forward"],
          "children": [ {"clip": {"name": "idle", "length": 1}, "position": [0, 0]},
                        {"clip": {"name": "walk", "length": 1, "rootMotion": [0, 0, 1.4], "rootYaw": 5},
                         "position": [0, 1], "timeScale": 1.5} ] },
        "transitions": [ {"to": "Take In", "conditions": [{"parameter": "Fire", "mode": "greater", "threshold": 0}]} ] } ],
    "anyState": [ {"to": "Take In", "conditions": [{"parameter": "TakeOut", "mode": "if"}], "canTransitionToSelf": true} ] },
    { "name": "Upper", "weight": 0.5, "ikPass": true,
      "states": [ { "name": "Aim", "clip": {"name": "aim", "length": 2} } ] } ]
})";

TEST(AnimGraphJson, ReadsEveryPart) {
    // This step reads the text without compiling it, so the fields can be compared one by one with
    // the JSON before the last line of the test validates them as a whole.
    AnimGraph c = ParseAnimGraphText(kRifleJson);
    ASSERT_EQ(c.parameters.size(), 5u);
    EXPECT_EQ(c.parameters[0].defaultInt, -1);
    EXPECT_EQ(c.parameters[1].type, AnimatorParameterType::Trigger);
    EXPECT_TRUE(c.parameters[2].defaultBool);
    ASSERT_EQ(c.layers.size(), 2u);
    const AnimatorState& take = c.layers[0].states[0];
    EXPECT_EQ(take.tag, "draw");
    EXPECT_FALSE(std::get<AnimationClip>(take.motion).loop);
    ASSERT_EQ(take.events.size(), 4u);
    // std::get throws if the variant holds another type, so these lines check the kind of argument
    // chosen from the keys "string", "int" and "float" as well as its value.
    EXPECT_EQ(std::get<std::string>(take.events[1].arg), "yes");
    EXPECT_EQ(std::get<int>(take.events[2].arg), 3);
    EXPECT_FLOAT_EQ(std::get<float>(take.events[3].arg), 0.5f);
    // The "Ready" event has none of the three argument keys, and that is kept apart from an
    // argument of 0 or an empty string.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(take.events[0].arg));
    // No flag for this exists in the JSON: the presence of "exitTime" sets it, and the transition
    // out of Walk, which lacks the key, must read false below.
    EXPECT_TRUE(take.transitions[0].hasExitTime);
    EXPECT_FLOAT_EQ(take.transitions[0].duration, 0.1f);
    const auto& walk = std::get<BlendTree>(c.layers[0].states[1].motion);
    EXPECT_EQ(walk.type, BlendTreeType::Cartesian2D);
    // The "parameters" list is ordered, x first and y second, so Forward lands in parameterY.
    EXPECT_EQ(walk.parameterY, "Forward");
    EXPECT_EQ(walk.children[1].clip.rootMotion, Vector3(0, 0, 1.4f));
    EXPECT_FLOAT_EQ(walk.children[1].timeScale, 1.5f);
    EXPECT_FALSE(c.layers[0].states[1].transitions[0].hasExitTime);
    EXPECT_TRUE(c.layers[0].anyStateTransitions[0].canTransitionToSelf);
    EXPECT_TRUE(c.layers[1].ikPass);
    EXPECT_FLOAT_EQ(c.layers[1].weight, 0.5f);
    // The "Upper" layer names no default state and still compiles, so that key is optional.
    EXPECT_NO_THROW(CompiledAnimGraph::Create(c));
}

// Feeds the parser texts with one fault each, from misspelt keys to wrong types. A fault is
// reported and not repaired: an int default of 1.5 is refused, not rounded. The last two rows
// differ in kind, as [1, 2] is valid JSON of the wrong shape while the unfinished text is not JSON
// at all, yet both must surface as AnimGraphError.
TEST(AnimGraphJson, BadEntriesAreNamed) {
    struct Case {
        const char* json;
        const char* message;
    };
    const Case cases[] = {
        {R"({"layers": [{"name": "B", "states": [{"name": "I", "clip": {"length": 1}, "speeed": 2}]}]})",
         "layers[0].states[0]: unknown key \"speeed\""},
        {R"({"layers": [{"name": "B", "states": [{"name": "I"}]}]})",
         "layers[0].states[0]: a state needs a \"clip\" or a \"blend\""},
        {R"({"parameters": [{"name": "X", "type": "double"}], "layers": []})",
         "parameters[0].type: \"double\" is none of float, int, bool, trigger"},
        {R"({"parameters": [{"name": "X", "type": "int", "default": 1.5}], "layers": []})",
         "parameters[0].default: expected a whole number"},
        {R"({"layers": [{"name": "B", "states": [{"name": "I", "clip": {"length": "long"}}]}]})",
         "layers[0].states[0].clip.length: expected a number"},
        {R"({"layers": [{"name": "B", "states": [{"name": "I", "clip": {"length": 1},
              "transitions": [{"to": "I", "conditions": [{"parameter": "X", "mode": "above"}]}]}]}]})",
         "conditions[0].mode: \"above\" is none of"},
        {R"({"layers": [{"name": "B", "states": [{"name": "I", "clip": {"length": 1, "rootMotion": [1, 2]}}]}]})",
         "clip.rootMotion: expected a list of 3 numbers"},
        {R"({"layers": [{"name": "B", "states": [{"name": "I", "clip": {"length": 1},
              "events": [{"time": 0.5, "function": "F", "int": 1, "string": "x"}]}]}]})",
         "events[0]: an event takes at most one of"},
        {R"({"layers": [{"name": "B", "states": [{"name": "I", "blend": {"type": "1d", "parameter": "S",
              "children": [{"clip": {"length": 1}, "position": [0, 1]}]}}]}]})",
         "a 1d blend child takes \"threshold\", not \"position\""},
        {R"([1, 2])", "controller: expected an object"},
        {R"({"layers": [ )", "not valid JSON"},
    };
    for (const Case& k : cases) {
        try {
            ParseAnimGraphText(k.json);
            ADD_FAILURE() << "accepted: " << k.json;
        } catch (const AnimGraphError& e) {
            EXPECT_NE(std::string(e.what()).find(k.message), std::string::npos) << e.what();
        }
    }
}

TEST(AnimGraphJson, FileErrorsNameTheFile) {
    const auto dir = svtest::MakeTempFolder("sv-anim");
    const auto good = dir / "rifle.json";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is loaded.
    std::ofstream(good) << kRifleJson;
    EXPECT_EQ(LoadAnimGraph(good)->name(), "Rifle");

    const auto bad = dir / "broken.json";
    // This text parses without complaint; the fault is the destination "Gone", which comes to
    // light in validation. So the test shows that the file name is added to validation errors too.
    std::ofstream(bad) << R"({"name": "Broken", "layers": [{"name": "B", "states": [
        {"name": "I", "clip": {"length": 1}, "transitions": [{"to": "Gone", "exitTime": 1}]}]}]})";
    try {
        LoadAnimGraph(bad);
        ADD_FAILURE() << "accepted";
    } catch (const AnimGraphError& e) {
        const std::string msg = e.what();
        EXPECT_NE(msg.find("broken.json"), std::string::npos) << msg;
        EXPECT_NE(msg.find("unknown state \"Gone\""), std::string::npos) << msg;
    }
    // A file that cannot be opened gives the same exception type as bad content, so a caller needs
    // one handler.
    EXPECT_THROW(LoadAnimGraph(dir / "missing.json"), AnimGraphError);
    std::filesystem::remove_all(dir);
}

TEST(BlendWeights, OneDimensionSharesBetweenNeighbours) {
    // The gaps are uneven on purpose, so a weight has to be measured against the gap it lies in:
    // value 2 is halfway from 1 to 3 and gives (2 - 1) / (3 - 1) = 0.5 to each neighbour. Values
    // beyond either end give the end clip full weight, and NaN falls back to the first clip.
    const float thresholds[] = {0, 1, 3};
    struct Case {
        float value;
        float expect[3];
    };
    const Case cases[] = {
        {-5, {1, 0, 0}},      {0, {1, 0, 0}}, {0.25f, {0.75f, 0.25f, 0}}, {1, {0, 1, 0}},
        {2, {0, 0.5f, 0.5f}}, {9, {0, 0, 1}}, {NAN, {1, 0, 0}},
    };
    for (const Case& k : cases) {
        float w[3];
        blend::Weights1D(thresholds, k.value, w);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(w[i], k.expect[i], 1e-6) << "value " << k.value << " clip " << i;
    }
}

TEST(BlendWeights, TwoDimensionsHitClipsExactlyAndAddUpToOne) {
    // A locomotion square: idle in the middle, walk forward / back / left / right.
    const Vector2 pos[] = {{0, 0}, {0, 1}, {0, -1}, {-1, 0}, {1, 0}};
    float w[5];
    for (int c = 0; c < 5; ++c) {
        // Standing exactly on a clip's position must give that clip everything and the others
        // nothing.
        blend::Weights2D(pos, pos[c], w);
        for (int i = 0; i < 5; ++i) EXPECT_NEAR(w[i], i == c ? 1.0f : 0.0f, 1e-6) << c << " " << i;
    }
    // The point (5, 5) lies well outside the square, so the weights must stay non-negative and add
    // up to one there as well.
    const Vector2 samples[] = {{0.3f, 0.4f}, {-0.7f, 0.1f}, {5, 5}, {0, 0.5f}};
    for (Vector2 p : samples) {
        blend::Weights2D(pos, p, w);
        float sum = 0;
        for (float v : w) {
            EXPECT_GE(v, 0.0f);
            sum += v;
        }
        EXPECT_NEAR(sum, 1.0f, 1e-5);
    }
    // Halfway between idle and walk forward each gets half; as the sum is one, nothing is left
    // over for the three other directions.
    blend::Weights2D(pos, Vector2(0, 0.5f), w);
    EXPECT_NEAR(w[0], 0.5f, 1e-5);
    EXPECT_NEAR(w[1], 0.5f, 1e-5);
}

}  // namespace
