/*
 * Turns one seed into a repeatable stream of numbers, points and rotations. Seed fills the four
 * state words, NextU32 advances them, and the other methods draw through it, so changing how many
 * draws a method makes, or their order, changes all results after it.
 */
#include "platform/core/Random.hpp"

#include <cmath>

namespace sv {
namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
// k must be 1 to 31, because 0 would shift by the full 32 bits, which is undefined.
inline uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
}  // namespace

void Random::Seed(uint64_t seed) {
    seed_ = seed;
    uint64_t x = seed;
    uint64_t a = SplitMix(x), b = SplitMix(x);
    s_[0] = static_cast<uint32_t>(a);
    s_[1] = static_cast<uint32_t>(a >> 32);
    s_[2] = static_cast<uint32_t>(b);
    s_[3] = static_cast<uint32_t>(b >> 32);
    // An all-zero state maps to itself, so NextU32 would return 0 forever.
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

uint32_t Random::NextU32() {
    const uint32_t result = Rotl(s_[1] * 5, 7) * 9;
    const uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    return result;
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    // Lemire's multiply-shift with rejection: unbiased and portable.
    uint64_t m = static_cast<uint64_t>(NextU32()) * span;
    uint32_t low = static_cast<uint32_t>(m);
    if (low < span) {
        // For a span of 6 the threshold is 4: rejecting low values 0 to 3 leaves a count of draws
        // divisible by 6.
        const uint32_t threshold = static_cast<uint32_t>((0x100000000ull - span) % span);
        while (low < threshold) {
            m = static_cast<uint64_t>(NextU32()) * span;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(m >> 32));
}

float Random::Value() {
    // 24 random bits over 2^24 - 1 reaches both 0 and 1 exactly.
    return static_cast<float>(NextU32() >> 8) / 16777215.0f;
}

double Random::NextDouble() { return (NextU32() >> 8) / 16777216.0; }

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

Vector2 Random::InsideUnitCircle() {
    // Area grows with the square of the radius, so the root spreads points evenly; a draw of 0.25
    // gives radius 0.5.
    const float r = std::sqrt(static_cast<float>(NextDouble()));
    const float a = static_cast<float>(NextDouble() * 2.0 * 3.14159265358979323846);
    return {r * std::cos(a), r * std::sin(a)};
}

Vector3 Random::OnUnitSphere() {
    const float z = Range(-1.0f, 1.0f);
    const float a = static_cast<float>(NextDouble() * 2.0 * 3.14159265358979323846);
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

Vector3 Random::InsideUnitSphere() {
    const float r = std::cbrt(static_cast<float>(NextDouble()));
    return OnUnitSphere() * r;
}

Quaternion Random::RotationUniform() {
    // Separate initializers fix the order of the three draws, which function arguments would not.
    const double u1 = NextDouble(), u2 = NextDouble() * 6.283185307179586, u3 = NextDouble() * 6.283185307179586;
    const double a = std::sqrt(1 - u1), b = std::sqrt(u1);
    return glm::normalize(Quaternion(static_cast<float>(a * std::cos(u2)), static_cast<float>(a * std::sin(u2)),
                                     static_cast<float>(b * std::sin(u3)), static_cast<float>(b * std::cos(u3))));
}

}  // namespace sv
