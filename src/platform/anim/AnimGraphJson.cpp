/*
 * Turns a controller's JSON into an AnimGraph and stops at the first problem by throwing
 * AnimGraphError. The parsers nest as the data does: controller, then parameters and layers, then
 * states, then clips, blends, events and transitions. Each parser first checks the keys of its
 * object, then reads the fields through small typed helpers. A path such as "layers[0].states[2]"
 * grows on the way down, so an error can say where it arose. State and parameter names are copied
 * as text without being looked up here; LoadAnimGraph passes the finished graph on to be compiled.
 */
#include "platform/anim/AnimGraphJson.hpp"

#include <fstream>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <sstream>

namespace sv {

namespace {

using json = nlohmann::json;

// Being noreturn, it lets ParseMode end without a return value and lets callers use a pointer
// right after testing it for null.
[[noreturn]] void Fail(const std::string& at, const std::string& what) {
    throw AnimGraphError(at + ": " + what);
}

// Must run before the fields of an object are read. Field finds nothing in a value that is not an
// object, so without this check a list or a number would be reported as having missing keys, or
// pass as all defaults.
void OnlyKeys(const json& j, const std::string& at, std::initializer_list<const char*> keys) {
    if (!j.is_object()) Fail(at, "expected an object");
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (const char* k : keys) known = known || it.key() == k;
        if (!known) Fail(at, "unknown key \"" + it.key() + "\"");
    }
}

// Returns nullptr only when the key is absent. A key written with the value null gives a real
// pointer, so the type checks of the callers reject it instead of falling back to a default. The
// pointer refers into j and lasts no longer than j does.
const json* Field(const json& j, const char* key) {
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}

// The required flag concerns only whether the key is there; an empty string is accepted even for a
// required key.
std::string Text(const json& j, const char* key, const std::string& at, bool required,
                 std::string fallback = "") {
    const json* v = Field(j, key);
    if (!v) {
        if (required) Fail(at, std::string("missing \"") + key + "\"");
        return fallback;
    }
    if (!v->is_string()) Fail(at + "." + key, "expected text");
    return v->get<std::string>();
}

// Whole numbers are accepted as well as decimals. Ranges are not checked, so a negative value is
// passed on as it is.
float Number(const json& j, const char* key, const std::string& at, float fallback, bool required = false) {
    const json* v = Field(j, key);
    if (!v) {
        if (required) Fail(at, std::string("missing \"") + key + "\"");
        return fallback;
    }
    if (!v->is_number()) Fail(at + "." + key, "expected a number");
    return v->get<float>();
}

// Only the JSON words true and false count; 0 and 1 are errors.
bool Flag(const json& j, const char* key, const std::string& at, bool fallback) {
    const json* v = Field(j, key);
    if (!v) return fallback;
    if (!v->is_boolean()) Fail(at + "." + key, "expected true or false");
    return v->get<bool>();
}

// Gives callers a list they can loop over without a null test. The empty list is static because a
// reference is returned, and a local one would be gone by the time the caller used it.
const json& Array(const json& j, const char* key, const std::string& at, bool required) {
    static const json empty = json::array();
    const json* v = Field(j, key);
    if (!v) {
        if (required) Fail(at, std::string("missing \"") + key + "\"");
        return empty;
    }
    if (!v->is_array()) Fail(at + "." + key, "expected a list");
    return *v;
}

// The length must match exactly: two or four numbers for a three-number vector are an error, so
// callers can index the result up to count without checking.
std::vector<float> Numbers(const json& v, const std::string& at, size_t count) {
    if (!v.is_array() || v.size() != count)
        Fail(at, "expected a list of " + std::to_string(count) + " numbers");
    std::vector<float> out;
    for (auto& e : v) {
        if (!e.is_number()) Fail(at, "expected a list of " + std::to_string(count) + " numbers");
        out.push_back(e.get<float>());
    }
    return out;
}

// Builds the path of a list entry: "layers[0]", "states" and 2 give "layers[0].states[2]".
std::string Index(const std::string& at, const char* key, size_t i) {
    return at + "." + key + "[" + std::to_string(i) + "]";
}

// The type is read before the default because it decides which JSON value the default may be.
AnimatorParameter ParseParameter(const json& j, const std::string& at) {
    OnlyKeys(j, at, {"name", "type", "default"});
    AnimatorParameter p;
    p.name = Text(j, "name", at, true);
    const std::string type = Text(j, "type", at, true);
    const json* def = Field(j, "default");
    if (type == "float") {
        p.type = AnimatorParameterType::Float;
        p.defaultFloat = Number(j, "default", at, 0);
    } else if (type == "int") {
        p.type = AnimatorParameterType::Int;
        // The JSON library keeps 3.0 as a floating-point number, so it is refused here while 3 is
        // accepted.
        if (def && !def->is_number_integer()) Fail(at + ".default", "expected a whole number");
        p.defaultInt = def ? def->get<int>() : 0;
    } else if (type == "bool") {
        p.type = AnimatorParameterType::Bool;
        p.defaultBool = Flag(j, "default", at, false);
    } else if (type == "trigger") {
        p.type = AnimatorParameterType::Trigger;
        // Rejected rather than ignored, so that nobody expects a trigger to start out set.
        if (def) Fail(at + ".default", "a trigger has no default");
    } else {
        Fail(at + ".type", "\"" + type + "\" is none of float, int, bool, trigger");
    }
    return p;
}

// Only the length is compulsory, so the fallback of 1 passed for it is never used. Without the
// other keys the clip has an empty name, loops and carries no root motion.
AnimationClip ParseClip(const json& j, const std::string& at) {
    OnlyKeys(j, at, {"name", "length", "loop", "rootMotion", "rootYaw"});
    AnimationClip c;
    c.name = Text(j, "name", at, false);
    c.length = Number(j, "length", at, 1, true);
    c.loop = Flag(j, "loop", at, true);
    if (const json* rm = Field(j, "rootMotion")) {
        auto v = Numbers(*rm, at + ".rootMotion", 3);
        c.rootMotion = Vector3(v[0], v[1], v[2]);
    }
    c.rootYaw = Number(j, "rootYaw", at, 0);
    return c;
}

// OnlyKeys lets through the keys of both blend types, since the type is not known yet. Each branch
// below then refuses the keys that belong to the other type, so a mixed-up blend is reported
// instead of half ignored.
BlendTree ParseBlend(const json& j, const std::string& at) {
    OnlyKeys(j, at, {"type", "parameter", "parameters", "children"});
    BlendTree t;
    const std::string type = Text(j, "type", at, true);
    if (type == "1d") {
        t.type = BlendTreeType::Simple1D;
        t.parameterX = Text(j, "parameter", at, true);
        if (Field(j, "parameters")) Fail(at, "a 1d blend takes \"parameter\", not \"parameters\"");
    } else if (type == "2d") {
        t.type = BlendTreeType::Cartesian2D;
        const json* ps = Field(j, "parameters");
        // The order of the tests matters: presence, then list, then size, and only then the two
        // elements, so that no element is touched before it is known to exist.
        if (!ps || !ps->is_array() || ps->size() != 2 || !(*ps)[0].is_string() || !(*ps)[1].is_string())
            Fail(at + ".parameters", "a 2d blend needs two parameter names");
        t.parameterX = (*ps)[0].get<std::string>();
        t.parameterY = (*ps)[1].get<std::string>();
        if (Field(j, "parameter")) Fail(at, "a 2d blend takes \"parameters\", not \"parameter\"");
    } else {
        Fail(at + ".type", "\"" + type + "\" is neither 1d nor 2d");
    }
    const json& children = Array(j, "children", at, true);
    for (size_t i = 0; i < children.size(); ++i) {
        const std::string cat = Index(at, "children", i);
        const json& c = children[i];
        OnlyKeys(c, cat, {"clip", "threshold", "position", "timeScale"});
        BlendTreeChild child;
        const json* clip = Field(c, "clip");
        if (!clip) Fail(cat, "missing \"clip\"");
        child.clip = ParseClip(*clip, cat + ".clip");
        child.timeScale = Number(c, "timeScale", cat, 1);
        if (t.type == BlendTreeType::Simple1D) {
            if (Field(c, "position")) Fail(cat, "a 1d blend child takes \"threshold\", not \"position\"");
            // Required although the struct has a default: children that silently shared threshold
            // 0 could not be told apart by the blend parameter.
            child.threshold = Number(c, "threshold", cat, 0, true);
        } else {
            if (Field(c, "threshold")) Fail(cat, "a 2d blend child takes \"position\", not \"threshold\"");
            const json* pos = Field(c, "position");
            if (!pos) Fail(cat, "missing \"position\"");
            auto v = Numbers(*pos, cat + ".position", 2);
            child.position = Vector2(v[0], v[1]);
        }
        t.children.push_back(std::move(child));
    }
    return t;
}

// Compares with ConditionModeName, so the spelling of a mode is kept in one place. A new mode must
// also be added to this list, or it cannot be read from JSON, and to the message below.
AnimatorConditionMode ParseMode(const std::string& mode, const std::string& at) {
    using M = AnimatorConditionMode;
    for (M m : {M::If, M::IfNot, M::Greater, M::Less, M::Equals, M::NotEqual})
        if (mode == ConditionModeName(m)) return m;
    Fail(at, "\"" + mode + "\" is none of if, ifNot, greater, less, equals, notEqual");
}

AnimatorTransition ParseTransition(const json& j, const std::string& at) {
    OnlyKeys(j, at, {"to", "conditions", "exitTime", "duration", "offset", "canTransitionToSelf"});
    AnimatorTransition t;
    t.destination = Text(j, "to", at, true);
    // The presence of the key is what counts, not its value: "exitTime": 0 still turns exit time
    // on, while leaving the key out keeps it off and the 1 below is just a filler.
    t.hasExitTime = Field(j, "exitTime") != nullptr;
    t.exitTime = Number(j, "exitTime", at, 1);
    t.duration = Number(j, "duration", at, 0);
    t.offset = Number(j, "offset", at, 0);
    t.canTransitionToSelf = Flag(j, "canTransitionToSelf", at, false);
    const json& conds = Array(j, "conditions", at, false);
    for (size_t i = 0; i < conds.size(); ++i) {
        const std::string cat = Index(at, "conditions", i);
        OnlyKeys(conds[i], cat, {"parameter", "mode", "threshold"});
        AnimatorCondition c;
        c.parameter = Text(conds[i], "parameter", cat, true);
        c.mode = ParseMode(Text(conds[i], "mode", cat, true), cat + ".mode");
        // Read for every mode. When left out it is 0, so "greater" without a threshold means above
        // zero.
        c.threshold = Number(conds[i], "threshold", cat, 0);
        t.conditions.push_back(std::move(c));
    }
    return t;
}

// The key picks the type of the argument, not the look of the number: "float": 2 is stored as a
// float, while "int": 2.0 is an error.
AnimationEventData ParseEvent(const json& j, const std::string& at) {
    OnlyKeys(j, at, {"time", "function", "int", "float", "string"});
    AnimationEventData e;
    e.time = Number(j, "time", at, 0, true);
    e.function = Text(j, "function", at, true);
    // Each branch below would overwrite the argument of the one before, so they are counted and
    // more than one is refused at the end. With none, the argument stays as NamedArg constructs
    // it.
    int args = 0;
    if (const json* v = Field(j, "int")) {
        if (!v->is_number_integer()) Fail(at + ".int", "expected a whole number");
        e.arg = v->get<int>();
        ++args;
    }
    if (const json* v = Field(j, "float")) {
        if (!v->is_number()) Fail(at + ".float", "expected a number");
        e.arg = v->get<float>();
        ++args;
    }
    if (const json* v = Field(j, "string")) {
        if (!v->is_string()) Fail(at + ".string", "expected text");
        e.arg = v->get<std::string>();
        ++args;
    }
    if (args > 1) Fail(at, "an event takes at most one of \"int\", \"float\", \"string\"");
    return e;
}

// A state needs exactly one motion. Both wrong cases are refused before the motion is parsed, so
// the choice further down can rely on one pointer being set and the other null.
AnimatorState ParseState(const json& j, const std::string& at) {
    OnlyKeys(j, at, {"name", "tag", "clip", "blend", "speed", "speedParameter", "events", "transitions"});
    AnimatorState s;
    s.name = Text(j, "name", at, true);
    s.tag = Text(j, "tag", at, false);
    const json* clip = Field(j, "clip");
    const json* blend = Field(j, "blend");
    if (clip && blend) Fail(at, "a state plays either a \"clip\" or a \"blend\", not both");
    if (!clip && !blend) Fail(at, "a state needs a \"clip\" or a \"blend\"");
    if (clip)
        s.motion = ParseClip(*clip, at + ".clip");
    else
        s.motion = ParseBlend(*blend, at + ".blend");
    s.speed = Number(j, "speed", at, 1);
    s.speedParameter = Text(j, "speedParameter", at, false);
    const json& events = Array(j, "events", at, false);
    for (size_t i = 0; i < events.size(); ++i)
        s.events.push_back(ParseEvent(events[i], Index(at, "events", i)));
    const json& trans = Array(j, "transitions", at, false);
    for (size_t i = 0; i < trans.size(); ++i)
        s.transitions.push_back(ParseTransition(trans[i], Index(at, "transitions", i)));
    return s;
}

// States keep their order in the file. That order matters when defaultState is left empty, since
// the first state is then the default.
AnimatorLayer ParseLayer(const json& j, const std::string& at) {
    OnlyKeys(j, at, {"name", "weight", "ikPass", "defaultState", "states", "anyState"});
    AnimatorLayer l;
    l.name = Text(j, "name", at, true);
    l.weight = Number(j, "weight", at, 1);
    l.ikPass = Flag(j, "ikPass", at, false);
    l.defaultState = Text(j, "defaultState", at, false);
    const json& states = Array(j, "states", at, true);
    for (size_t i = 0; i < states.size(); ++i)
        l.states.push_back(ParseState(states[i], Index(at, "states", i)));
    const json& any = Array(j, "anyState", at, false);
    for (size_t i = 0; i < any.size(); ++i)
        l.anyStateTransitions.push_back(ParseTransition(any[i], Index(at, "anyState", i)));
    return l;
}

}  // namespace

