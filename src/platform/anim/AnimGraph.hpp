#pragma once
// Animation controllers as data: parameters, layers of states, transitions, blend trees and
// events. Built in code or read from JSON (AnimGraphJson.hpp), then compiled once into
// a CompiledAnimGraph that any number of animators share.
//
// Times: clip lengths, transition durations and speeds are in seconds of animation time;
// exit times, offsets and event times are normalised (0 = start of a pass, 1 = its end).
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/Object.hpp"
#include "platform/math/Math.hpp"

namespace sv {

// Any problem with a controller's data; the message names the controller and the entry.
class AnimGraphError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;

    static AnimatorParameter Float(std::string n, float v = 0) {
        return {std::move(n), AnimatorParameterType::Float, v, 0, false};
    }
    static AnimatorParameter Int(std::string n, int v = 0) {
        return {std::move(n), AnimatorParameterType::Int, 0, v, false};
    }
    static AnimatorParameter Bool(std::string n, bool v = false) {
        return {std::move(n), AnimatorParameterType::Bool, 0, 0, v};
    }
    static AnimatorParameter Trigger(std::string n) { return {std::move(n), AnimatorParameterType::Trigger}; }
};

// If / IfNot test bools and triggers; Greater / Less floats and ints; Equals / NotEqual ints.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
};

struct AnimatorTransition {
    std::string destination;
    std::vector<AnimatorCondition> conditions;  // all must hold; triggers among them are used up
    bool hasExitTime = false;
    // Below 1 on a looping state: open from this point of every pass. Otherwise: once the
    // state's normalised time has reached it.
    float exitTime = 1;
    float duration = 0;                // cross-fade seconds; 0 switches at once
    float offset = 0;                  // normalised time at which the destination starts
    bool canTransitionToSelf = false;  // any-state transitions only
};

// One clip: its length and the root motion one pass carries (local space, yaw in degrees).
struct AnimationClip {
    std::string name;
    float length = 1;
    bool loop = true;
    Vector3 rootMotion{0};
    float rootYaw = 0;
};

enum class BlendTreeType { Simple1D, Cartesian2D };

struct BlendTreeChild {
    AnimationClip clip;
    float threshold = 0;  // 1D
    Vector2 position{0};  // 2D
    float timeScale = 1;  // plays this child faster (>1) or slower
};

// Blends clips by one float parameter (1D) or two (2D, x and y). The blend loops when all of
// its clips loop; its pass length is the weighted length of its clips.
struct BlendTree {
    BlendTreeType type = BlendTreeType::Simple1D;
    std::string parameterX;
    std::string parameterY;  // 2D only
    std::vector<BlendTreeChild> children;
};

using Motion = std::variant<AnimationClip, BlendTree>;

// Calls the named operation on the animated object's components when the state passes time.
struct AnimationEventData {
    float time = 0;  // normalised, 0..1
    std::string function;
    NamedArg arg;
};

struct AnimatorState {
    std::string name;
    std::string tag;
    Motion motion = AnimationClip{};
    float speed = 1;
    std::string speedParameter;  // optional float parameter that multiplies speed
    std::vector<AnimationEventData> events;
    std::vector<AnimatorTransition> transitions;
};

struct AnimatorLayer {
    std::string name;
    float weight = 1;
    bool ikPass = false;       // components hear OnAnimatorIK for this layer
    std::string defaultState;  // empty: the first state
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyStateTransitions;
};

struct AnimGraph {
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;
};

const char* ParameterTypeName(AnimatorParameterType type);
const char* ConditionModeName(AnimatorConditionMode mode);

}  // namespace sv
