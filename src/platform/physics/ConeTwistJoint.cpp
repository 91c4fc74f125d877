/*
 * Joins the joint to the physics world while it is enabled and passes later edits on. The setters
 * store their value and call Changed, without comparing old and new, so setting the same value
 * still notifies the world.
 */
#include "platform/physics/ConeTwistJoint.hpp"

#include "platform/physics/detail/Access.hpp"

namespace sv {

using physics_detail::WorldIfAny;
using physics_detail::WorldOf;

void ConeTwistJoint::OnEnabled() {
    WorldOf(*this).AddJoint(*this);
}

void ConeTwistJoint::OnDisabled() {
    if (auto* w = WorldIfAny(*this)) w->RemoveJoint(*this);
}

// 0xFFFFFFFF in proxy_ means the world does not hold the joint; edits made then are just stored.
void ConeTwistJoint::Changed() {
    if (proxy_ == 0xFFFFFFFFu) return;
    if (auto* w = WorldIfAny(*this)) w->JointChanged(*this);
}

bool ConeTwistJoint::active() const {
    auto* w = proxy_ == 0xFFFFFFFFu ? nullptr : WorldIfAny(*this);
    return w && w->JointActive(*this);
}

void ConeTwistJoint::SetConnectedBody(Rigidbody* body) {
    connected_ = body;
    Changed();
}
void ConeTwistJoint::SetAnchor(const Vector3& a) {
    anchor_ = a;
    Changed();
}
void ConeTwistJoint::SetAxis(const Vector3& a) {
    axis_ = a;
    Changed();
}
void ConeTwistJoint::SetSwingAxis(const Vector3& a) {
    swingAxis_ = a;
    Changed();
}
void ConeTwistJoint::SetTwistLimit(float degrees) {
    // Out-of-range angles are pulled in: 200 becomes 180 and -5 becomes 0.
    twistLimit_ = math::Clamp(degrees, 0.0f, 180.0f);
    Changed();
}
void ConeTwistJoint::SetSwingLimits(float degrees1, float degrees2) {
    swing1_ = math::Clamp(degrees1, 0.0f, 180.0f);
    swing2_ = math::Clamp(degrees2, 0.0f, 180.0f);
    Changed();
}

}  // namespace sv
