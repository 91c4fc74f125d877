#pragma once
// Small arenas for the enemy tests: a floor, walls, a player to look at and shoot, and a nav
// mesh baked from them.
#include <gtest/gtest.h>

#include <string>

#include "platform/physics/Collider.hpp"
#include "platform/physics/PhysicsMaterial.hpp"
#include "support/NavArena.hpp"

namespace svtest {

class EnemyFixture : public NavArena {
  protected:
    EnemyFixture() { settings.agentRadius = 0.35f; }
    // A box that blocks shots and sight (and the nav mesh).
    sv::SceneObject& Wall(const std::string& name, sv::Vector3 center, sv::Vector3 size,
                          const char* material = nullptr, const char* tag = nullptr) {
        auto& o = Block(name, center, size);
        if (material) o.Get<sv::BoxCollider>()->SetSharedMaterial(sv::PhysicsMaterial::Find(material));
        if (tag) o.SetTag(tag);
        return o;
    }
    // Ground whose top is y = 0, walkable.
    sv::SceneObject& Floor(float half = 25.0f, const char* tag = "Dirt") {
        auto& o = Ground(half);
        o.SetTag(tag);
        return o;
    }
    // The player: a body capsule on the floor, tagged "Player".
    sv::SceneObject& Player(sv::Vector3 at) {
        auto& p = sv::CreateObject("Player");
        p.SetTag("Player");
        p.transform().SetPosition(at);
        p.AddComponent<sv::CapsuleCollider>(0.35f, 1.8f, 1, sv::Vector3(0, 0.9f, 0));
        return p;
    }
};

}  // namespace svtest
