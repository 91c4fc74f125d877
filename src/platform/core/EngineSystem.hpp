#pragma once
// A piece of the engine that takes part in the frame (physics, navigation, input, animation,
// drawing). Systems run in the order they were added.

namespace sv {

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // Step 3: after the components' physics-step hooks, once per fixed step.
    virtual void OnFixedStep(float dt) {}
    // Step 4: input edges for this frame.
    virtual void OnInputFrame() {}
    // Step 6b: after the frame hooks and routines (navigation agents move here).
    virtual void OnAfterFrame(float dt) {}
    // Step 7: animators.
    virtual void OnAnimate(float dt) {}
    // Step 9: drawing (windowed runs only).
    virtual void OnDraw() {}
    // Step 10: after deferred destroys.
    virtual void OnFrameEnd() {}
    // Before a new scene is built (the old objects are gone).
    virtual void OnSceneLoaded(int buildIndex) {}
};

}  // namespace sv
