/*
 * Checks an authored animation graph and compiles it into a form where names are replaced by
 * indices. Create runs the checks first and throws with the full list of problems, so compilation
 * can rely on names that resolve and lists that are not empty. The compiled layers, states and
 * events point into the graph data owned by the same object, which therefore has to stay in place
 * and unchanged after compiling. The index lookups at the end serve callers that still hold names,
 * and parameter lookup also serves compilation itself.
 */
#include "platform/anim/CompiledAnimGraph.hpp"

#include <algorithm>
#include <cmath>
#include <set>

namespace sv {

const char* ParameterTypeName(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Int:
            return "int";
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    return "?";
}

const char* ConditionModeName(AnimatorConditionMode mode) {
    switch (mode) {
        case AnimatorConditionMode::If:
            return "if";
        case AnimatorConditionMode::IfNot:
            return "ifNot";
        case AnimatorConditionMode::Greater:
            return "greater";
        case AnimatorConditionMode::Less:
            return "less";
        case AnimatorConditionMode::Equals:
            return "equals";
        case AnimatorConditionMode::NotEqual:
            return "notEqual";
    }
    return "?";
}

namespace {

bool Finite(float v) {
    return std::isfinite(v);
}

// A linear search over the authored list, since the checks run before the sorted index exists.
// With duplicate names the first one wins, so later type checks are made against that one.
const AnimatorParameter* FindParameter(const AnimGraph& c, const std::string& name) {
    for (auto& p : c.parameters)
        if (p.name == name) return &p;
    return nullptr;
}

// A float accepts only greater and less, an int also takes the two equality modes, and bools and
// triggers take only if and ifNot. So equals on a float parameter is reported as a problem.
bool ModeFits(AnimatorConditionMode mode, AnimatorParameterType type) {
    using M = AnimatorConditionMode;
    using T = AnimatorParameterType;
    switch (mode) {
        case M::If:
        case M::IfNot:
            return type == T::Bool || type == T::Trigger;
        case M::Greater:
        case M::Less:
            return type == T::Float || type == T::Int;
        case M::Equals:
        case M::NotEqual:
            return type == T::Int;
    }
    return false;
}

// Gathers problems instead of stopping at the first, so an author sees them together, each
// prefixed with a path such as layers[0].states[2].speed. It keeps only a reference to the graph,
// which must outlive it, and Run moves the list out, so one checker serves one run.
class Checker {
  public:
    explicit Checker(const AnimGraph& c) : c_(c) {}

    std::vector<std::string> Run() {
        std::set<std::string> names;
        for (size_t i = 0; i < c_.parameters.size(); ++i) {
            const auto& p = c_.parameters[i];
            const std::string at = "parameters[" + std::to_string(i) + "]";
            // An empty name never enters the set, so two unnamed parameters give two missing-name
            // messages and no duplicate message.
            if (p.name.empty())
                Fail(at, "a parameter needs a name");
            else if (!names.insert(p.name).second)
                Fail(at, "parameter \"" + p.name + "\" is declared twice");
            if (p.type == AnimatorParameterType::Float && !Finite(p.defaultFloat))
                Fail(at, "default of \"" + p.name + "\" is not a number");
        }
        if (c_.layers.empty()) Fail("layers", "a controller needs at least one layer");
        std::set<std::string> layerNames;
        for (size_t li = 0; li < c_.layers.size(); ++li) CheckLayer(li, layerNames);
        return std::move(problems_);
    }

  private:
    void Fail(const std::string& at, const std::string& what) { problems_.push_back(at + ": " + what); }

