#pragma once
// A light as the drawer reads it. Directional lights shine along the transform's forward.
#include "platform/core/Object.hpp"
#include "platform/math/Math.hpp"

namespace sv {

enum class LightType { Directional, Point, Spot };
enum class ShadowMode { None, Hard, Soft };

class Light : public Component {
  public:
    LightType type = LightType::Directional;
    Color color = Color::White();
    float intensity = 1;
    float range = 10;      // point and spot
    float spotAngle = 30;  // spot, full cone angle in degrees
    ShadowMode shadows = ShadowMode::None;
    int cullingMask = -1;

    void OnCreate() override;
};

}  // namespace sv
