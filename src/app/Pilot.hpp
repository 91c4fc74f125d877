#pragma once
// The built-in player of headless runs. It sees what a player sees - the view of its camera,
// what lies on screen in clear sight, its own health and ammunition - and acts only through
// the named axes and buttons of the input layer, like a person on the controls: it turns with
// a human turn speed and aim error, walks the arena toward the fight, fires at enemies in
// sight, reloads (when dry, and tops up in a lull), and backs away into cover when hurt. It
// handles its weapon as the weapon asks: a scoped sniper fires on letting go of the button, so
// it presses and lets go; a launcher it fires only with room for the blast. It takes out the
// launcher or the sniper rifle it carries when the level wants their star (PilotWeapons).
// Seeded: one seed, one match.
#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/PilotFingers.hpp"
#include "app/PilotHands.hpp"
#include "app/PilotWeapons.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/Ref.hpp"
#include "platform/math/Math.hpp"

namespace sv {
class Engine;
class SceneObject;
class Transform;
}  // namespace sv
class WeaponReloadSystem;

namespace app {

struct PilotSettings {
    float turnSpeed = 220.0f;       // degrees per second at most
    float aimError = 1.2f;          // degrees of wobble around the aim point
    float fireCone = 3.0f;          // fires when the aim is this close to the target, degrees
    float reactionSeconds = 0.25f;  // from first sight to first shot
    float viewDistance = 60.0f;     // metres it can make out an enemy
    float hurtHealth = 35.0f;       // below this it backs off while enemies are in sight
    float lullReload = 2.0f;        // seconds without a target before it tops up a used magazine
    float lullReloadShare = 0.9f;   // ... when the magazine holds less than this share
    float blastMargin = 8.0f;       // metres of free line it wants before firing a launcher
    ItemTactics items;              // when it heals and throws
    float searchAfterHit = 0;       // seconds it stops to look round when shot from out of view
    // Plays with fingers on the HUD's touch controls instead of named input (PilotFingers).
    bool fingers = false;

    // The three skill levels of balance runs. They differ only in how quickly it reacts, how
    // steady its aim is, how readily it backs off to cover and how it uses grenades and
    // medkits; "average" is the default above.
    static constexpr const char* kSkills[] = {"novice", "average", "expert"};
    // False for a name that is not one of kSkills.
    static bool ForSkill(std::string_view skill, PilotSettings& out);
};

// What the pilot saw of its own match: rounds spent, hits landed and damage taken, as a
// player's after-match statistics would show them.
struct PilotTally {
    int shots = 0;          // rounds that left the weapon in hand
    int hits = 0;           // times an enemy's health went down (in a campaign only the player hurts them)
    float damageTaken = 0;  // health lost (healing not subtracted)
    float damageDealt = 0;  // enemy health taken away
    int rockets = 0;        // of the shots, those from a launcher
    int sniperKills = 0;    // enemies that fell while the SRS-A1 was in hand
};

class Pilot {
  public:
    Pilot(uint64_t seed, PilotSettings settings = {});

    // Decides this frame's input and writes it into the input layer; call before each Step.
    void Act(sv::Engine& engine);

    int framesWithTarget() const { return framesWithTarget_; }
    int reloadsAsked() const { return reloadsAsked_; }
    const PilotTally& tally() const { return tally_; }
    const PilotHands& hands() const { return hands_; }
    const PilotWeapons& weapons() const { return weapons_; }

  private:
    struct View {
        sv::Vector3 eye{0};
        sv::Vector3 forward{0, 0, 1};
        float yaw = 0;    // degrees
        float pitch = 0;  // degrees, positive looks down
    };
    sv::SceneObject* PickTarget(const std::vector<sv::SceneObject*>& enemies, const View& view,
                                sv::Vector3& aimPoint);
    // A pickup or supply crate it can see and would walk to.
    std::optional<sv::Vector3> SeenPickup(const View& view);
    bool InClearSight(const View& view, sv::SceneObject& enemy, sv::Vector3& aimPoint) const;
    void Count(const std::vector<sv::SceneObject*>& enemies, WeaponReloadSystem* inHand, float health);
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
    int reloadsAsked_ = 0;
    float lull_ = 0;         // seconds since a target was last in sight
    float sinceHit_ = 1e9f;  // seconds since its health last went down
    bool fireHeld_ = false;  // what it held on the fire button last frame
    PilotTally tally_;
    float lastHealth_ = -1;
    const void* lastWeapon_ = nullptr;
    int lastRounds_ = 0;
    std::unordered_map<const void*, float> enemyHealth_, scratch_;  // by health component, last frame
    PilotFingers fingers_;
    PilotHands hands_;
    PilotWeapons weapons_;
    int inSight_ = 0;          // enemies in clear sight this frame
    float nearest_ = 0;        // metres to the nearest of them
    bool pickupGoal_ = false;  // the waypoint is something to collect
    static constexpr float kGlanceSeconds = 0.2f;
    float glance_ = 0;  // seconds to the next look round for pickups
};

}  // namespace app
