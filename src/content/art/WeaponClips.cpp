#include "content/art/WeaponClips.hpp"

#include <map>
#include <stdexcept>

namespace content::art {
namespace {

// Keys with flat tangents: every pose is held for an instant, so motion eases in and out.
sv::Curve Keys(std::initializer_list<std::pair<float, float>> keys) {
    std::vector<sv::Keyframe> k;
    for (const auto& [t, v] : keys) k.push_back({t, v, 0, 0});
    return sv::Curve(std::move(k));
}

// What tells one kind of weapon from another in hand.
struct Kind {
    const char* name;
    float kickBack;    // m the weapon comes back on a shot
    float kickPitch;   // degrees the muzzle rises on a shot
    float kickPeak;    // normalised time of the kick's peak
    float weight;      // heavier weapons bob less and lag more
    float drawDrop;    // m below the view it is drawn from
    float reloadRoll;  // degrees it is turned over to be reloaded
    float sightX;      // m it moves toward the centre on the sights
    float sightY;      // m it rises on the sights: its sight line (WeaponModels) comes to the eye
};

constexpr Kind kKinds[] = {
    {"pistol", 0.035f, 9.0f, 0.12f, 0.6f, 0.22f, 30, -0.18f, 0.115f},
    {"revolver", 0.05f, 14.0f, 0.12f, 0.7f, 0.22f, 40, -0.18f, 0.105f},
    {"twin", 0.02f, 4.0f, 0.2f, 0.7f, 0.25f, 15, 0, 0.05f},
    {"smg", 0.018f, 2.5f, 0.25f, 0.8f, 0.25f, 25, -0.18f, 0.08f},
    {"rifle", 0.025f, 3.5f, 0.25f, 1.0f, 0.28f, 28, -0.18f, 0.08f},
    {"heavy", 0.03f, 3.0f, 0.25f, 1.6f, 0.32f, 20, -0.12f, 0.065f},
    {"shotgun", 0.09f, 14.0f, 0.1f, 1.2f, 0.3f, 35, 0, 0.05f},
    {"sniper", 0.08f, 11.0f, 0.1f, 1.3f, 0.3f, 25, -0.18f, 0.065f},
    {"crossbow", 0.04f, 5.0f, 0.1f, 1.1f, 0.28f, 20, -0.18f, 0.09f},
    {"launcher", 0.1f, 8.0f, 0.1f, 1.8f, 0.35f, 15, -0.11f, 0.05f},
    {"grenade", 0.0f, 0.0f, 0.2f, 0.5f, 0.2f, 0, 0, 0.05f},
};

WeaponClipSet Build(const Kind& k) {
    WeaponClipSet s;
    const float light = 1.0f / k.weight;
    WeaponPoseClip take;
    take.py = Keys({{0, -k.drawDrop}, {0.7f, 0.01f}, {1, 0}});
    take.rx = Keys({{0, 35}, {0.7f, -2}, {1, 0}});
    take.rz = Keys({{0, -20}, {1, 0}});
    s["TakeUp"] = take;
    WeaponPoseClip away;
    away.py = Keys({{0, 0}, {1, -k.drawDrop}});
    away.rx = Keys({{0, 0}, {1, 35}});
    s["PutAway"] = away;
    WeaponPoseClip idle;  // breathing
    idle.seconds = 3.2f;
    idle.py = Keys({{0, 0}, {0.5f, -0.004f * light}, {1, 0}});
    idle.rx = Keys({{0, 0}, {0.5f, 0.5f * light}, {1, 0}});
    s["Idle"] = idle;
    WeaponPoseClip walk;  // two steps per cycle: side to side once, down at each step
    walk.seconds = 1.0f;
    walk.px = Keys({{0, 0}, {0.25f, 0.012f * light}, {0.75f, -0.012f * light}, {1, 0}});
    walk.py = Keys({{0, 0}, {0.25f, -0.01f * light}, {0.5f, 0}, {0.75f, -0.01f * light}, {1, 0}});
    walk.rz = Keys({{0, 0}, {0.25f, 1.5f * light}, {0.75f, -1.5f * light}, {1, 0}});
    s["Walk"] = walk;
    WeaponPoseClip run;  // held across the body, swinging harder
    run.seconds = 0.65f;
    run.px =
        Keys({{0, -0.03f}, {0.25f, -0.03f + 0.025f * light}, {0.75f, -0.03f - 0.025f * light}, {1, -0.03f}});
    run.py = Keys({{0, -0.03f}, {0.25f, -0.05f}, {0.5f, -0.03f}, {0.75f, -0.05f}, {1, -0.03f}});
    run.ry = Keys({{0, -18}, {1, -18}});
    run.rz = Keys({{0, 8}, {0.25f, 8 + 4 * light}, {0.75f, 8 - 4 * light}, {1, 8}});
    s["Run"] = run;
    WeaponPoseClip fire;  // the kick and its return
    fire.pz = Keys({{0, 0}, {k.kickPeak, -k.kickBack}, {1, 0}});
    fire.rx = Keys({{0, 0}, {k.kickPeak, -k.kickPitch}, {1, 0}});
    fire.py = Keys({{0, 0}, {k.kickPeak, k.kickBack * 0.3f}, {1, 0}});
    s["Fire"] = fire;
    WeaponPoseClip reload;  // down and turned over, worked on, back up
    reload.py = Keys({{0, 0}, {0.2f, -0.07f}, {0.55f, -0.09f}, {0.8f, -0.07f}, {1, 0}});
    reload.rx = Keys({{0, 0}, {0.2f, 12}, {0.5f, 16}, {0.8f, 12}, {1, 0}});
    reload.rz = Keys({{0, 0}, {0.2f, k.reloadRoll}, {0.8f, k.reloadRoll}, {1, 0}});
    s["Reload"] = reload;
    WeaponPoseClip sight;  // evaluated by how far the sight is up, 0..1
    sight.px = Keys({{0, 0}, {1, k.sightX}});
    sight.py = Keys({{0, 0}, {1, k.sightY}});
    sight.pz = Keys({{0, 0}, {1, -0.06f}});
    s["Sight"] = sight;
    return s;
}

const std::map<std::string, WeaponClipSetPtr>& Sets() {
    static const std::map<std::string, WeaponClipSetPtr> sets = [] {
        std::map<std::string, WeaponClipSetPtr> m;
        for (const Kind& k : kKinds) m[k.name] = std::make_shared<const WeaponClipSet>(Build(k));
        return m;
    }();
    return sets;
}

}  // namespace

bool HasWeaponClipSet(const std::string& name) {
    for (const Kind& k : kKinds)
        if (name == k.name) return true;
    return false;
}

std::string WeaponClipSetNames() {
    std::string out;
    for (const Kind& k : kKinds) out += (out.empty() ? "" : ", ") + std::string(k.name);
    return out;
}

WeaponClipSetPtr WeaponClips(const std::string& name) {
    return Sets().at(name);
}

}  // namespace content::art
