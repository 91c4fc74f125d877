// The parts of a weapon entry that decide how shooting feels: bullet spread by weapon state,
// recoil, sway and the jump bob, and the weapon's set of animation clips.
#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>

#include "content/DataCheck.hpp"
#include "content/WeaponTable.hpp"
#include "content/art/WeaponClips.hpp"

namespace content {
using nlohmann::json;

namespace {

// The names the weapon's animation system gives its states.
constexpr std::array<const char*, 11> kStates = {"Idle", "Walk", "Run",     "Fire",   "Sight", "Reload",
                                                 "Fall", "Jump", "TakeOut", "Crouch", "TakeUp"};

void ReadSpread(const Checker& c, const json& block, WeaponRecord& r) {
    const json& list = c.Array(block, "states", 0, 32);
    for (size_t i = 0; i < list.size(); ++i) {
        Checker sc(c.fileName(), c.where() + " state " + std::to_string(i));
        BulletSpreadParam p;
        p.state = sc.String(list[i], "state");
        if (std::none_of(kStates.begin(), kStates.end(), [&](const char* s) { return p.state == s; }))
            sc.Fail("state \"" + p.state +
                    "\" is not a weapon state (Idle, Walk, Run, Fire, Sight, Reload, "
                    "Fall, Jump, TakeOut, Crouch, TakeUp)");
        p.minX = sc.Float(list[i], "minX", -30, 30);
        p.maxX = sc.Float(list[i], "maxX", -30, 30);
        p.minY = sc.Float(list[i], "minY", -30, 30);
        p.maxY = sc.Float(list[i], "maxY", -30, 30);
        if (p.minX > p.maxX) sc.Fail("minX is above maxX");
        if (p.minY > p.maxY) sc.Fail("minY is above maxY");
        r.spread.push_back(p);
    }
}

void ReadRecoil(const Checker& c, const json& block, WeaponRecord& r) {
    RecoilRecord& k = r.recoil;
    // Quaternion components: beyond 0.2 a single shot would turn the view by tens of degrees.
    k.amplitudeX = c.Float(block, "amplitudeX", 0, 0.2f);
    k.amplitudeZmin = c.Float(block, "amplitudeZmin", 0, 0.2f);
    k.amplitudeZmax = c.Float(block, "amplitudeZmax", 0, 0.2f);
    // The blend factor is force x frame time; above 60 a frame would overshoot the kick.
    k.force = c.Float(block, "force", 0, 60);
    k.speed = c.Float(block, "speed", 0, 2);
    k.lockCamera = c.Bool(block, "lockCamera");
}

void ReadMotion(const Checker& c, const json& block, WeaponRecord& r) {
    WeaponMotionRecord& m = r.motion;
    m.staticY = c.Float(block, "staticY", -45, 45);
    m.maxYPosJump = c.Float(block, "maxYPosJump", -0.5f, 0.5f);
    m.smoothJump = c.Float(block, "smoothJump", 0, 60);
    m.smoothLand = c.Float(block, "smoothLand", 0, 60);
    m.useSway = c.Bool(block, "useSway");
    m.swayProblemSolve = c.Bool(block, "swayProblemSolve");
    m.clips = c.String(block, "clips");
    if (!art::HasWeaponClipSet(m.clips))
        c.Fail("clips \"" + m.clips + "\" names no clip set (" + art::WeaponClipSetNames() + ")");
}

}  // namespace

void ReadWeaponFeel(const std::string& file, const std::string& where, const json& e, WeaponRecord& r) {
    const Checker c(file, where);
    ReadSpread(Checker(file, where + " spread"), c.Field(e, "spread"), r);
    ReadRecoil(Checker(file, where + " recoil"), c.Field(e, "recoil"), r);
    ReadMotion(Checker(file, where + " motion"), c.Field(e, "motion"), r);
}

}  // namespace content
