#pragma once
// The death view: when the player dies the camera rises above the fallen body and looks down
// at it; a reset puts the camera back where it was.
#include <vector>

#include "platform/core/Object.hpp"
#include "platform/core/Prefab.hpp"

namespace sv {

class CharacterController;

class KillCamera : public Component {
public:
    // The player model copied as the fallen body (under the camera holder's parent).
    Prefab playerModel;
    // The body the camera looks at while playing (a copy of playerModel).
    Ref<SceneObject> body;
    // Where the view goes: height above and distance behind the body, and how fast.
    float riseHeight = 3.0f;
    float backDistance = 2.5f;
    float moveSpeed = 2.0f;
    // Switched off while the death view plays and back on at a reset (the camera that draws the
    // weapon in hand, say, which would otherwise float in front of the fallen body).
    std::vector<Ref<Component>> offWhilePlaying;

    void Init(Transform& cameraTransform, CharacterController* controller);
    Transform* cameraTransform() const { return camera_.get(); }
    bool playing() const { return playing_; }
    void Play();
    void Reset();

    void OnLateFrame() override;

private:
    Ref<Transform> camera_;
    Ref<CharacterController> controller_;
    Vector3 startLocalPos_{0};
    Quaternion startLocalRot_{1, 0, 0, 0};
    bool playing_ = false;
    std::vector<Ref<Component>> switchedOff_;
};

}  // namespace sv
