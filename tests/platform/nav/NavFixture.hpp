#pragma once
// A small arena for navigation tests: a 20 m x 20 m floor (top at y = 0) and helpers to add
// boxes, bake and step.
#include <gtest/gtest.h>

#include "platform/core/Engine.hpp"
#include "platform/nav/NavAgent.hpp"
#include "platform/nav/NavBuildInput.hpp"
#include "platform/nav/NavMesh.hpp"
#include "platform/nav/NavSources.hpp"
#include "platform/nav/NavSystem.hpp"
#include "support/TestWorld.hpp"

namespace svtest {

class NavFixture : public TestWorld {
  protected:
    sv::SceneObject& Box(const char* name, sv::Vector3 center, sv::Vector3 size,
                         sv::NavSourceKind kind = sv::NavSourceKind::Obstacle,
                         int area = sv::kNavAreaWalkable) {
        sv::SceneObject& o = world().Create(name);
        o.transform().SetPosition(center);
        auto& b = o.AddComponent<sv::NavBoxSource>();
        b.size = size;
        b.kind = kind;
        b.area = area;
        return o;
    }
    sv::SceneObject& Floor(float half = 10.0f) {
        return Box("Floor", {0, -0.1f, 0}, {half * 2, 0.2f, half * 2}, sv::NavSourceKind::Walkable);
    }
    // A wall across z = 2 from x = -10 to x = 6, leaving a 4 m gap at the +x end.
    sv::SceneObject& Wall() { return Box("Wall", {-2, 1, 2}, {16, 2, 0.4f}); }

    sv::NavSystem& nav() { return sv::NavSystem::Get(); }
    void Bake() {
        std::string error;
        ASSERT_TRUE(nav().BakeScene(settings, nullptr, &error)) << error;
    }
    sv::NavAgent& Agent(const char* name, sv::Vector3 at) {
        sv::SceneObject& o = world().Create(name);
        o.transform().SetPosition(at);
        return o.AddComponent<sv::NavAgent>();
    }

    sv::NavBuildSettings settings;
};

}  // namespace svtest
