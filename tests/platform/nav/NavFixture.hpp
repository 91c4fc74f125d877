#pragma once
// A small arena for navigation tests: a 20 m x 20 m floor (top at y = 0) and boxes that only the
// nav mesh sees.
#include <gtest/gtest.h>

#include "platform/nav/NavAgent.hpp"
#include "platform/nav/NavBuildInput.hpp"
#include "support/NavArena.hpp"

namespace svtest {

class NavFixture : public NavArena {
  protected:
    sv::SceneObject& Box(const char* name, sv::Vector3 center, sv::Vector3 size,
                         sv::NavSourceKind kind = sv::NavSourceKind::Obstacle,
                         int area = sv::kNavAreaWalkable) {
        return Block(name, center, size, kind, false, area);
    }
    sv::SceneObject& Floor(float half = 10.0f) { return Ground(half, 0.2f, false); }
    // A wall across z = 2 from x = -10 to x = 6, leaving a 4 m gap at the +x end.
    sv::SceneObject& Wall() { return Box("Wall", {-2, 1, 2}, {16, 2, 0.4f}); }

    sv::NavAgent& Agent(const char* name, sv::Vector3 at) {
        sv::SceneObject& o = world().Create(name);
        o.transform().SetPosition(at);
        return o.AddComponent<sv::NavAgent>();
    }
};

}  // namespace svtest
