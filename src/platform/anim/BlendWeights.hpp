#pragma once
// Weights of the clips of a blend tree for the current parameter values. Weights are in
// [0, 1] and add up to 1.
#include <span>

#include "platform/math/Math.hpp"

namespace sv::blend {

// Thresholds in ascending order. Values below the first or above the last give that clip
// alone; between two thresholds the weight is shared linearly.
void Weights1D(std::span<const float> thresholds, float value, std::span<float> out);

// Gradient-band interpolation over scattered positions: a clip at exactly the sample point
// gets the whole weight, and weights change smoothly between clips.
void Weights2D(std::span<const Vector2> positions, Vector2 point, std::span<float> out);

}  // namespace sv::blend
