#pragma once
// A validated controller with every name resolved to an index; immutable and shared by the
// animators that play it.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/anim/AnimGraph.hpp"

namespace sv {

class CompiledAnimGraph {
  public:
    struct Condition {
        int parameter;
        AnimatorConditionMode mode;
        float threshold;
    };
    struct Transition {
        int destination;
        std::vector<Condition> conditions;
        bool hasExitTime;
        float exitTime;
        float duration;
        float offset;
        bool canTransitionToSelf;
    };
    struct Child {
        const AnimationClip* clip;
        float threshold;
        Vector2 position;
        float timeScale;
    };
    struct State {
        const AnimatorState* data;
        std::string fullPath;  // "Layer.State"
        bool isBlend = false;
        BlendTreeType blendType = BlendTreeType::Simple1D;
        int blendX = -1, blendY = -1;
        std::vector<Child> children;     // a clip state has one child
        std::vector<float> thresholds;   // 1D blends, ascending
        std::vector<Vector2> positions;  // 2D blends
        bool loop = true;
        int speedParameter = -1;
        std::vector<const AnimationEventData*> events;  // by time
        std::vector<Transition> transitions;
    };
    struct Layer {
        const AnimatorLayer* data;
        int defaultState = 0;
        std::vector<State> states;
        std::vector<Transition> anyState;
    };

    // Validates and compiles; throws AnimGraphError listing every problem.
    static std::shared_ptr<const CompiledAnimGraph> Create(AnimGraph controller);
    // Every problem with the data (empty when it is sound).
    static std::vector<std::string> Validate(const AnimGraph& controller);

    CompiledAnimGraph(const CompiledAnimGraph&) = delete;
    CompiledAnimGraph& operator=(const CompiledAnimGraph&) = delete;

    const std::string& name() const { return data_.name; }
    const AnimGraph& data() const { return data_; }
    const std::vector<AnimatorParameter>& parameters() const { return data_.parameters; }
    const std::vector<Layer>& layers() const { return layers_; }

    int ParameterIndex(std::string_view name) const;  // -1 if none
    int LayerIndex(std::string_view name) const;
    // A state by its name or its "Layer.State" path; -1 if none.
    int StateIndex(int layer, std::string_view name) const;

  private:
    explicit CompiledAnimGraph(AnimGraph data);
    void Compile();

    AnimGraph data_;
    std::vector<Layer> layers_;
    std::vector<std::pair<std::string_view, int>> parameterIndex_;  // sorted by name
};

}  // namespace sv
