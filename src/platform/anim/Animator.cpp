/*
 * Plays a compiled controller on one object. It keeps a value for each parameter and, for each
 * layer, the current state with its time and, during a cross-fade, the destination with its own
 * time. Setters, Play and BlendTo change this data, and Update carries it forward: it advances the
 * layers while gathering events and root motion, then calls the events, then applies the motion,
 * then runs the IK listeners. That order matters, because the later steps run game code that may
 * swap the controller or destroy the animator, so Update checks for both between steps. Unknown
 * names and wrong types are logged once and ignored, not thrown.
 */
#include "platform/anim/Animator.hpp"

#include <algorithm>
#include <cmath>

#include "platform/anim/AnimatorSystem.hpp"
#include "platform/anim/BlendWeights.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"

namespace sv {

namespace {
// A frame that spans more passes than this (a tiny clip, a huge frame) fires each event at
// most this often; the rest of the passes are skipped rather than flooding the game.
constexpr int kMaxPassesPerFrame = 8;
}  // namespace

// Nothing reached from here touches the object or the world, so a controller can be given before
// the component is attached.
Animator::Animator(std::shared_ptr<const CompiledAnimGraph> controller) {
    SetController(std::move(controller));
}

void Animator::OnCreate() {
    object().world().engine().System<AnimatorSystem>().Add(*this);
}

// Hiding the object puts parameters and layers back to their defaults, unless keepStateOnDisable
// is set. Switching off the component alone leaves them as they were.
void Animator::OnDisabled() {
    // Still enabled here means the object was hidden, not the component switched off.
    if (enabled() && !keepStateOnDisable) Rebind();
}

// The record of past warnings is cleared because it concerned the old controller; the same name
// missing from the new one is worth reporting again. A null controller is allowed and leaves the
// animator idle.
void Animator::SetController(std::shared_ptr<const CompiledAnimGraph> controller) {
    controller_ = std::move(controller);
    warned_.clear();
    Rebind();
}

// Back to the start of the controller: events still waiting are dropped, and root motion and IK
// goals are cleared. The bone assignments and the record of warnings are kept.
void Animator::Rebind() {
    pending_.clear();
    rootLocal_ = Vector3(0);
    rootYaw_ = 0;
    deltaPosition_ = velocity_ = Vector3(0);
    deltaRotation_ = math::kIdentity;
    ik_ = IKPose{};
    if (!controller_) {
        values_.clear();
        layers_.clear();
        return;
    }
    const auto& params = controller_->parameters();
    // Values lie in the same order as the controller's parameters, so an index from ParameterIndex
    // can be used on both.
    values_.assign(params.size(), Value{});
    for (size_t i = 0; i < params.size(); ++i) {
        values_[i].f = params[i].defaultFloat;
        values_[i].i = params[i].defaultInt;
        // Triggers share the bool slot and start unset, whatever defaultBool says.
        values_[i].b = params[i].type == AnimatorParameterType::Bool && params[i].defaultBool;
    }
    const auto& layers = controller_->layers();
    layers_.assign(layers.size(), LayerRun{});
    for (size_t i = 0; i < layers.size(); ++i) {
        layers_[i].state = layers[i].defaultState;
        // The base layer starts at full weight even if its data says otherwise; SetLayerWeight
        // keeps to the same rule.
        layers_[i].weight = i == 0 ? 1.0f : layers[i].data->weight;
    }
}

// ---- diagnostics ----------------------------------------------------------------------

void Animator::Warn(std::string_view key, const std::string& message) const {
    // One log line per key until the controller is set again, since a bad name is often used every
    // frame. Keys carry a prefix such as "param:" or "type:", so different problems with one name
    // are each reported.
    for (auto& k : warned_)
        if (k == key) return;
    warned_.emplace_back(key);
    Log::Warning("Animator on \"" + object().name() + "\": " + message);
}

// ---- parameters -----------------------------------------------------------------------

int Animator::Param(std::string_view name, AnimatorParameterType type, bool forWrite) const {
    // The typed setters and getters come through here and treat -1 as "do nothing" or "return
    // zero". The type must match exactly: Set("Speed", 1) picks the int overload, so on a float
    // parameter it is refused with a warning, while 1.0f works.
    if (!controller_) {
        Warn("no controller", "no controller; parameter \"" + std::string(name) + "\" is ignored");
        return -1;
    }
    const int i = controller_->ParameterIndex(name);
    if (i < 0) {
        Warn(std::string("param:") + std::string(name), "no parameter \"" + std::string(name) + "\"");
        return -1;
    }
    const AnimatorParameterType actual = controller_->parameters()[i].type;
    // A trigger may be read as a bool, because both live in the same slot, but it can be written
    // only through Trigger and ClearTrigger.
    const bool readsBoolOfTrigger =
        !forWrite && type == AnimatorParameterType::Bool && actual == AnimatorParameterType::Trigger;
    if (actual != type && !readsBoolOfTrigger) {
        Warn(std::string("type:") + std::string(name), "parameter \"" + std::string(name) + "\" is " +
                                                           ParameterTypeName(actual) + ", not " +
                                                           ParameterTypeName(type));
        return -1;
    }
    return i;
}

void Animator::Set(std::string_view name, float value) {
    const int i = Param(name, AnimatorParameterType::Float, true);
    if (i >= 0) {
        values_[i].f = value;
        // Drops the speed left by an earlier damped Set, which would otherwise push the next
        // damped call off from this new value.
        values_[i].velocity = 0;
    }
}

// Moves the value one step towards the target and remembers its speed between calls, so it has to
// be called every frame until the target is reached. Without a damp time it jumps there. A
// negative deltaTime counts as zero.
void Animator::Set(std::string_view name, float value, float dampTime, float deltaTime) {
    const int i = Param(name, AnimatorParameterType::Float, true);
    if (i < 0) return;
    Value& v = values_[i];
    if (dampTime <= 0) {
        v.f = value;
        v.velocity = 0;
    } else {
        v.f = math::SpringTowards(v.f, value, v.velocity, dampTime, std::max(0.0f, deltaTime));
    }
}

float Animator::GetFloat(std::string_view name) const {
    const int i = Param(name, AnimatorParameterType::Float, false);
    return i >= 0 ? values_[i].f : 0.0f;
}

void Animator::Set(std::string_view name, int value) {
    const int i = Param(name, AnimatorParameterType::Int, true);
    if (i >= 0) values_[i].i = value;
}

int Animator::GetInt(std::string_view name) const {
    const int i = Param(name, AnimatorParameterType::Int, false);
    return i >= 0 ? values_[i].i : 0;
}

void Animator::Set(std::string_view name, bool value) {
    const int i = Param(name, AnimatorParameterType::Bool, true);
    if (i >= 0) values_[i].b = value;
}

bool Animator::GetBool(std::string_view name) const {
    const int i = Param(name, AnimatorParameterType::Bool, false);
    return i >= 0 && values_[i].b;
}

// Stays set across frames until a transition that tests it starts, or until ClearTrigger or
// Rebind. It is not dropped at the end of a frame in which nothing used it.
void Animator::Trigger(std::string_view name) {
    const int i = Param(name, AnimatorParameterType::Trigger, true);
    if (i >= 0) values_[i].b = true;
}

void Animator::ClearTrigger(std::string_view name) {
    const int i = Param(name, AnimatorParameterType::Trigger, true);
    if (i >= 0) values_[i].b = false;
}

// Unlike the getters this logs nothing and accepts a parameter of any type, so it suits optional
// parameters.
bool Animator::HasParameter(std::string_view name) const {
    return controller_ && controller_->ParameterIndex(name) >= 0;
}

// ---- states and layers ----------------------------------------------------------------

int Animator::ResolveLayer(std::string_view state, int layer, int* stateIndex) const {
    // Returns the layer on which the state was found and writes stateIndex only then; on -1 the
    // caller's value is untouched.
    if (!controller_) {
        Warn("no controller", "no controller; state \"" + std::string(state) + "\" cannot play");
        return -1;
    }
    if (layer >= layerCount()) {
        Warn("layer:" + std::to_string(layer), "no layer " + std::to_string(layer));
        return -1;
    }
    // A negative layer means search them all, and the lowest layer that has the state wins. With
    // three layers, -1 gives 0 to 2, while 1 gives 1 to 1.
    const int first = layer < 0 ? 0 : layer;
    const int last = layer < 0 ? layerCount() - 1 : layer;
    for (int l = first; l <= last; ++l) {
        const int s = controller_->StateIndex(l, state);
        if (s >= 0) {
            *stateIndex = s;
            return l;
        }
    }
    Warn(
        std::string("state:") + std::to_string(layer) + ":" + std::string(state),
        "no state \"" + std::string(state) + "\"" + (layer >= 0 ? " on layer " + std::to_string(layer) : ""));
    return -1;
}

// Switches at once. A NaN time stands for "none given": a state that is already current then plays
// on, whereas an explicit time, even 0, makes it jump there. Events before the new time do not
// fire, as only Advance collects them.
void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    int si = -1;
    const int li = ResolveLayer(state, layer, &si);
    if (li < 0) return;
    LayerRun& run = layers_[li];
    if (std::isnan(normalizedTime)) {
        if (run.state == si) {
            run.next = -1;  // the state keeps playing; a blend away from it is dropped
            return;
        }
        normalizedTime = 0;
    }
    run.state = si;
    run.time = normalizedTime;
    run.next = -1;
    run.elapsed = run.duration = 0;
}

