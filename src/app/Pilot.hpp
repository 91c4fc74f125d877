#pragma once
// The built-in player of headless runs. It sees what a player sees - the view of its camera,
// what lies on screen in clear sight, its own health and ammunition - and acts only through
// the named axes and buttons of the input layer, like a person on the controls: it turns with
// a human turn speed and aim error, walks the arena toward the fight, fires at enemies in
// sight, reloads, and backs away into cover when hurt. Seeded: one seed, one match.
#include <cstdint>
#include <optional>

#include "platform/core/Random.hpp"
#include "platform/core/Ref.hpp"
#include "platform/math/Math.hpp"

namespace sv {
class Engine;
class SceneObject;
class Transform;
}  // namespace sv

namespace app {

struct PilotSettings {
    float turnSpeed = 220.0f;      // degrees per second at most
    float aimError = 1.2f;         // degrees of wobble around the aim point
    float fireCone = 3.0f;         // fires when the aim is this close to the target, degrees
    float reactionSeconds = 0.25f; // from first sight to first shot
    float viewDistance = 60.0f;    // metres it can make out an enemy
    float hurtHealth = 35.0f;      // below this it backs off while enemies are in sight
};

class Pilot {
public:
    Pilot(uint64_t seed, PilotSettings settings = {});

    // Decides this frame's input and writes it into the input layer; call before each Step.
    void Act(sv::Engine& engine);

    int framesWithTarget() const { return framesWithTarget_; }

private:
    struct View {
        sv::Vector3 eye{0};
        sv::Vector3 forward{0, 0, 1};
        float yaw = 0;    // degrees
        float pitch = 0;  // degrees, positive looks down
    };
    sv::SceneObject* PickTarget(sv::Engine& engine, const View& view, sv::Vector3& aimPoint);
    bool InClearSight(const View& view, sv::SceneObject& enemy, sv::Vector3& aimPoint) const;
    void Wander(sv::Engine& engine, const View& view, sv::Transform& player, float& moveX, float& moveY,
                float& turn);

    sv::Random rng_;
    PilotSettings s_;
    sv::Ref<sv::SceneObject> target_;
    float seenFor_ = 0;
    sv::Vector2 wobble_{0};
    float wobbleTimer_ = 0;
    std::optional<sv::Vector3> waypoint_;
    float waypointTimer_ = 0;
    float scanDirection_ = 1;
    float strafe_ = 0;
    float strafeTimer_ = 0;
    int framesWithTarget_ = 0;
};

}  // namespace app
