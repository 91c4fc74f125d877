#pragma once
// Small arenas for the enemy tests: a floor, walls, a player to look at and shoot, and a nav
// mesh baked from them.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Engine.hpp"
#include "platform/nav/NavSources.hpp"
#include "platform/nav/NavSystem.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/PhysicsMaterial.hpp"
#include "support/TestWorld.hpp"

namespace svtest {

class EnemyFixture : public TestWorld {
  protected:
    // A box that blocks shots and sight (and the nav mesh).
    sv::SceneObject& Wall(const std::string& name, sv::Vector3 center, sv::Vector3 size,
                          const char* material = nullptr, const char* tag = nullptr) {
        auto& o = sv::CreateObject(name);
        o.transform().SetPosition(center);
        auto& c = o.AddComponent<sv::BoxCollider>(size);
        if (material) c.SetSharedMaterial(sv::PhysicsMaterial::Find(material));
        if (tag) o.SetTag(tag);
        auto& nav = o.AddComponent<sv::NavBoxSource>();
        nav.size = size;
        nav.kind = sv::NavSourceKind::Obstacle;
        return o;
    }
    // Ground whose top is y = 0, walkable.
    sv::SceneObject& Floor(float half = 25.0f, const char* tag = "Dirt") {
        auto& o = sv::CreateObject("Floor");
        o.SetTag(tag);
        o.transform().SetPosition({0, -0.5f, 0});
        o.AddComponent<sv::BoxCollider>(sv::Vector3(half * 2, 1, half * 2));
        auto& nav = o.AddComponent<sv::NavBoxSource>();
        nav.size = {half * 2, 1, half * 2};
        nav.kind = sv::NavSourceKind::Walkable;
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
    void Bake() {
        sv::NavBuildSettings s;
        s.agentRadius = 0.35f;
        std::string error;
        ASSERT_TRUE(sv::NavSystem::Get().BakeScene(s, nullptr, &error)) << error;
    }
};

}  // namespace svtest