// Starts a cross-fade and leaves the current state playing underneath until it ends. The test is
// written so that a NaN duration also ends up in Play.
void Animator::BlendTo(std::string_view state, float seconds, int layer, float normalizedTime) {
    if (!(seconds > 0)) {
        Play(state, layer, normalizedTime);
        return;
    }
    int si = -1;
    const int li = ResolveLayer(state, layer, &si);
    if (li < 0) return;
    LayerRun& run = layers_[li];
    if (std::isnan(normalizedTime)) {
        // Without a given time, asking again for the state that is already settled or already
        // being blended into changes nothing, so calling this every frame does not restart it.
        if (run.state == si && run.next < 0) return;
        if (run.next == si) return;  // already blending into it
        normalizedTime = 0;
    }
    // A blend that was still running loses its old destination here, and the new one fades in from
    // the current state with the elapsed time back at 0.
    run.next = si;
    run.nextTime = normalizedTime;
    run.elapsed = 0;
    run.duration = seconds;
}

// Bad indices give a view with its default contents. The time is not wrapped: 2.25 means a quarter
// into the third pass. The length of a blend state depends on the parameter values at the time of
// the call.
AnimStateView Animator::Info(int layer, int state, float time) const {
    AnimStateView info;
    if (!controller_ || layer < 0 || layer >= layerCount() || state < 0) return info;
    const RC::State& s = controller_->layers()[layer].states[state];
    info.valid = true;
    info.layer = layer;
    info.stateIndex = state;
    info.name = s.data->name;
    info.fullPath = s.fullPath;
    info.tag = s.data->tag;
    info.normalizedTime = time;
    info.length = Sample(s).length;
    info.speed = StateSpeed(s);
    info.loop = s.loop;
    return info;
}

