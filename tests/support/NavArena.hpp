#pragma once
// Ground, blocks and a nav mesh baked from them, for tests that walk, path or fight on a floor:
// the navigation tests, the squad kit's soldiers and the game's enemies all build on it.
#include <string>

#include "platform/core/Engine.hpp"
#include "platform/nav/NavMesh.hpp"
#include "platform/nav/NavSources.hpp"
#include "platform/nav/NavSystem.hpp"
#include "support/TestWorld.hpp"

namespace svtest {

class NavArena : public TestWorld {
  protected:
    // A box the nav mesh sees as `kind`; a solid one has a collider too, so that it also stops
    // bodies, shots and sight.
    sv::SceneObject& Block(const std::string& name, sv::Vector3 center, sv::Vector3 size,
                           sv::NavSourceKind kind = sv::NavSourceKind::Obstacle, bool solid = true,
                           int area = sv::kNavAreaWalkable);
    // Walkable ground whose top is y = 0, reaching `half` metres each way from the origin.
    sv::SceneObject& Ground(float half = 30.0f, float thickness = 1.0f, bool solid = true);
    // Bakes the scene's sources with `settings`; fails the test if that cannot be done.
    void Bake();
    sv::NavSystem& nav() { return sv::NavSystem::Get(); }

    sv::NavBuildSettings settings;
};

}  // namespace svtest
