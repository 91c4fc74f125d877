/*
 * Turns a blend parameter, or a pair of them, into clip weights written by index into the caller's
 * buffer. Both functions need out to hold at least as many elements as there are clips, and
 * entries past that count are left untouched.
 */
#include "platform/anim/BlendWeights.hpp"

#include <algorithm>

namespace sv::blend {

void Weights1D(std::span<const float> thresholds, float value, std::span<float> out) {
    const size_t n = thresholds.size();
    std::fill(out.begin(), out.begin() + n, 0.0f);
    if (n == 0) return;
    if (!(value > thresholds[0])) {  // also catches NaN
        out[0] = 1;
        return;
    }
    if (value >= thresholds[n - 1]) {
        out[n - 1] = 1;
        return;
    }
    for (size_t i = 0; i + 1 < n; ++i) {
        const float a = thresholds[i], b = thresholds[i + 1];
        if (value >= a && value <= b) {
            if (b - a <= 0) {
                out[i] = 1;
            } else {
                // For thresholds 0, 2, 6 and value 3, t is (3 - 2) / 4 = 0.25, giving weights 0,
                // 0.75, 0.25.
                const float t = (value - a) / (b - a);
                out[i] = 1 - t;
                out[i + 1] = t;
            }
            return;
        }
    }
    out[n - 1] = 1;
}

void Weights2D(std::span<const Vector2> positions, Vector2 point, std::span<float> out) {
    const size_t n = positions.size();
    if (n == 0) return;
    if (!std::isfinite(point.x) || !std::isfinite(point.y)) point = Vector2(0);
    float total = 0;
    for (size_t i = 0; i < n; ++i) {
        float w = 1;
        const Vector2 pi = positions[i];
        const Vector2 toPoint = point - pi;
        for (size_t j = 0; j < n && w > 0; ++j) {
            if (j == i) continue;
            const Vector2 edge = positions[j] - pi;
            const float len2 = glm::dot(edge, edge);
            if (len2 <= 0) continue;
            // The strictest neighbour decides. For clips at (0,0), (1,0), (0,1) and point
            // (0.25,0.25) the raw weights are 0.75, 0.25, 0.25; dividing by their sum 1.25 gives
            // 0.6, 0.2, 0.2.
            w = std::min(w, math::Clamp01(1 - glm::dot(toPoint, edge) / len2));
        }
        out[i] = w;
        total += w;
    }
    if (total <= 0) {  // cannot happen for distinct positions; keep the nearest clip then
        size_t best = 0;
        for (size_t i = 1; i < n; ++i)
            if (glm::distance(point, positions[i]) < glm::distance(point, positions[best])) best = i;
        std::fill(out.begin(), out.begin() + n, 0.0f);
        out[best] = 1;
        return;
    }
    for (size_t i = 0; i < n; ++i) out[i] /= total;
}

}  // namespace sv::blend