// During a cross-fade this is still the state being left; it changes to the destination only when
// the blend ends.
AnimStateView Animator::CurrentState(int layer) const {
    if (layer < 0 || layer >= layerCount()) return {};
    return Info(layer, layers_[layer].state, layers_[layer].time);
}

AnimStateView Animator::GetNextAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= layerCount() || layers_[layer].next < 0) return {};
    return Info(layer, layers_[layer].next, layers_[layer].nextTime);
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < layerCount() && layers_[layer].next >= 0;
}

// 0 when no blend is running, so a caller that must tell this from a blend just begun needs
// IsInTransition.
float Animator::TransitionProgress(int layer) const {
    if (!IsInTransition(layer)) return 0;
    const LayerRun& run = layers_[layer];
    return run.duration > 0 ? math::Clamp01(run.elapsed / run.duration) : 1.0f;
}

bool Animator::HasState(int layer, std::string_view state) const {
    return controller_ && controller_->StateIndex(layer, state) >= 0;
}

// The view points into the controller's data, so it must not be kept beyond the life of that
// controller.
std::string_view Animator::GetLayerName(int layer) const {
    if (!controller_ || layer < 0 || layer >= layerCount()) return {};
    return controller_->layers()[layer].data->name;
}

int Animator::GetLayerIndex(std::string_view name) const {
    return controller_ ? controller_->LayerIndex(name) : -1;
}

float Animator::GetLayerWeight(int layer) const {
    return (layer >= 0 && layer < layerCount()) ? layers_[layer].weight : 0.0f;
}

