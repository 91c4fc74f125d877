#pragma once
// How the sky, the shade and the haze of a scene look. Put it on the object of the scene's
// directional light (the sun): the drawer reads it from there. Without one the sky is the
// camera's background colour fading to a pale horizon, as before.
#include "platform/core/Object.hpp"
#include "platform/math/Math.hpp"

namespace sv {

class Atmosphere : public Component {
  public:
    Color skyTop{0.42f, 0.6f, 0.85f};
    Color skyHorizon{0.8f, 0.85f, 0.9f};
    Color skyGround{0.35f, 0.35f, 0.36f};  // below the horizon
    float sunDiscSize = 0.03f;             // angular radius of the sun in radians; 0 hides it
    // Light from everywhere: from the sky on faces that look up, from the ground on faces
    // that look down, blended between.
    Color ambientSky{0.42f, 0.45f, 0.5f};
    Color ambientGround{0.3f, 0.3f, 0.3f};
    Color fogColor{0.8f, 0.85f, 0.9f};
    float fogDensity = 0.006f;  // per metre, exponential
    // The area the sun's shadows cover: a sphere around this point. A radius of 0 follows
    // the camera instead.
    Vector3 shadowCenter{0};
    float shadowRadius = 0;
};

}  // namespace sv
