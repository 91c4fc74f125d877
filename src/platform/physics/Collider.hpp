#pragma once
// Colliders: the solid (or trigger) shapes of scene objects. A collider joins the physics
// world while it is enabled on an active object, and leaves it when disabled, hidden or
// destroyed. Without a rigid body it is static: it stays where its transform puts it (moving
// the transform moves it at the next step). Under a rigid body (on the body's object or any
// child object without a body of its own) a solid collider becomes part of that body; each
// keeps its own object, tag, layer and material, and queries report the collider that was hit.
//
// Sizes are in the object's local space and scale with the transform (see PhysicsTypes.hpp
// for units). The collider's layer is its object's layer.
#include <cstdint>

#include "platform/core/Object.hpp"
#include "platform/physics/PhysicsMaterial.hpp"
#include "platform/physics/PhysicsTypes.hpp"

namespace sv {

class Rigidbody;
class TriangleMesh;
namespace physics_detail {
class BulletWorld;
}

class Collider : public Component {
  public:
    enum class Shape : uint8_t { Box, Sphere, Capsule, Mesh, Controller };

    Shape shapeType() const { return shape_; }

    // Triggers report overlaps (OnTriggerBegin/Stay/End) instead of colliding.
    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    // Offset of the shape's centre from the object's origin, local space.
    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& center);
    // nullptr: default friction and no bounce; surfaces without a material have no name.
    const PhysicsMaterialRef& sharedMaterial() const { return material_; }
    void SetSharedMaterial(PhysicsMaterialRef material);

    // The rigid body this collider moves with, if any.
    Rigidbody* attachedRigidbody() const { return body_.get(); }
    // Whether the collider is in the physics world now (enabled on an active object).
    bool inWorld() const { return proxy_ != kNoProxy; }
    // World-space box around the shape; empty (zero extents at the object) when not in the world.
    Bounds bounds() const;
    int layer() const { return object().layer(); }

    static constexpr uint32_t kNoProxy = 0xFFFFFFFFu;

    // What the physics world needs to build the shape, before the transform's scale.
    struct ShapeSpec {
        Shape type = Shape::Box;
        Vector3 halfExtents{0.5f};
        float radius = 0.5f;
        float height = 2.0f;  // capsules: total height, caps included
        int direction = 1;    // capsules: 0 = x, 1 = y, 2 = z axis
        const TriangleMesh* mesh = nullptr;
    };
    virtual ShapeSpec DescribeShape() const = 0;

  protected:
    explicit Collider(Shape shape) : shape_(shape) {}
    void OnEnabled() override;
    void OnDisabled() override;
    // A size, centre, trigger or material change: the world rebuilds the shape.
    void ShapeChanged();

  private:
    friend class physics_detail::BulletWorld;
    Shape shape_;
    bool isTrigger_ = false;
    Vector3 center_{0};
    PhysicsMaterialRef material_;
    uint32_t proxy_ = kNoProxy;
    Ref<Rigidbody> body_;
};

class BoxCollider final : public Collider {
  public:
    BoxCollider() : Collider(Shape::Box) {}
    explicit BoxCollider(const Vector3& size, const Vector3& center = Vector3(0)) : Collider(Shape::Box) {
        size_ = size;
        SetCenter(center);
    }
    // Full edge lengths along the local axes.
    const Vector3& size() const { return size_; }
    void SetSize(const Vector3& size);
    ShapeSpec DescribeShape() const override;

  private:
    Vector3 size_{1};
};

class SphereCollider final : public Collider {
  public:
    SphereCollider() : Collider(Shape::Sphere) {}
    explicit SphereCollider(float radius, const Vector3& center = Vector3(0)) : Collider(Shape::Sphere) {
        radius_ = radius;
        SetCenter(center);
    }
    float radius() const { return radius_; }
    void SetRadius(float radius);
    ShapeSpec DescribeShape() const override;

  private:
    float radius_ = 0.5f;
};

class CapsuleCollider final : public Collider {
  public:
    CapsuleCollider() : Collider(Shape::Capsule) {}
    CapsuleCollider(float radius, float height, int direction = 1, const Vector3& center = Vector3(0))
        : Collider(Shape::Capsule) {
        radius_ = radius;
        height_ = height;
        direction_ = direction;
        SetCenter(center);
    }
    float radius() const { return radius_; }
    void SetRadius(float radius);
    // Total height, caps included; a height below 2 × radius gives a sphere.
    float height() const { return height_; }
    void SetHeight(float height);
    // Axis of the capsule: 0 = local x, 1 = local y, 2 = local z.
    int direction() const { return direction_; }
    void SetDirection(int direction);
    ShapeSpec DescribeShape() const override;

  private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace sv