void Animator::SetLayerWeight(int layer, float weight) {
    // The base layer always counts in full.
    if (layer > 0 && layer < layerCount()) layers_[layer].weight = math::Clamp01(weight);
}

// ---- IK and bones ---------------------------------------------------------------------

void Animator::SetIkTarget(IkGoal goal, const Vector3& position) {
    // Goals last only until the next IK pass, which clears them before calling the listeners. A
    // listener therefore has to set targets and weights afresh in each OnAnimatorIK.
    ik_.goals[static_cast<int>(goal)].position = position;
}
void Animator::SetIkTurn(IkGoal goal, const Quaternion& rotation) {
    ik_.goals[static_cast<int>(goal)].rotation = math::Normalize(rotation);
}
void Animator::SetIkWeight(IkGoal goal, float weight) {
    ik_.goals[static_cast<int>(goal)].positionWeight = math::Clamp01(weight);
}
void Animator::SetIkTurnWeight(IkGoal goal, float weight) {
    ik_.goals[static_cast<int>(goal)].rotationWeight = math::Clamp01(weight);
}
void Animator::SetLookTarget(const Vector3& position) {
    ik_.lookAt.position = position;
}
void Animator::SetLookWeight(float weight, float bodyWeight, float headWeight, float eyesWeight,
                               float clampWeight) {
    ik_.lookAt.weight = math::Clamp01(weight);
    ik_.lookAt.bodyWeight = math::Clamp01(bodyWeight);
    ik_.lookAt.headWeight = math::Clamp01(headWeight);
    ik_.lookAt.eyesWeight = math::Clamp01(eyesWeight);
    ik_.lookAt.clampWeight = math::Clamp01(clampWeight);
}

// Bone::Count is the number of bones and not a bone, so it and values outside the range are
// ignored here and give nullptr in BoneTransform.
void Animator::SetBoneTransform(Bone bone, Transform* t) {
    const int i = static_cast<int>(bone);
    if (i >= 0 && i < static_cast<int>(Bone::Count)) bones_[i] = t;
}

Transform* Animator::BoneTransform(Bone bone) const {
    const int i = static_cast<int>(bone);
    return (i >= 0 && i < static_cast<int>(Bone::Count)) ? bones_[i].get() : nullptr;
}

// ---- the update -----------------------------------------------------------------------

Animator::MotionSample Animator::Sample(const RC::State& s) const {
    // Gives the seconds one pass takes and the root motion it carries. A time scale shortens the
    // pass but not the distance: a clip of 1.2 s at 1.5 takes 0.8 s and still moves the full
    // rootMotion. The state's speed is left to Advance.
    if (!s.isBlend) {
        const RC::Child& c = s.children[0];
        return {c.clip->length / c.timeScale, c.clip->rootMotion, c.clip->rootYaw};
    }
    const size_t n = s.children.size();
    // A scratch buffer kept between calls to save an allocation; its contents mean nothing once
    // Sample returns.
    weights_.resize(n);
    if (s.blendType == BlendTreeType::Simple1D) {
        blend::Weights1D(s.thresholds, values_[s.blendX].f, weights_);
    } else {
        blend::Weights2D(s.positions, Vector2(values_[s.blendX].f, values_[s.blendY].f), weights_);
    }
    MotionSample m{0, Vector3(0), 0};
    for (size_t i = 0; i < n; ++i) {
        const float w = weights_[i];
        if (w <= 0) continue;
        const RC::Child& c = s.children[i];
        // Length is the weighted mean: a 1 s clip at 0.25 and a 2 s clip at 0.75 give a pass of
        // 1.75 s. Normalised time is shared by the children, so they stay in step.
        m.length += w * c.clip->length / c.timeScale;
        m.root += w * c.clip->rootMotion;
        m.yaw += w * c.clip->rootYaw;
    }
    // If no child has weight, or the sum is NaN, the first clip's length is used, because Advance
    // divides by the result.
    if (!(m.length > 0)) m.length = s.children[0].clip->length;
    return m;
}

// A negative speed plays the state backward. An infinite or NaN product counts as 0, which holds
// the state still and keeps its time finite.
float Animator::StateSpeed(const RC::State& s) const {
    float v = s.data->speed;
    if (s.speedParameter >= 0) v *= values_[s.speedParameter].f;
    return std::isfinite(v) ? v : 0.0f;
}

