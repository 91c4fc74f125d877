#pragma once
// What the first-person controller does with its motion pieces: the head bob while walking on
// the ground, the dip on landing, the field-of-view kick when running starts and stops, the
// peek and tilt lean, grabbing and throwing marked objects, and footsteps by surface. It sits
// on the player beside the controller and hands the camera's offset to it every frame.
#include <vector>

#include "platform/core/Object.hpp"
#include "player/BodyMotion.hpp"
#include "player/CameraMotion.hpp"

namespace sv {
class AudioSource;
class Camera;
class FirstPersonController;
}  // namespace sv

class PlayerMotion : public sv::Component {
  public:
    CurveControlledBob headBob;
    LerpControlledBob landingBob;
    FOVKick fovKick;
    FPTilts tilts;
    FPGrab grab;
    float strideInterval = 2.5f;         // m of travel per bob cycle unit
    float runningStrideLengthen = 1.4f;  // the bob runs this much faster when running
    float stepLength = 2.2f;             // m between footsteps
    std::vector<FootstepSurface> footstepSurfaces;
    sv::Ref<sv::AudioSource> footstepSource;
    sv::Ref<sv::Camera> viewCamera;  // the camera whose field of view kicks

    // What the pieces add to the camera's place this frame.
    const sv::Vector3& cameraOffset() const { return offset_; }
    int footstepsPlayed() const { return steps_; }

    void OnCreate() override;
    void OnFrame() override;
    void OnDisabled() override;

  private:
    void Landed();
    void RunChanged(bool running);
    void Footsteps(float travelled);

    sv::Ref<sv::FirstPersonController> controller_;
    sv::RoutineHandle fovRoutine_{};
    bool fovReady_ = false;
    sv::Vector3 offset_{0};
    float stepTravel_ = 0;
    int steps_ = 0;
};
