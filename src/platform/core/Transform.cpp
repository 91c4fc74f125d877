/*
 * Places objects in a tree by storing position, rotation and scale relative to the parent and
 * deriving world values on demand. World getters recurse up the parent chain, and world setters
 * convert into the parent's space before storing, so moving a parent carries its children along
 * with no update pass. Parent and child links are kept on both sides and must change together,
 * which AttachChild and DetachChild do for SetParent.
 */
#include "platform/core/Transform.hpp"

#include <algorithm>

#include "platform/core/Object.hpp"

namespace sv {

Vector3 Transform::position() const {
    if (!parent_) return localPosition_;
    return parent_->TransformPoint(localPosition_);
}

void Transform::SetPosition(const Vector3& p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
}

Quaternion Transform::rotation() const {
    if (!parent_) return localRotation_;
    return glm::normalize(parent_->rotation() * localRotation_);
}

void Transform::SetRotation(const Quaternion& q) {
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

// Multiplies the scales per axis and ignores rotation. Under a parent scaled (2, 1, 1), a child
// turned 90 degrees about z still reports 2 on x, although it is its y axis that gets stretched.
Vector3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    Vector3 p = localPosition_ + localRotation_ * (localScale_ * local);
    return parent_ ? parent_->TransformPoint(p) : p;
}

// Undoes TransformPoint in reverse order: parent, offset, rotation, scale. For an unrotated root
// at (1, 0, 0) with scale 2, world (5, 0, 0) gives (2, 0, 0). An axis with zero scale yields 0
// instead of infinity.
Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    const Vector3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
    const Vector3 d = glm::inverse(localRotation_) * (inParent - localPosition_);
    auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    return {safeDiv(d.x, localScale_.x), safeDiv(d.y, localScale_.y), safeDiv(d.z, localScale_.z)};
}

Vector3 Transform::InverseTransformVector(const Vector3& world) const {
    const Vector3 d = glm::inverse(rotation()) * world;
    const Vector3 s = lossyScale();
    auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    return {safeDiv(d.x, s.x), safeDiv(d.y, s.y), safeDiv(d.z, s.z)};
}

Matrix4 Transform::localToWorld() const {
    // Scale applies first, then rotation, then translation, the same order as in TransformPoint.
    Matrix4 m = glm::translate(Matrix4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                glm::scale(Matrix4(1.0f), localScale_);
    return parent_ ? parent_->localToWorld() * m : m;
}

void Transform::Translate(const Vector3& delta, Space space) {
    if (space == Space::Self) SetPosition(position() + TransformDirection(delta));
    else SetPosition(position() + delta);
}

void Transform::Rotate(const Vector3& euler, Space space) {
    const Quaternion q = math::Euler(euler);
    // Multiplying on the right turns about the object's own axes; on the left, as below, about the
    // world's.
    if (space == Space::Self) SetLocalRotation(localRotation_ * q);
    else SetRotation(q * rotation());
}

void Transform::Rotate(const Vector3& axis, float degrees, Space space) {
    if (space == Space::Self) SetLocalRotation(localRotation_ * math::AngleAxis(degrees, axis));
    else SetRotation(math::AngleAxis(degrees, axis) * rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    const Quaternion q = math::AngleAxis(degrees, axis);
    // Swings the offset from the point, then turns the object by the same amount. Half a turn
    // about y around the origin takes (1, 0, 0) to (-1, 0, 0).
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    const Vector3 d = target - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation is left as it
    // was.
    if (glm::dot(d, d) < 1e-12f) return;
    SetRotation(math::LookRotation(d, worldUp));
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= static_cast<int>(children_.size())) return nullptr;
    return children_[static_cast<size_t>(index)];
}

// Descends one name per slash-separated part, taking the first matching child that isn't queued
// for destruction. It doesn't backtrack: if two children are called A and only the second has a B,
// "A/B" finds nothing. An empty path gives nullptr.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_) {
            if (c->object().name() == part && !c->object().destroyQueued()) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return cur == this ? nullptr : const_cast<Transform*>(cur);
}

// A transform counts as a child of itself, which also lets SetParent refuse it as its own parent.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::find(sib.begin(), sib.end(), this));
    // Clamped after the removal, so index is the final position: in A, B, C, moving A to 1 gives
    // B, A, C. SetAsLastSibling relies on this, as it passes the count before removal.
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

// Links only the new side; the child must already be detached from any former parent. An index out
// of range appends.
void Transform::AttachChild(Transform* child, int index) {
    if (index < 0 || index > static_cast<int>(children_.size())) children_.push_back(child);
    else children_.insert(children_.begin() + index, child);
    child->parent_ = this;
}

void Transform::DetachChild(Transform* child) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) children_.erase(it);
    child->parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool keepWorld) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(*this)) return;  // would make a cycle
    // World values are read before relinking, because they are computed through the old parent.
    const Vector3 wp = position();
    const Quaternion wr = rotation();
    const Vector3 ws = lossyScale();
    if (parent_) parent_->DetachChild(this);
    if (newParent) newParent->AttachChild(this);
    if (keepWorld) {
        SetPosition(wp);
        SetRotation(wr);
        const Vector3 ps = newParent ? newParent->lossyScale() : Vector3(1);
        // A world scale of 6 under a parent scale of 2 becomes 3 locally. Where the parent's scale
        // is 0, the world value is stored unchanged.
        auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : a; };
        localScale_ = {safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)};
    }
    // A root has no parent to switch it off, hence true.
    object_->PropagateActive(newParent ? newParent->object().activeInHierarchy() : true);
}

void Transform::DetachChildren() {
    // Iterates over a copy, since each SetParent removes an element from children_.
    auto copy = children_;
    for (Transform* c : copy) c->SetParent(nullptr, true);
}

}  // namespace sv