void Animator::CollectEvents(const RC::State& s, float from, float to) {
    if (s.events.empty() || from == to) return;
    const bool forward = to > from;
    // The start of the step is included and its end is not, so an event on the border of two
    // frames fires once: 0.5 is skipped by the step 0.2 to 0.5 and taken by 0.5 to 0.8. Playing
    // backward mirrors this.
    auto passed = [&](float t) { return forward ? (from <= t && t < to) : (to < t && t <= from); };
    if (!s.loop) {
        // A single pass ends at 1 (and, played backward, at 0): an event placed exactly there
        // fires on the frame that reaches it, even when the state is left on that frame.
        auto once = [&](float t) {
            // Takes the place of the usual test for an event at the end: with time 1, a step from
            // 0.9 to 1.0 fires it, and the next from 1.0 to 1.1 does not, because it no longer
            // starts below 1.
            if (forward && t >= 1) return from < 1 && to >= 1;
            if (!forward && t <= 0) return from > 0 && to <= 0;
            return passed(t);
        };
        if (forward) {
            for (const AnimationEventData* e : s.events)
                if (once(e->time)) pending_.push_back({e});
        } else {
            // Walks the list from the back, so a state played backward fires its events in the
            // reverse order.
            for (auto it = s.events.rbegin(); it != s.events.rend(); ++it)
                if (once((*it)->time)) pending_.push_back({*it});
        }
        return;
    }
    const float lo = std::min(from, to), hi = std::max(from, to);
    // Time runs on over the passes, so an event is tested once in each pass the step touches. From
    // 1.75 to 2.25 these are passes 1 and 2: an event at 0.9 fires as 1.9 and one at 0.1 as 2.1,
    // in that order.
    int k0 = static_cast<int>(std::floor(lo));
    const int k1 = static_cast<int>(std::floor(hi));
    // Keeps the latest passes: from 0 to 20 the start moves to 13, which leaves eight.
    if (k1 - k0 >= kMaxPassesPerFrame) k0 = k1 - kMaxPassesPerFrame + 1;
    if (forward) {
        for (int k = k0; k <= k1; ++k)
            for (const AnimationEventData* e : s.events)
                if (passed(static_cast<float>(k) + e->time)) pending_.push_back({e});
    } else {
        for (int k = k1; k >= k0; --k)
            for (auto it = s.events.rbegin(); it != s.events.rend(); ++it)
                if (passed(static_cast<float>(k) + (*it)->time)) pending_.push_back({*it});
    }
}

// Moves one state on and returns its new normalised time; storing that is left to the caller.
// Events are only queued here, so no game code runs while the layers are being advanced.
float Animator::Advance(const RC::State& s, float time, float dt, bool fire, float motionWeight, bool root) {
    const MotionSample m = Sample(s);
    // Seconds become passes: 0.1 s at speed 2 over a clip of 0.5 s adds 0.4. A state that does not
    // loop keeps counting past 1, which lets exit times above 1 be reached, but it stops at 0 when
    // played backward.
    float to = time + dt * StateSpeed(s) / m.length;
    if (!s.loop && to < 0) to = 0;
    if (fire) CollectEvents(s, time, to);
    if (root && motionWeight > 0) {
        // A single pass stops moving the object once it has ended: a step from 0.9 to 1.2 counts
        // as 0.1, but as 0.3 in a looping state.
        const float passed = s.loop ? to - time : math::Clamp01(to) - math::Clamp01(time);
        rootLocal_ += m.root * (passed * motionWeight);
        rootYaw_ += m.yaw * passed * motionWeight;
    }
    return to;
}

// All conditions must hold, and an empty list does. Triggers are only looked at here and used up
// in StartTransition, so one that is waiting for an exit time is not lost.
bool Animator::ConditionsHold(const RC::Transition& t) const {
    const auto& params = controller_->parameters();
    for (const RC::Condition& c : t.conditions) {
        const Value& v = values_[c.parameter];
        const bool isInt = params[c.parameter].type == AnimatorParameterType::Int;
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                ok = v.b;
                break;
            case AnimatorConditionMode::IfNot:
                ok = !v.b;
                break;
            case AnimatorConditionMode::Greater:
                ok = isInt ? static_cast<float>(v.i) > c.threshold : v.f > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                ok = isInt ? static_cast<float>(v.i) < c.threshold : v.f < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                // The threshold is stored as a float and rounded to the nearest whole number
                // before the comparison, so 2.6 compares as 3.
                ok = v.i == static_cast<int>(std::lround(c.threshold));
                break;
            case AnimatorConditionMode::NotEqual:
                ok = v.i != static_cast<int>(std::lround(c.threshold));
                break;
        }
        if (!ok) return false;
    }
    return true;
}

