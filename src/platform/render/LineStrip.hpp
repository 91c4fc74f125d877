#pragma once
// A line through points, with a width and a colour that run from start to end.
#include <span>
#include <vector>

#include "platform/render/Renderer.hpp"

namespace sv {

class LineStrip : public Renderer {
  public:
    float startWidth = 1;
    float endWidth = 1;
    float widthMultiplier = 1;
    Color startColor = Color::White();
    Color endColor = Color::White();
    bool useWorldSpace = true;  // else the points are in the object's space
    bool loop = false;          // joins the last point to the first

    int positionCount() const { return static_cast<int>(positions_.size()); }
    // Growing keeps the existing points and adds points at the origin.
    void SetPositionCount(int count);
    // An index outside [0, positionCount) is logged and ignored.
    void SetPosition(int index, const Vector3& p);
    Vector3 GetPosition(int index) const;
    void SetPositions(std::span<const Vector3> points);
    const std::vector<Vector3>& positions() const { return positions_; }
    // World-space points, whatever the space they are kept in.
    std::vector<Vector3> WorldPositions() const;

    // Along the line, t from 0 (first point) to 1 (last).
    float WidthAt(float t) const;
    Color ColorAt(float t) const;

    Bounds localBounds() const override;
    Bounds bounds() const override;

  private:
    std::vector<Vector3> positions_;
};

}  // namespace sv