    void CheckLayer(size_t li, std::set<std::string>& layerNames) {
        const auto& layer = c_.layers[li];
        const std::string at = "layers[" + std::to_string(li) + "]";
        if (layer.name.empty())
            Fail(at, "a layer needs a name");
        else if (!layerNames.insert(layer.name).second)
            Fail(at, "layer \"" + layer.name + "\" is declared twice");
        // The finite test is needed because NaN compares false with both bounds and would
        // otherwise pass as a weight.
        if (!Finite(layer.weight) || layer.weight < 0 || layer.weight > 1)
            Fail(at + ".weight", "must lie in [0, 1]");
        // Stops here for this layer: with no state names to match, its any-state transitions would
        // only add misleading unknown-state messages.
        if (layer.states.empty()) {
            Fail(at + ".states", "a layer needs at least one state");
            return;
        }
        std::set<std::string> states;
        // Names are gathered in a pass of their own, before any transition is checked, so the
        // first state may lead to one declared after it.
        for (size_t si = 0; si < layer.states.size(); ++si) {
            const auto& s = layer.states[si];
            const std::string sat = at + ".states[" + std::to_string(si) + "]";
            if (s.name.empty())
                Fail(sat, "a state needs a name");
            else if (!states.insert(s.name).second)
                Fail(sat, "state \"" + s.name + "\" is declared twice");
        }
        // An empty default is allowed and compiles to the first state.
        if (!layer.defaultState.empty() && !states.count(layer.defaultState))
            Fail(at + ".defaultState", "unknown state \"" + layer.defaultState + "\"");
        for (size_t si = 0; si < layer.states.size(); ++si)
            CheckState(layer.states[si], at + ".states[" + std::to_string(si) + "]", states);
        for (size_t ti = 0; ti < layer.anyStateTransitions.size(); ++ti)
            CheckTransition(layer.anyStateTransitions[ti], at + ".anyState[" + std::to_string(ti) + "]",
                            states);
    }

    void CheckClip(const AnimationClip& clip, const std::string& at) {
        if (!Finite(clip.length) || clip.length <= 0) Fail(at + ".length", "must be above 0 seconds");
        if (!Finite(clip.rootYaw) || !Finite(clip.rootMotion.x) || !Finite(clip.rootMotion.y) ||
            !Finite(clip.rootMotion.z))
            Fail(at + ".rootMotion", "is not a number");
    }

    void CheckFloatParameter(const std::string& name, const std::string& at) {
        const AnimatorParameter* p = FindParameter(c_, name);
        if (!p)
            Fail(at, "unknown parameter \"" + name + "\"");
        else if (p->type != AnimatorParameterType::Float)
            Fail(at, "parameter \"" + name + "\" is " + ParameterTypeName(p->type) + ", not float");
    }

    void CheckState(const AnimatorState& s, const std::string& at, const std::set<std::string>& states) {
        if (!Finite(s.speed)) Fail(at + ".speed", "is not a number");
        if (!s.speedParameter.empty()) CheckFloatParameter(s.speedParameter, at + ".speedParameter");
        if (auto* clip = std::get_if<AnimationClip>(&s.motion)) {
            CheckClip(*clip, at + ".clip");
        } else {
            // The motion is either a clip or a blend tree, so std::get cannot throw in this
            // branch.
            const auto& tree = std::get<BlendTree>(s.motion);
            CheckFloatParameter(tree.parameterX, at + ".blend.parameter");
            // A leftover second parameter on a one-dimensional tree is not checked, because
            // compiling ignores it and stores -1.
            if (tree.type == BlendTreeType::Cartesian2D)
                CheckFloatParameter(tree.parameterY, at + ".blend.parameterY");
            if (tree.children.empty()) Fail(at + ".blend.children", "a blend tree needs at least one clip");
            for (size_t ci = 0; ci < tree.children.size(); ++ci) {
                const auto& ch = tree.children[ci];
                const std::string cat = at + ".blend.children[" + std::to_string(ci) + "]";
                CheckClip(ch.clip, cat + ".clip");
                if (!Finite(ch.timeScale) || ch.timeScale <= 0) Fail(cat + ".timeScale", "must be above 0");
                if (!Finite(ch.threshold) || !Finite(ch.position.x) || !Finite(ch.position.y))
                    Fail(cat, "position is not a number");
                // Weights2D skips pairs of clips at the same position, so two such clips would not
                // limit each other and would share the weight evenly. Comparing only with earlier
                // children reports each clashing pair once, at the later child. Equal thresholds
                // in a one-dimensional tree are not rejected.
                if (tree.type == BlendTreeType::Cartesian2D) {
                    for (size_t cj = 0; cj < ci; ++cj)
                        if (tree.children[cj].position == ch.position)
                            Fail(cat + ".position", "same position as child " + std::to_string(cj));
                }
            }
        }
        for (size_t ei = 0; ei < s.events.size(); ++ei) {
            const auto& e = s.events[ei];
            const std::string eat = at + ".events[" + std::to_string(ei) + "]";
            if (!Finite(e.time) || e.time < 0 || e.time > 1) Fail(eat + ".time", "must lie in [0, 1]");
            if (e.function.empty()) Fail(eat + ".function", "an event needs an operation name");
        }
        for (size_t ti = 0; ti < s.transitions.size(); ++ti)
            CheckTransition(s.transitions[ti], at + ".transitions[" + std::to_string(ti) + "]", states);
    }