bool Animator::ExitReached(const RC::Transition& t, const RC::State& s, float from, float to) const {
    if (!t.hasExitTime) return true;
    const float e = t.exitTime;
    // Compared with the running time over all passes, so an exit time of 2.5 on a looping state
    // opens halfway through its third pass.
    if (!s.loop || e >= 1) return to >= e;
    // Looping with an exit time inside the pass: open from e to the end of every pass.
    if (to - std::floor(to) >= e) return true;
    // Catches a step that jumps over the whole window. With exit time 0.9 and a step from 0.85 to
    // 1.05, the end lies at 0.05 of its pass and fails the test above, but the first 0.9 after the
    // start lies within the step.
    const float firstAfter = std::floor(from - e) + 1 + e;  // first k + e beyond from
    return firstAfter <= to;
}

void Animator::StartTransition(LayerRun& run, const RC::Transition& t) {
    const auto& params = controller_->parameters();
    // Only the triggers this transition tested are used up; others stay set for later transitions.
    for (const RC::Condition& c : t.conditions)
        if (params[c.parameter].type == AnimatorParameterType::Trigger) values_[c.parameter].b = false;
    // Without a duration the state is replaced on the spot and no blend is recorded. Otherwise the
    // destination waits at its offset and is first advanced in the next update.
    if (t.duration <= 0) {
        run.state = t.destination;
        run.time = t.offset;
        run.next = -1;
        run.elapsed = run.duration = 0;
    } else {
        run.next = t.destination;
        run.nextTime = t.offset;
        run.elapsed = 0;
        run.duration = t.duration;
    }
}

// Advances one layer, then looks for a transition to start. At most one starts per update, and its
// destination does not move until the next one.
void Animator::UpdateLayer(int index, float dt) {
    LayerRun& run = layers_[index];
    if (run.state < 0) return;
    const RC::Layer& layer = controller_->layers()[index];
    // An upper layer with no weight still advances and changes state, but its events stay silent.
    // The base layer fires them regardless of weight.
    const bool fire = fireEvents && (index == 0 || run.weight > 0);
    const bool root = index == 0;
    // Taken before the blend moves on and used for both states, so their shares of root motion add
    // up to 1.
    const float alpha = run.next >= 0 ? math::Clamp01(run.duration > 0 ? run.elapsed / run.duration : 1) : 0;

    const RC::State& current = layer.states[run.state];
    const float from = run.time;
    run.time = Advance(current, from, dt, fire, 1 - alpha, root);

    if (run.next >= 0) {
        run.nextTime = Advance(layer.states[run.next], run.nextTime, dt, fire, alpha, root);
        // Counted without the sign, so a blend also comes to its end while the animation runs
        // backward.
        run.elapsed += std::fabs(dt);
        if (run.elapsed >= run.duration) {
            run.state = run.next;
            // The destination carries on from the time it reached during the blend and does not
            // start over.
            run.time = run.nextTime;
            run.next = -1;
            run.elapsed = run.duration = 0;
        }
        return;  // a running blend is not interrupted by transitions
    }
    // Any-state transitions are tried before the state's own and so win when both are open. Within
    // each list the first that qualifies is taken, so the order in the data is a priority.
    for (const RC::Transition& t : layer.anyState) {
        // Without this, a condition that stays true would restart the state in every update.
        if (t.destination == run.state && !t.canTransitionToSelf) continue;
        // An exit time on an any-state transition is measured on the state now playing.
        if (ConditionsHold(t) && ExitReached(t, current, from, run.time)) {
            StartTransition(run, t);
            return;
        }
    }
    for (const RC::Transition& t : current.transitions) {
        if (ConditionsHold(t) && ExitReached(t, current, from, run.time)) {
            StartTransition(run, t);
            return;
        }
    }
}

