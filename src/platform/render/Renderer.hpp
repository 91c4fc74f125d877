#pragma once
// Renderers: what an object looks like. A mesh renderer draws a mesh by name, either one of
// the primitives ("Cube", "Sphere", "Capsule", "Cylinder", "Plane", "Quad", sized as below)
// or a named asset from content/, with one shared material per slot. Turning the component
// off hides the object's look and nothing else.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.hpp"
#include "platform/math/Math.hpp"
#include "platform/render/Material.hpp"

namespace sv {

// Cube: 1 x 1 x 1. Sphere: diameter 1. Capsule, Cylinder: height 2, diameter 1, along y.
// Plane: 10 x 10 on x and z, facing up. Quad: 1 x 1 on x and y, facing -z (toward a default camera).
enum class PrimitiveType { Cube, Sphere, Capsule, Cylinder, Plane, Quad };

std::optional<PrimitiveType> PrimitiveFromName(std::string_view name);
const char* PrimitiveName(PrimitiveType type);
Bounds PrimitiveBounds(PrimitiveType type);

class Renderer : public Component {
  public:
    bool castShadows = true;
    bool receiveShadows = true;
    int sortingOrder = 0;
    // Set on things that never move once built (walls, buildings): the drawer keeps their
    // share of the sun's shadow map between frames and redraws only the moving casters.
    bool stationary = false;

    // Slot 0, or nullptr when there is none.
    const std::shared_ptr<Material>& material() const;
    // Replaces slot 0 (adds it when there are no slots).
    void SetMaterial(std::shared_ptr<Material> m);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> list) { materials_ = std::move(list); }

    // In the object's own space, and as an axis-aligned box in world space.
    virtual Bounds localBounds() const { return {}; }
    virtual Bounds bounds() const;

    void OnCreate() override;

  private:
    std::vector<std::shared_ptr<Material>> materials_;
};

class MeshInstance : public Renderer {
  public:
    MeshInstance() = default;
    explicit MeshInstance(std::string meshName, std::shared_ptr<Material> m = nullptr);

    std::string mesh = "Cube";
    // Bounds of a mesh that is not a primitive, as its content gives them.
    std::optional<Bounds> meshBounds;

    std::optional<PrimitiveType> primitive() const { return PrimitiveFromName(mesh); }
    Bounds localBounds() const override;
};

// A mesh bent by a rig; the bones are the animator's, rootBone anchors the mesh.
class SkinnedMeshInstance : public MeshInstance {
  public:
    using MeshInstance::MeshInstance;
    Ref<Transform> rootBone;
};

}  // namespace sv
