/*
 * Stores a scene object's local pose and its parent and child links. No world pose is stored, so
 * world values have to be worked out from the local pose and the parent chain when asked for. The
 * Euler and forward setters reduce to a quaternion. World links new objects in and takes destroyed
 * ones out through the private attach and detach methods.
 */
#pragma once
// Position, rotation and scale of a scene object, and its place in the hierarchy.
#include <string_view>
#include <vector>

#include "platform/core/Ref.hpp"
#include "platform/math/Math.hpp"

namespace sv {

class SceneObject;

enum class Space { World, Self };

class Transform : public Referable {
public:
    explicit Transform(SceneObject& owner) : object_(&owner) {}

    SceneObject& object() const { return *object_; }

    // Local pose, relative to the parent.
    const Vector3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p) { localPosition_ = p; }
    const Quaternion& localRotation() const { return localRotation_; }
    // Normalizing keeps the quaternion at unit length, so rounding errors from repeated
    // multiplication do not build up and distort rotated vectors.
    void SetLocalRotation(const Quaternion& q) { localRotation_ = glm::normalize(q); }
    const Vector3& localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s) { localScale_ = s; }
    // Angles are derived from the quaternion, so they may differ from the ones last set while
    // meaning the same rotation.
    Vector3 localEulerAngles() const { return math::EulerAngles(localRotation_); }
    void SetLocalEulerAngles(const Vector3& e) { localRotation_ = math::Euler(e); }

    // World pose.
    Vector3 position() const;
    void SetPosition(const Vector3& p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 eulerAngles() const { return math::EulerAngles(rotation()); }
    void SetEulerAngles(const Vector3& e) { SetRotation(math::Euler(e)); }
    Vector3 lossyScale() const;
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 forward() const { return rotation() * math::kForward; }
    Vector3 right() const { return rotation() * math::kRight; }
    Vector3 up() const { return rotation() * math::kUp; }
    void SetForward(const Vector3& f) { SetRotation(math::LookRotation(f)); }

    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(const Vector3& world) const { return glm::inverse(rotation()) * world; }
    // Scale is applied before rotation and position is left out: with no rotation and a scale of
    // 2, (1,0,0) gives (2,0,0), where TransformDirection gives (1,0,0).
    Vector3 TransformVector(const Vector3& local) const { return rotation() * (lossyScale() * local); }
    Vector3 InverseTransformVector(const Vector3& world) const;
    Matrix4 localToWorld() const;

    void Translate(const Vector3& delta, Space space = Space::Self);
    void Rotate(const Vector3& eulerDegrees, Space space = Space::Self);
    void Rotate(const Vector3& axis, float degrees, Space space = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    void LookAt(const Vector3& worldTarget, const Vector3& worldUp = math::kUp);

    // Hierarchy.
    Transform* parent() const { return parent_; }
    Transform& root();
    // keepWorld keeps the world pose; otherwise the local pose is kept as is.
    void SetParent(Transform* newParent, bool keepWorld = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    // This is the live list, so attaching or detaching a child while looping over it can
    // invalidate the iterators.
    const std::vector<Transform*>& children() const { return children_; }
    // Descendant by path ("Panel/Button"); nullptr if none.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& other) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    void DetachChildren();

private:
    friend class SceneObject;
    friend class World;
    void AttachChild(Transform* child, int index = -1);
    void DetachChild(Transform* child);

    SceneObject* object_;
    // Null marks a root, which is how World::Roots picks them.
    Transform* parent_ = nullptr;
    // Not owned: World holds the objects, and DestroyNow clears this list once the children are
    // freed.
    std::vector<Transform*> children_;
    Vector3 localPosition_{0};
    // GLM takes w first, so this is the identity rotation.
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1};
};

}  // namespace sv