    void CheckTransition(const AnimatorTransition& t, const std::string& at,
                         const std::set<std::string>& states) {
        // The set holds plain state names of this layer only, so a transition cannot lead to
        // another layer, and a full path such as Base.Run does not match a state named Run.
        if (!states.count(t.destination)) Fail(at + ".to", "unknown state \"" + t.destination + "\"");
        if (!Finite(t.duration) || t.duration < 0) Fail(at + ".duration", "must be 0 or more seconds");
        // Unlike offset, exit time has no upper limit, so 2.5 is accepted.
        if (!Finite(t.exitTime) || t.exitTime < 0) Fail(at + ".exitTime", "must be 0 or more");
        if (!Finite(t.offset) || t.offset < 0 || t.offset > 1) Fail(at + ".offset", "must lie in [0, 1]");
        // With neither an exit time nor a condition, nothing would hold the transition back.
        if (!t.hasExitTime && t.conditions.empty())
            Fail(at, "a transition without exit time needs at least one condition");
        for (size_t ci = 0; ci < t.conditions.size(); ++ci) {
            const auto& c = t.conditions[ci];
            const std::string cat = at + ".conditions[" + std::to_string(ci) + "]";
            const AnimatorParameter* p = FindParameter(c_, c.parameter);
            // The remaining checks read the parameter's type, so an unknown name ends the work on
            // this condition but not on the ones after it.
            if (!p) {
                Fail(cat, "unknown parameter \"" + c.parameter + "\"");
                continue;
            }
            if (!ModeFits(c.mode, p->type))
                Fail(cat, std::string("mode \"") + ConditionModeName(c.mode) + "\" does not apply to " +
                              ParameterTypeName(p->type) + " parameter \"" + c.parameter + "\"");
            if (!Finite(c.threshold)) Fail(cat + ".threshold", "is not a number");
        }
    }

