/*
 * Keeps the physics world in step with a collider's settings. Enabling hands the collider to the
 * world and disabling takes it out. In between, the setters store a new value and go through
 * ShapeChanged, which has the world rebuild the collider. DescribeShape passes on the unscaled
 * sizes of the concrete type.
 */
#include "platform/physics/Collider.hpp"

#include "platform/physics/detail/Access.hpp"

namespace sv {

using physics_detail::WorldIfAny;
using physics_detail::WorldOf;

void Collider::OnEnabled() {
    WorldOf(*this).AddCollider(*this);
}

void Collider::OnDisabled() {
    if (auto* w = WorldIfAny(*this)) w->RemoveCollider(*this);
}

// Does nothing for a collider outside the world, so the constructors that call SetCenter touch no
// world; the stored values are read once the collider joins.
void Collider::ShapeChanged() {
    if (!inWorld() || !created()) return;
    if (auto* w = WorldIfAny(*this)) w->RebuildCollider(*this);
}

void Collider::SetTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider::SetCenter(const Vector3& center) {
    if (center_ == center) return;
    center_ = center;
    ShapeChanged();
}

void Collider::SetSharedMaterial(PhysicsMaterialRef material) {
    if (material_ == material) return;
    material_ = std::move(material);
    ShapeChanged();
}

// Outside the world the box sits at the object's position and leaves center_ out.
Bounds Collider::bounds() const {
    if (auto* w = inWorld() ? WorldIfAny(*this) : nullptr) return w->BoundsOf(*this);
    Bounds b;
    b.center = transform().position();
    return b;
}

void BoxCollider::SetSize(const Vector3& size) {
    if (size_ == size) return;
    size_ = size;
    ShapeChanged();
}

Collider::ShapeSpec BoxCollider::DescribeShape() const {
    ShapeSpec s;
    s.type = Shape::Box;
    s.halfExtents = size_ * 0.5f;
    return s;
}

void SphereCollider::SetRadius(float radius) {
    if (radius_ == radius) return;
    radius_ = radius;
    ShapeChanged();
}

Collider::ShapeSpec SphereCollider::DescribeShape() const {
    ShapeSpec s;
    s.type = Shape::Sphere;
    s.radius = radius_;
    return s;
}

void CapsuleCollider::SetRadius(float radius) {
    if (radius_ == radius) return;
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (height_ == height) return;
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int direction) {
    // Clamped before the comparison, so 5 on a capsule already at 2 causes no rebuild.
    direction = math::Clamp(direction, 0, 2);
    if (direction_ == direction) return;
    direction_ = direction;
    ShapeChanged();
}

Collider::ShapeSpec CapsuleCollider::DescribeShape() const {
    ShapeSpec s;
    s.type = Shape::Capsule;
    s.radius = radius_;
    s.height = height_;
    s.direction = direction_;
    return s;
}

}  // namespace sv
