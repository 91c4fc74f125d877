#pragma once
// The animator: plays a shared controller on one object. Parameters drive transitions; each
// frame (step 7) the animator advances its layers, fires the events that were passed, hands
// the base layer's root motion to the object and runs the inverse-kinematics pass. The pose
// itself is left to the drawer: what the animator keeps is plain state (current states and
// times, root-motion delta, IK goals) that tests and the window read.
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/CompiledAnimGraph.hpp"
#include "platform/core/Object.hpp"
#include "platform/math/Math.hpp"

namespace sv {

class Animator;

// A component on the animated object that takes over root motion: when one is present and
// enabled, the animator does not move the object itself but calls this after each update.
class AnimatorMoveListener {
  public:
    virtual ~AnimatorMoveListener() = default;
    virtual void OnAnimatorMove(Animator& animator) = 0;
};

// A component on the animated object that sets IK goals, once per IK-pass layer per frame.
class AnimatorIKListener {
  public:
    virtual ~AnimatorIKListener() = default;
    virtual void OnAnimatorIK(Animator& animator, int layerIndex) = 0;
};

enum class IkGoal { LeftFoot, RightFoot, LeftHand, RightHand };
inline constexpr int kAvatarIKGoalCount = 4;

enum class Bone {
    Hips,
    Spine,
    Chest,
    Neck,
    Head,
    LeftShoulder,
    LeftUpperArm,
    LeftLowerArm,
    LeftHand,
    RightShoulder,
    RightUpperArm,
    RightLowerArm,
    RightHand,
    LeftUpperLeg,
    LeftLowerLeg,
    LeftFoot,
    RightUpperLeg,
    RightLowerLeg,
    RightFoot,
    Count
};

struct IKGoalState {
    Vector3 position{0};
    Quaternion rotation{1, 0, 0, 0};
    float positionWeight = 0;
    float rotationWeight = 0;
};

struct LookAtState {
    Vector3 position{0};
    float weight = 0;
    float bodyWeight = 0;
    float headWeight = 1;
    float eyesWeight = 0;
    float clampWeight = 0.5f;
};

// The goals set during the last IK pass, for the pose step.
struct IKPose {
    IKGoalState goals[kAvatarIKGoalCount];
    LookAtState lookAt;
};

// One layer's current (or next) state. Names point into the controller and stay valid while
// the animator keeps that controller.
struct AnimStateView {
    bool valid = false;
    int layer = -1;
    int stateIndex = -1;
    std::string_view name;
    std::string_view fullPath;
    std::string_view tag;
    // Whole part: passes completed; fraction: position in the current pass. A state that does
    // not loop keeps counting past 1 while it holds its last pose.
    float normalizedTime = 0;
    float length = 0;  // seconds of one pass at speed 1
    float speed = 1;   // state speed times its speed parameter
    bool loop = false;

    bool IsName(std::string_view n) const { return valid && (n == name || n == fullPath); }
    bool IsTag(std::string_view t) const { return valid && t == tag; }
};

enum class AnimatorUpdateMode { Normal, UnscaledTime };

class Animator : public Component {
  public:
    Animator() = default;
    explicit Animator(std::shared_ptr<const CompiledAnimGraph> controller);

    // ---- settings
    float speed = 1;              // playback speed of every layer
    bool applyRootMotion = true;  // move the object by the base layer's root motion
    bool fireEvents = true;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    // Hiding the object resets states and parameters unless this is set; switching the
    // component off and on keeps them either way.
    bool keepStateOnDisable = false;

    // ---- controller
    void SetController(std::shared_ptr<const CompiledAnimGraph> controller);
    const std::shared_ptr<const CompiledAnimGraph>& controller() const { return controller_; }
    bool hasController() const { return static_cast<bool>(controller_); }
    // Back to the default states, parameters at their defaults.
    void Rebind();

    // ---- parameters (an unknown name or a wrong type is logged once and ignored; reads give 0)
    void Set(std::string_view name, float value);
    // A double literal would otherwise be ambiguous between the float, int and bool setters.
    void Set(std::string_view name, double value) { Set(name, static_cast<float>(value)); }
    // Eases toward value with a critically damped spring of dampTime seconds.
    void Set(std::string_view name, float value, float dampTime, float deltaTime);
    float GetFloat(std::string_view name) const;
    void Set(std::string_view name, int value);
    int GetInt(std::string_view name) const;
    void Set(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    // Stays set until a transition uses it up or it is reset.
    void Trigger(std::string_view name);
    void ClearTrigger(std::string_view name);
    bool HasParameter(std::string_view name) const;
    int parameterCount() const { return static_cast<int>(values_.size()); }

    // ---- states. layer -1: the first layer holding the state. normalizedTime NaN: start a
    // new state at 0, leave the current one where it is.
    static constexpr float kKeepTime = std::numeric_limits<float>::quiet_NaN();
    void Play(std::string_view state, int layer = -1, float normalizedTime = kKeepTime);
    // Blends into the state over the given seconds of animation time.
    void BlendTo(std::string_view state, float seconds, int layer = -1, float normalizedTime = kKeepTime);
    AnimStateView CurrentState(int layer) const;
    AnimStateView GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    // Share of the next state in the running cross-fade (0 when none).
    float TransitionProgress(int layer) const;
    bool HasState(int layer, std::string_view state) const;

    int layerCount() const { return static_cast<int>(layers_.size()); }
    std::string_view GetLayerName(int layer) const;
    int GetLayerIndex(std::string_view name) const;
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);

