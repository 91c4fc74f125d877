#pragma once
// The game's one random source: a seeded xoshiro128** generator whose results are the same
// on every platform (no standard-library distributions, whose output is not portable).
#include <cstdint>
#include <vector>

#include "platform/math/Math.hpp"

namespace sv {

class Random {
public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);
    uint64_t seed() const { return seed_; }

    uint32_t NextU32();
    // Integers: lower bound included, upper bound excluded; an empty range gives min.
    int Range(int min, int maxExclusive);
    // Floats: both bounds included.
    float Range(float min, float max);
    // Uniform in [0, 1], both ends included.
    float Value();
    // Uniform in [0, 1).
    double NextDouble();
    Vector2 InsideUnitCircle();
    Vector3 InsideUnitSphere();
    Vector3 OnUnitSphere();
    Quaternion RotationUniform();
    // One element of the list picked at random, or nullptr when it is empty.
    template <class T>
    const T* PickFrom(const std::vector<T>& list) {
        if (list.empty()) return nullptr;
        return &list[static_cast<size_t>(Range(0, static_cast<int>(list.size())))];
    }

private:
    uint64_t seed_ = 1;
    uint32_t s_[4] = {};
};

}  // namespace sv