void Animator::DispatchEvents() {
    if (pending_.empty()) return;
    // Callbacks may replace the controller or destroy this animator: keep the data alive and
    // check that we still exist before each call.
    const auto keep = controller_;
    std::vector<PendingEvent> list;
    // The list is taken out first because a callback may cause Rebind, which clears the pending
    // events. Those already taken are still delivered as long as the animator exists.
    list.swap(pending_);
    Ref<Animator> self(this);
    for (const PendingEvent& e : list) {
        if (!self.get()) return;
        if (!object().CallNamed(e.event->function, e.event->arg))
            Warn("event:" + e.event->function, "event \"" + e.event->function + "\" has no receiver");
    }
    if (self.get() && pending_.empty()) {
        list.clear();
        pending_.swap(list);  // keep the capacity for the next frame
    }
}

void Animator::ApplyRootMotion(float dt) {
    Transform& t = transform();
    // Read before anything turns the object, so the local motion of this frame is carried into
    // world space along the direction it had at the start.
    const Quaternion rot = t.rotation();
    deltaPosition_ = rot * rootLocal_;
    deltaRotation_ = rootYaw_ != 0 ? math::AngleAxis(rootYaw_, math::kUp) : math::kIdentity;
    velocity_ = dt > 0 ? deltaPosition_ / dt : Vector3(0);

    Ref<Animator> self(this);
    bool handled = false;
    const auto& comps = object().components();
    for (size_t i = 0; i < comps.size() && self.get(); ++i) {
        Component* c = comps[i].get();
        auto* listener = dynamic_cast<AnimatorMoveListener*>(c);
        if (!listener || !c->isActiveAndEnabled()) continue;
        handled = true;
        listener->OnAnimatorMove(*this);
    }
    // An active listener takes over the motion: the transform is then left to it, even with
    // applyRootMotion on. The deltas and the velocity were stored beforehand, so listeners can
    // read them and they are available without any listener too.
    if (handled || !self.get() || !applyRootMotion) return;
    // Written only when there is something to add, so an animation without root motion never
    // touches a transform that other code moves.
    if (rootLocal_ != Vector3(0)) t.SetPosition(t.position() + deltaPosition_);
    if (rootYaw_ != 0) t.SetRotation(deltaRotation_ * rot);
}

void Animator::RunIKPass() {
    const auto& layers = controller_->layers();
    bool any = false;
    // If no layer asks for IK, the pose is left alone and the listeners are not searched for.
    for (const auto& l : layers) any = any || l.data->ikPass;
    if (!any) return;
    ik_ = IKPose{};
    Ref<Animator> self(this);
    // Holds the layer list that is being walked, since a listener may replace the controller.
    const auto keep = controller_;
    // Listeners hear once for each layer with an IK pass, in layer order. They all write to the
    // same pose, so what is set for a later layer replaces what an earlier one set.
    for (int li = 0; li < static_cast<int>(layers.size()); ++li) {
        if (!layers[li].data->ikPass) continue;
        const auto& comps = object().components();
        for (size_t i = 0; i < comps.size(); ++i) {
            if (!self.get()) return;
            Component* c = comps[i].get();
            auto* listener = dynamic_cast<AnimatorIKListener*>(c);
            if (listener && c->isActiveAndEnabled()) listener->OnAnimatorIK(*this, li);
        }
    }
}

// A NaN or infinite step is dropped whole, as it would spoil the state times for good.
void Animator::Update(float dt) {
    if (!controller_ || !std::isfinite(dt)) return;
    // Advance adds to these over the layers, so they have to start each frame at zero.
    rootLocal_ = Vector3(0);
    rootYaw_ = 0;
    // The animator's own speed scales the animation but not the dt given to ApplyRootMotion. At
    // speed 2 and 0.1 s the clips move on by 0.2 s, while velocity is the distance divided by the
    // real 0.1 s.
    const float animDt = dt * (std::isfinite(speed) ? speed : 0.0f);
    // All layers are advanced before an event is called, so callbacks see the states of this frame
    // complete, and a Play from one of them moves on from the next update.
    for (int li = 0; li < layerCount(); ++li) UpdateLayer(li, animDt);
    Ref<Animator> self(this);
    DispatchEvents();
    // An event may have removed the controller, which RunIKPass would then dereference. If it was
    // replaced instead, Rebind has zeroed the motion, so nothing from the old one is applied.
    if (!self.get() || !controller_) return;
    ApplyRootMotion(dt);
    if (!self.get() || !controller_) return;
    RunIKPass();
}

}  // namespace sv