    // ---- root motion of the last update (world space)
    const Vector3& deltaPosition() const { return deltaPosition_; }
    const Quaternion& deltaRotation() const { return deltaRotation_; }
    const Vector3& velocity() const { return velocity_; }

    // ---- inverse kinematics: goals are cleared at the start of each IK pass, so listeners set
    // them every frame; the pose step reads ikPose().
    void SetIkTarget(IkGoal goal, const Vector3& position);
    void SetIkTurn(IkGoal goal, const Quaternion& rotation);
    void SetIkWeight(IkGoal goal, float weight);
    void SetIkTurnWeight(IkGoal goal, float weight);
    Vector3 GetIKPosition(IkGoal goal) const { return ik_.goals[static_cast<int>(goal)].position; }
    Quaternion GetIKRotation(IkGoal goal) const { return ik_.goals[static_cast<int>(goal)].rotation; }
    float GetIKPositionWeight(IkGoal goal) const {
        return ik_.goals[static_cast<int>(goal)].positionWeight;
    }
    float GetIKRotationWeight(IkGoal goal) const {
        return ik_.goals[static_cast<int>(goal)].rotationWeight;
    }
    void SetLookTarget(const Vector3& position);
    void SetLookWeight(float weight, float bodyWeight = 0, float headWeight = 1, float eyesWeight = 0,
                         float clampWeight = 0.5f);
    const IKPose& ikPose() const { return ik_; }

    // ---- rig: bones are transforms of the model, set by the content that builds it.
    void SetBoneTransform(Bone bone, Transform* t);
    Transform* BoneTransform(Bone bone) const;

    // One update by dt seconds (the animator system calls this; tests may too).
    void Update(float dt);

    void OnCreate() override;
    void OnDisabled() override;

  private:
    struct Value {
        float f = 0;
        int i = 0;
        bool b = false;
        float velocity = 0;  // damped floats
    };
    struct LayerRun {
        int state = -1;
        float time = 0;
        int next = -1;
        float nextTime = 0;
        float elapsed = 0;
        float duration = 0;
        float weight = 1;
    };
    struct MotionSample {
        float length = 1;
        Vector3 root{0};
        float yaw = 0;
    };
    struct PendingEvent {
        const AnimationEventData* event;
    };
    using RC = CompiledAnimGraph;

    int Param(std::string_view name, AnimatorParameterType type, bool forWrite) const;
    void Warn(std::string_view key, const std::string& message) const;
    int ResolveLayer(std::string_view state, int layer, int* stateIndex) const;
    AnimStateView Info(int layer, int state, float time) const;
    MotionSample Sample(const RC::State& s) const;
    float StateSpeed(const RC::State& s) const;
    float Advance(const RC::State& s, float time, float dt, bool fire, float motionWeight, bool root);
    void CollectEvents(const RC::State& s, float from, float to);
    bool ConditionsHold(const RC::Transition& t) const;
    bool ExitReached(const RC::Transition& t, const RC::State& s, float from, float to) const;
    void StartTransition(LayerRun& run, const RC::Transition& t);
    void UpdateLayer(int index, float dt);
    void DispatchEvents();
    void ApplyRootMotion(float dt);
    void RunIKPass();

    std::shared_ptr<const CompiledAnimGraph> controller_;
    std::vector<Value> values_;
    std::vector<LayerRun> layers_;
    std::vector<PendingEvent> pending_;
    mutable std::vector<float> weights_;  // blend scratch
    mutable std::vector<std::string> warned_;
    Vector3 rootLocal_{0};
    float rootYaw_ = 0;
    Vector3 deltaPosition_{0};
    Quaternion deltaRotation_{1, 0, 0, 0};
    Vector3 velocity_{0};
    IKPose ik_;
    Ref<Transform> bones_[static_cast<int>(Bone::Count)];
};

}  // namespace sv
