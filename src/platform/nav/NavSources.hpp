#pragma once
// Components that mark a scene object's geometry as nav-mesh build input. They take the
// object's world pose (position, rotation, scale) at the moment of baking; changing them later
// changes nothing until the next bake.
#include <string>
#include <vector>

#include "platform/core/Object.hpp"
#include "platform/nav/NavTypes.hpp"

namespace sv {

class NavBuildInput;

class NavSource : public Component {
  public:
    NavSourceKind kind = NavSourceKind::Walkable;
    int area = kNavAreaWalkable;  // for walkable sources; 0..15

    // Adds this source's geometry in world space; false with a reason for bad data.
    virtual bool AppendTo(NavBuildInput& input, std::string* error) const = 0;
};

// A box in the object's local space (centre and size), walkable on top or an obstacle.
class NavBoxSource : public NavSource {
  public:
    Vector3 center{0};
    Vector3 size{1};

    bool AppendTo(NavBuildInput& input, std::string* error) const override;
};

// Triangles in the object's local space. Walkable meshes are surfaces (floors, ramps, stairs,
// bridges with room beneath); obstacle meshes are solids.
class NavMeshSource : public NavSource {
  public:
    std::vector<Vector3> vertices;
    std::vector<int> indices;  // three per triangle

    bool AppendTo(NavBuildInput& input, std::string* error) const override;
};

}  // namespace sv
