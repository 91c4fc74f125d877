#include "content/art/CharacterTextures.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/render/TextureLibrary.hpp"

namespace content {
namespace {

constexpr int kSize = 64;

// A fixed hash, not the game's random source: the pictures must be the same in every run and
// painting them must not move the match's random sequence.
float Hash(int x, int y, int seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xffffu) / 65535.0f;
}

// Smooth value noise that wraps at the picture's edge (cell counts divide the size).
float Noise(float x, float y, int cells, int seed) {
    const float fx = x * cells / kSize, fy = y * cells / kSize;
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    const float tx = fx - x0, ty = fy - y0;
    auto at = [&](int cx, int cy) {
        return Hash((cx % cells + cells) % cells, (cy % cells + cells) % cells, seed);
    };
    const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    const float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return a + (b - a) * sy;
}

template <class F>
void Paint(const char* name, F shade) {
    if (sv::textures::Find(name)) return;
    std::vector<uint8_t> rgba(static_cast<size_t>(kSize * kSize * 4));
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float v = std::clamp(shade(x, y), 0.0f, 1.0f);
            const auto g = static_cast<uint8_t>(std::lround(v * 255));
            uint8_t* p = &rgba[static_cast<size_t>((y * kSize + x) * 4)];
            p[0] = p[1] = p[2] = g;
            p[3] = 255;
        }
    sv::textures::Add(name, kSize, kSize, std::move(rgba));
}

}  // namespace

void EnsureCharacterTextures() {
    // Woven cloth: a fine twill of threads with a little unevenness.
    Paint(kClothTexture, [](int x, int y) {
        const float twill = ((x + y) % 4 < 2) ? 0.05f : -0.05f;
        return 0.9f + twill + (Noise(x, y, 8, 1) - 0.5f) * 0.12f;
    });
    // Camouflage: three tones in blotches of two sizes.
    Paint(kCamoTexture, [](int x, int y) {
        const float n = Noise(x, y, 4, 2) * 0.65f + Noise(x, y, 8, 3) * 0.35f;
        return n < 0.42f ? 0.68f : (n < 0.58f ? 0.92f : 1.0f);
    });
    // Rags: stains, tears showing darker cloth beneath, coarse threads.
    Paint(kRagTexture, [](int x, int y) {
        const float stain = Noise(x, y, 4, 4);
        const float tear = Noise(x, y, 16, 5) > 0.82f ? -0.35f : 0.0f;
        const float thread = (y % 3 == 0) ? -0.06f : 0.0f;
        return 0.95f - stain * 0.25f + tear + thread;
    });
    // A padded vest: stitched rows of pouches.
    Paint(kVestTexture, [](int x, int y) {
        const bool seam = (y % 16 == 0) || (x % 21 == 0);
        return (seam ? 0.62f : 0.92f) + (Noise(x, y, 8, 6) - 0.5f) * 0.08f;
    });
}

}  // namespace content
