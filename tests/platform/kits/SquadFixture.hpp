/*
 * Builds armed soldiers and a target player in code and gathers what happens to them in plain
 * fields a test can read. A test lays out the ground and bakes it first, then places the player
 * and soldiers. Callbacks on the agent and the gun write into the fixture's own deaths, loot and
 * damage totals. These totals start at zero for a fixture object and add up over its whole test,
 * across all of its soldiers.
 */
#pragma once
// Squad soldiers built from the kit's parts alone, on a floor with a nav mesh, and a player
// whose hits are counted through the gun's hook.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Engine.hpp"
#include "platform/kits/squad/AimAssistMarker.hpp"
#include "platform/kits/squad/HitBox.hpp"
#include "platform/kits/squad/SquadAgent.hpp"
#include "platform/kits/squad/SquadAim.hpp"
#include "platform/kits/squad/SquadCaptain.hpp"
#include "platform/kits/squad/SquadGun.hpp"
#include "platform/kits/squad/SquadSoldier.hpp"
#include "platform/nav/NavAgent.hpp"
#include "platform/physics/CharacterController.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "support/NavArena.hpp"

namespace svtest {

class SquadFixture : public NavArena {
  protected:
    // Same radius as the NavAgent and the player's capsule below. It is set in the constructor so
    // that it is in place before a test bakes the mesh.
    SquadFixture() { settings.agentRadius = 0.35f; }
    // Remembers the object in `player`, which the gun callback compares by address. The capsule's
    // centre is at half its height (0.9 of 1.8), so `at` is where the feet stand.
    sv::SceneObject& ThePlayer(sv::Vector3 at) {
        auto& p = sv::CreateObject("Player");
        p.SetTag("Player");
        p.transform().SetPosition(at);
        auto& cc = p.AddComponent<sv::CharacterController>();
        cc.SetRadius(0.35f);
        cc.SetHeight(1.8f);
        cc.SetCenter({0, 0.9f, 0});
        player = &p;
        return p;
    }

    // Plain pointers into a spawned object. They own nothing and must not be used once that object
    // has been destroyed.
    struct Soldier {
        sv::squad::SquadAgent* agent;
        sv::squad::SquadSoldier* mind;
        sv::squad::SquadGun* gun;
        sv::SceneObject* obj;
    };
    // Spawns from a prefab whose builder assembles the whole body, then sets team and callbacks on
    // the finished object. Code that runs while the parts are being added therefore does not see
    // the team given here.
    Soldier Make(int team, sv::Vector3 at, float yaw = 0) {
        sv::Prefab p{
            "Soldier" + std::to_string(team), {}, sv::math::kIdentity, {1, 1, 1}, [](sv::SceneObject& root) {
                root.SetTag("AI");
                root.AddComponent<sv::squad::SoldierHealth>();
                root.AddComponent<sv::squad::SquadAgent>();
                auto& nav = root.AddComponent<sv::NavAgent>();
                nav.radius = 0.35f;
                // y is the height of the box centre and h its full height. The boxes stack with
                // hardly a gap: Lower covers 0.15 to 0.95, Upper ends at 1.25, Chest at 1.55, and
                // Head covers 1.57 to 1.83.
                struct Part {
                    const char* name;
                    float y, h;
                };
                for (Part part : {Part{"Lower", 0.55f, 0.8f}, Part{"Upper", 1.1f, 0.3f},
                                  Part{"Chest", 1.4f, 0.3f}, Part{"Head", 1.7f, 0.26f}}) {
                    auto& o = sv::CreateObject(part.name, &root.transform());
                    o.SetTag(part.name);
                    o.transform().SetLocalPosition({0, part.y, 0});
                    o.AddComponent<sv::BoxCollider>(sv::Vector3(0.45f, part.h, 0.3f));
                    // Kinematic while alive, so physics does not pull the parts off the body; the
                    // death test expects this to be switched off.
                    o.AddComponent<sv::Rigidbody>().SetKinematic(true);
                    o.AddComponent<sv::squad::HitBox>();
                }
                auto& muzzle = sv::CreateObject("Muzzle", &root.transform());
                // At chest height and well ahead of the boxes, whose front faces are at z 0.15, so
                // a shot starts outside the shooter's own body.
                muzzle.transform().SetLocalPosition({0, 1.4f, 0.7f});
                auto& marker = sv::CreateObject("AimAssist", &root.transform());
                marker.AddComponent<sv::squad::AimAssistMarker>();
                auto& gun = root.AddComponent<sv::squad::SquadGun>();
                gun.bulletSpawnPoint = &muzzle.transform();
                auto& aim = root.AddComponent<sv::squad::SquadAim>();
                aim.aimPoint = &muzzle.transform();
                root.AddComponent<sv::squad::SquadSoldier>();
            }};
        auto& obj = world().Spawn(p, at, sv::math::Euler(0, yaw, 0));
        Soldier s{obj.Get<sv::squad::SquadAgent>(), obj.Get<sv::squad::SquadSoldier>(),
                  obj.Get<sv::squad::SquadGun>(), &obj};
        s.agent->team = team;
        s.agent->reportDeath = [this](int t, bool byPlayer) { deaths.push_back({t, byPlayer}); };
        s.agent->dropLoot = [this] { ++loot; };
        // Reads `player` when the hit happens, not when the soldier is made, so ThePlayer may be
        // called before or after Make.
        s.gun->damageOther = [this](sv::SceneObject& victim, float damage, sv::SceneObject&) {
            if (&victim == player) playerDamage += damage;
        };
        return s;
    }
    float Health(const Soldier& s) const { return s.agent->health->health; }
    // Sends the damage through the chest hit box, the same path a hit takes, instead of changing
    // the health directly.
    void Hurt(const Soldier& s, float amount, bool byPlayer, sv::Vector3 push = {0, 0, 1}) {
        s.obj->transform().Find("Chest")->object().Get<sv::squad::HitBox>()->ApplyDamage(amount, 2, push,
                                                                                         byPlayer);
    }

    sv::SceneObject* player = nullptr;
    float playerDamage = 0;
    std::vector<std::pair<int, bool>> deaths;
    int loot = 0;
};

}  // namespace svtest
