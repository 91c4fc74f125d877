#pragma once
// Surface properties shared by colliders. A material is immutable once made, so one instance
// can be shared by every collider of a kind of surface; the game tells surfaces apart by name.
#include <memory>
#include <string>
#include <string_view>

namespace sv {

class PhysicsMaterial {
  public:
    // friction: 0 (ice) .. 1 and above (rubber); bounciness: 0 (no bounce) .. 1 (keeps all speed).
    PhysicsMaterial(std::string name, float friction, float bounciness);

    const std::string& name() const { return name_; }
    float friction() const { return friction_; }
    float bounciness() const { return bounciness_; }

    // Values used for colliders without a material.
    static constexpr float kDefaultFriction = 0.6f;
    static constexpr float kDefaultBounciness = 0.0f;

    // A new shared material.
    static std::shared_ptr<const PhysicsMaterial> Create(std::string name, float friction, float bounciness);
    // The built-in shared surface of this name: "Wood", "Sand", "Stone" or "Metal" (the same
    // instance every time); nullptr for other names.
    static std::shared_ptr<const PhysicsMaterial> Find(std::string_view name);

  private:
    std::string name_;
    float friction_;
    float bounciness_;
};

using PhysicsMaterialRef = std::shared_ptr<const PhysicsMaterial>;

}  // namespace sv
