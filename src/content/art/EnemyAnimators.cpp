#include "content/art/EnemyAnimators.hpp"

#include <nlohmann/json.hpp>
#include <string>

#include "platform/anim/AnimGraphJson.hpp"

namespace content {
namespace {

// The legs: standing still, a 2D blend over the sideways and forward amounts with a footstep
// at each half of the cycle, and the fall. Root motion is one metre per second at full amount.
const char* const kParameters = R"(
    {"name": "Forward", "type": "float"}, {"name": "Turn", "type": "float"},
    {"name": "Horizontal", "type": "float"}, {"name": "Jump", "type": "float"},
    {"name": "JumpLeg", "type": "float"}, {"name": "Crouch", "type": "bool"},
    {"name": "OnGround", "type": "bool", "default": true}, {"name": "LookAtTarget", "type": "bool"},
    {"name": "Hit", "type": "bool"}, {"name": "IsReloading", "type": "bool"})";

const char* const kBaseLayer = R"(
    { "name": "Base Layer", "ikPass": true, "defaultState": "Idle",
      "states": [
        { "name": "Idle", "clip": {"name": "rifle_idle", "length": 2.0},
          "transitions": [
            {"to": "Grounded", "conditions": [{"parameter": "Forward", "mode": "greater", "threshold": 0.1}], "duration": 0.15},
            {"to": "Grounded", "conditions": [{"parameter": "Forward", "mode": "less", "threshold": -0.1}], "duration": 0.15},
            {"to": "Grounded", "conditions": [{"parameter": "Horizontal", "mode": "greater", "threshold": 0.1}], "duration": 0.15},
            {"to": "Grounded", "conditions": [{"parameter": "Horizontal", "mode": "less", "threshold": -0.1}], "duration": 0.15},
            {"to": "Airborne", "conditions": [{"parameter": "OnGround", "mode": "ifNot"}], "duration": 0.1} ] },
        { "name": "Grounded",
          "blend": { "type": "2d", "parameters": ["Horizontal", "Forward"], "children": [
            {"clip": {"name": "rifle_idle", "length": 1.0}, "position": [0, 0]},
            {"clip": {"name": "walk_forward", "length": 1.0, "rootMotion": [0, 0, 1.0]}, "position": [0, 1]},
            {"clip": {"name": "walk_back", "length": 1.0, "rootMotion": [0, 0, -0.9]}, "position": [0, -1]},
            {"clip": {"name": "strafe_right", "length": 1.0, "rootMotion": [0.9, 0, 0]}, "position": [1, 0]},
            {"clip": {"name": "strafe_left", "length": 1.0, "rootMotion": [-0.9, 0, 0]}, "position": [-1, 0]} ] },
          "events": [ {"time": 0.25, "function": "PlayFootstep"}, {"time": 0.75, "function": "PlayFootstep"} ],
          "transitions": [
            {"to": "Idle", "duration": 0.2, "conditions": [
              {"parameter": "Forward", "mode": "less", "threshold": 0.05},
              {"parameter": "Forward", "mode": "greater", "threshold": -0.05},
              {"parameter": "Horizontal", "mode": "less", "threshold": 0.05},
              {"parameter": "Horizontal", "mode": "greater", "threshold": -0.05}]},
            {"to": "Airborne", "conditions": [{"parameter": "OnGround", "mode": "ifNot"}], "duration": 0.1} ] },
        { "name": "Airborne",
          "blend": { "type": "1d", "parameter": "Jump", "children": [
            {"clip": {"name": "fall", "length": 0.8}, "threshold": -5},
            {"clip": {"name": "jump_up", "length": 0.8}, "threshold": 5} ] },
          "transitions": [ {"to": "Idle", "conditions": [{"parameter": "OnGround", "mode": "if"}], "duration": 0.1} ] } ] })";

// Upper body of a rifleman: aiming at rest; a shot, a reload and a hit reaction over it. The end
// of the hit reaction calls SetHitFalse.
const char* const kRifleLayer = R"(
    { "name": "Upper Body", "weight": 0, "defaultState": "Aim",
      "states": [
        { "name": "Aim", "clip": {"name": "rifle_aim", "length": 1.0} },
        { "name": "Shot", "clip": {"name": "rifle_shot", "length": 0.15, "loop": false},
          "transitions": [ {"to": "Aim", "exitTime": 1.0, "duration": 0.05} ] },
        { "name": "Reload", "clip": {"name": "rifle_reload", "length": 2.2, "loop": false},
          "transitions": [ {"to": "Aim", "exitTime": 1.0, "duration": 0.1} ] },
        { "name": "Hit", "clip": {"name": "hit_reaction", "length": 0.5, "loop": false},
          "events": [ {"time": 1.0, "function": "SetHitFalse"} ],
          "transitions": [ {"to": "Aim", "exitTime": 1.0, "duration": 0.1} ] } ] })";

// A zombie swings at whatever is in front of it; the blow lands (FightHit) mid-swing and only
// hurts within reach.
const char* const kZombieLayer = R"(
    { "name": "Upper Body", "weight": 1, "defaultState": "Attack",
      "states": [
        { "name": "Attack", "clip": {"name": "zombie_swing", "length": 1.2},
          "events": [ {"time": 0.5, "function": "FightHit"} ] },
        { "name": "Shot", "clip": {"name": "zombie_lunge", "length": 0.15, "loop": false},
          "transitions": [ {"to": "Attack", "exitTime": 1.0} ] },
        { "name": "Reload", "clip": {"name": "zombie_shrug", "length": 1.0, "loop": false},
          "transitions": [ {"to": "Attack", "exitTime": 1.0} ] },
        { "name": "Hit", "clip": {"name": "hit_reaction", "length": 0.6, "loop": false},
          "events": [ {"time": 1.0, "function": "SetHitFalse"} ],
          "transitions": [ {"to": "Attack", "exitTime": 1.0, "duration": 0.1} ] } ] })";

// The squad soldier's upper body: the rifleman's poses with nothing called back (its mind keeps
// time).
std::string SquadLayer() {
    nlohmann::json layer = nlohmann::json::parse(kRifleLayer);
    for (auto& state : layer["states"]) state.erase("events");
    return layer.dump();
}

std::shared_ptr<const sv::CompiledAnimGraph> Make(const char* name, const std::string& layers) {
    const std::string text = std::string("{ \"name\": \"") + name + "\", \"parameters\": [" + kParameters +
                             "], \"layers\": [" + layers + "] }";
    return sv::CompiledAnimGraph::Create(sv::ParseAnimGraphText(text));
}

}  // namespace

std::shared_ptr<const sv::CompiledAnimGraph> SoldierController() {
    static const auto c = Make("Soldier", std::string(kBaseLayer) + "," + kRifleLayer);
    return c;
}

std::shared_ptr<const sv::CompiledAnimGraph> ZombieController() {
    static const auto c = Make("Zombie", std::string(kBaseLayer) + "," + kZombieLayer);
    return c;
}

std::shared_ptr<const sv::CompiledAnimGraph> SquadSoldierController() {
    // The kit soldier walks on its navigation agent; its legs only show the pace.
    static const auto c = Make("SquadSoldier", std::string(kBaseLayer) + "," + SquadLayer());
    return c;
}

}  // namespace content
