#pragma once
// The record kept in the star file: the best star rating of every campaign level.
#include <array>
#include <cstdint>

struct GamaData {
    static constexpr int kStarCount = 100;
    // The best a level can give: one star for the win and one per each of seven challenges.
    static constexpr int kMaxStars = 8;
    // Entry k: best rating of the level with global number k + 1; 0 until it is first won.
    std::array<int32_t, kStarCount> Stars{};
};
