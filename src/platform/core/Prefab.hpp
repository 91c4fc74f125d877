#pragma once
// A template for scene objects: a name, a default pose and a builder for the object tree.
#include <functional>
#include <string>

#include "platform/math/Math.hpp"

namespace sv {

class SceneObject;

struct Prefab {
    std::string name;
    Vector3 position{0};
    Quaternion rotation{1, 0, 0, 0};
    Vector3 scale{1};
    // Adds components and children to the freshly made root object.
    std::function<void(SceneObject& root)> build;

    bool valid() const { return static_cast<bool>(build) || !name.empty(); }
};

}  // namespace sv
