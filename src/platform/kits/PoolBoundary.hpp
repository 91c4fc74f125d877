#pragma once
// A box volume at the edge of the play area: pooled instances whose position enters it go back
// to their pool (stray projectiles and effects that flew off the map). Other objects are left
// alone. The box is centre and size in the boundary object's own space.
#include "platform/core/Object.hpp"
#include "platform/math/Math.hpp"

namespace sv {

class PoolBoundary : public Component {
  public:
    Vector3 center{0};
    Vector3 size{1};

    bool Contains(const Vector3& worldPoint) const;
    int returnedCount() const { return returned_; }

    void OnLateFrame() override;

  private:
    int returned_ = 0;
};

}  // namespace sv