    const AnimGraph& c_;
    std::vector<std::string> problems_;
};

}  // namespace

// Reports problems without throwing; an empty list means the graph can be compiled.
std::vector<std::string> CompiledAnimGraph::Validate(const AnimGraph& controller) {
    return Checker(controller).Run();
}

std::shared_ptr<const CompiledAnimGraph> CompiledAnimGraph::Create(
    AnimGraph controller) {
    // Validation has to come before the move below, which empties the local graph.
    auto problems = Validate(controller);
    if (!problems.empty()) {
        std::string msg = "animator controller \"" + controller.name + "\":";
        for (auto& p : problems) msg += "\n  " + p;
        throw AnimGraphError(msg);
    }
    // Private constructor: make_shared cannot reach it.
    std::shared_ptr<CompiledAnimGraph> rc(new CompiledAnimGraph(std::move(controller)));
    // Runs after construction, once the data sits in its final place, because it stores pointers
    // and string views into that data. It appends to the member lists, so a second call would
    // duplicate their entries.
    rc->Compile();
    return rc;
}

CompiledAnimGraph::CompiledAnimGraph(AnimGraph data) : data_(std::move(data)) {}

// Expects validated data: an unresolved name would quietly become index -1 here rather than raise
// an error.
void CompiledAnimGraph::Compile() {
    // Pairs each name with its declared position, then sorts by name for binary search. Parameters
    // speed, jump become (jump, 1), (speed, 0), so looking up speed still gives 0. This must be
    // finished before the layers are compiled, since they call ParameterIndex.
    for (int i = 0; i < static_cast<int>(data_.parameters.size()); ++i)
        parameterIndex_.emplace_back(data_.parameters[i].name, i);
    std::sort(parameterIndex_.begin(), parameterIndex_.end());

    layers_.reserve(data_.layers.size());
    for (const auto& layerData : data_.layers) {
        Layer& layer = layers_.emplace_back();
        layer.data = &layerData;
        // Searches this layer's states only, so equal state names in different layers do not
        // collide.
        auto stateIndex = [&](const std::string& name) {
            for (size_t i = 0; i < layerData.states.size(); ++i)
                if (layerData.states[i].name == name) return static_cast<int>(i);
            return -1;
        };
        auto compileTransition = [&](const AnimatorTransition& t) {
            Transition out{stateIndex(t.destination), {}, t.hasExitTime, t.exitTime, t.duration, t.offset,
                           t.canTransitionToSelf};
            for (auto& c : t.conditions)
                out.conditions.push_back({ParameterIndex(c.parameter), c.mode, c.threshold});
            return out;
        };
        layer.defaultState = layerData.defaultState.empty() ? 0 : stateIndex(layerData.defaultState);
        for (const auto& s : layerData.states) {
            State& st = layer.states.emplace_back();
            st.data = &s;
            st.fullPath = layerData.name + "." + s.name;
            st.speedParameter = s.speedParameter.empty() ? -1 : ParameterIndex(s.speedParameter);
            if (auto* clip = std::get_if<AnimationClip>(&s.motion)) {
                // A plain clip becomes a single child with threshold 0 and time scale 1, so it can
                // be read through the same list as a blend. Its thresholds and positions lists
                // stay empty.
                st.children.push_back({clip, 0, Vector2(0), 1});
                st.loop = clip->loop;
            } else {
                const auto& tree = std::get<BlendTree>(s.motion);
                st.isBlend = true;
                st.blendType = tree.type;
                st.blendX = ParameterIndex(tree.parameterX);
                st.blendY = tree.type == BlendTreeType::Cartesian2D ? ParameterIndex(tree.parameterY) : -1;
                // Starts true and is cleared by the first child that does not loop: children
                // looping yes, no, yes give a state that does not loop.
                st.loop = true;
                for (auto& ch : tree.children) {
                    st.children.push_back({&ch.clip, ch.threshold, ch.position, ch.timeScale});
                    st.loop = st.loop && ch.clip.loop;
                }
                // Weights1D needs ascending thresholds, while authors may list them in any order.
                // The stable sort keeps children with equal thresholds in authored order. Children
                // of a two-dimensional tree keep their order throughout.
                if (tree.type == BlendTreeType::Simple1D)
                    std::stable_sort(
                        st.children.begin(), st.children.end(),
                        [](const Child& a, const Child& b) { return a.threshold < b.threshold; });
                // Copied after the sort, so that entry k of both lists belongs to child k and a
                // computed weight k applies to that child. The plain arrays match the spans the
                // weight functions take.
                for (auto& ch : st.children) {
                    st.thresholds.push_back(ch.threshold);
                    st.positions.push_back(ch.position);
                }
            }
            // Only the pointers are sorted by time; the authored list keeps its order. Events at
            // the same time stay in the order they were written.
            for (auto& e : s.events) st.events.push_back(&e);
            std::stable_sort(
                st.events.begin(), st.events.end(),
                [](const AnimationEventData* a, const AnimationEventData* b) { return a->time < b->time; });
            // Transitions keep their authored order and, unlike events, are not sorted.
            for (auto& t : s.transitions) st.transitions.push_back(compileTransition(t));
        }
        for (auto& t : layerData.anyStateTransitions) layer.anyState.push_back(compileTransition(t));
    }
}

// The lower bound is the first entry not less than the name, which may be a different, later name,
// hence the equality test. An unknown name gives -1.
int CompiledAnimGraph::ParameterIndex(std::string_view name) const {
    auto it = std::lower_bound(
        parameterIndex_.begin(), parameterIndex_.end(), name,
        [](const std::pair<std::string_view, int>& e, std::string_view n) { return e.first < n; });
    return (it != parameterIndex_.end() && it->first == name) ? it->second : -1;
}

int CompiledAnimGraph::LayerIndex(std::string_view name) const {
    for (size_t i = 0; i < layers_.size(); ++i)
        if (layers_[i].data->name == name) return static_cast<int>(i);
    return -1;
}

// Accepts the plain name or the full path, so both Run and Base.Run find state Run in layer Base.
// A layer index out of range gives -1, the same answer as an unknown state.
int CompiledAnimGraph::StateIndex(int layer, std::string_view name) const {
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) return -1;
    const auto& states = layers_[layer].states;
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].data->name == name || states[i].fullPath == name) return static_cast<int>(i);
    return -1;
}

}  // namespace sv