// The fixed word "controller" serves as the path until the name has been read. After that the name
// stands for the top level, as in "Rifle: missing "layers"", while entries start their path at
// "parameters[0]" or "layers[0]" without it.
AnimGraph ParseAnimGraph(const nlohmann::json& j) {
    OnlyKeys(j, "controller", {"name", "parameters", "layers"});
    AnimGraph c;
    c.name = Text(j, "name", "controller", false);
    const std::string at = c.name.empty() ? std::string("controller") : c.name;
    const json& params = Array(j, "parameters", at, false);
    for (size_t i = 0; i < params.size(); ++i)
        c.parameters.push_back(ParseParameter(params[i], "parameters[" + std::to_string(i) + "]"));
    const json& layers = Array(j, "layers", at, true);
    for (size_t i = 0; i < layers.size(); ++i)
        c.layers.push_back(ParseLayer(layers[i], "layers[" + std::to_string(i) + "]"));
    return c;
}

AnimGraph ParseAnimGraphText(std::string_view jsonText) {
    json j;
    // The library's own exception is translated, so callers need to catch only AnimGraphError for
    // malformed text.
    try {
        j = json::parse(jsonText);
    } catch (const json::parse_error& e) {
        throw AnimGraphError(std::string("not valid JSON: ") + e.what());
    }
    return ParseAnimGraph(j);
}

// The failure to open is thrown outside the try block, as its message already holds the path and
// would otherwise get it twice.
std::shared_ptr<const CompiledAnimGraph> LoadAnimGraph(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw AnimGraphError(file.string() + ": cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    // Parsing and compiling share one try block, so an AnimGraphError from either gets the path in
    // front, for example "rifle.json: layers[0].states[1]: missing "name"".
    try {
        return CompiledAnimGraph::Create(ParseAnimGraphText(text.str()));
    } catch (const AnimGraphError& e) {
        throw AnimGraphError(file.string() + ": " + e.what());
    }
}

}  // namespace sv
