/*
 * Draws the arena surfaces as grey pictures, each from a function that gives the brightness of one
 * pixel. The surface functions mix tiling lattice noise, per-pixel grain and drawn features such
 * as joints or bricks. One table ties names to functions, and the name checks as well as the
 * registration go through it. MakeArenaTextures wraps each function in a painter for the texture
 * library, which fills the pixels when it is run.
 */
#include "content/battle/ArenaTextures.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/render/TextureLibrary.hpp"

namespace content {
namespace {

// The slab joints, panel seams and bricks divide this size exactly, so their grids carry on across
// the edge of a repeated picture.
constexpr int kSize = 256;

// Pattern noise from a hash of the lattice point: the same picture every run, and no draw
// from the game's random source (which would shift every match).
float Hash(int x, int y, int seed) {
    // Unsigned products wrap by definition, so overflow here gives the same value on each run.
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // A float holds 24 bits exactly, so the result covers 0 to 1 with both ends included.
    return float(h & 0xffffff) / float(0xffffff);
}

// Value noise with px by py lattice cells across the picture, repeating at its edges so the
// picture tiles; unequal counts stretch it (streaks, grain).
float Noise2(float u, float v, int px, int py, int seed) {
    const float x = u * float(px), y = v * float(py);
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const float fx = x - float(x0), fy = y - float(y0);
    // Wraps the index into 0 to px - 1 or py - 1, negatives too, so the last cell blends back into
    // the first.
    auto at = [&](int i, int j) { return Hash(((i % px) + px) % px, ((j % py) + py) % py, seed); };
    // Smoothstep weights, flat at both ends, which hide the lattice lines.
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return a + (b - a) * sy;
}

float Noise(float u, float v, int period, int seed) {
    return Noise2(u, v, period, period, seed);
}

// Each octave doubles the lattice and halves the weight. Dividing by the summed weights, 0.875 for
// three octaves, keeps the result in 0 to 1. At least one octave is needed, or this divides zero
// by zero.
float Fbm(float u, float v, int period, int octaves, int seed) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += Noise(u, v, period << o, seed + o * 31) * amp;
        norm += amp;
        amp *= 0.5f;
    }
    return sum / norm;
}

float Grain(int x, int y, int seed) {
    // Centred on zero, so grain roughens a surface without making it lighter or darker on the
    // whole.
    return Hash(x, y, seed) - 0.5f;
}

float Clamp(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// The function may return values outside 0 to 1; they are clamped where the pixels are written.
struct Painter {
    const char* name;
    // Grey level (or colour) of pixel x, y; u, v are x, y in 0..1.
    float (*grey)(float u, float v, int x, int y);
};

float Concrete(float u, float v, int x, int y) {
    const float stain = Fbm(u, v, 4, 4, 11);
    float g = 0.8f + (stain - 0.5f) * 0.22f + Grain(x, y, 12) * 0.08f;
    // Passes for about 0.4 percent of the pixels, some 260 in the whole picture.
    if (Hash(x, y, 13) > 0.996f) g -= 0.25f;  // pits
    // Slab joints every half picture.
    if (x % (kSize / 2) < 2 || y % (kSize / 2) < 2) g -= 0.18f;
    return g;
}
float Asphalt(float u, float v, int x, int y) {
    float g = 0.78f + (Fbm(u, v, 8, 3, 21) - 0.5f) * 0.16f + Grain(x, y, 22) * 0.22f;
    if (Hash(x, y, 23) > 0.985f) g += 0.2f;  // stones
    // A worn painted line across one edge.
    if (u > 0.48f && u < 0.5f && Noise(u, v, 32, 24) > 0.3f) g = 1.0f;
    return g;
}
float Sand(float u, float v, int x, int y) {
    const float warp = Fbm(u, v, 4, 3, 31);
    // Ten whole ripples fit the height and the warp itself tiles, so the top and bottom edges
    // meet.
    const float ripple = std::sin((v + warp * 0.35f) * 6.2831853f * 10);
    return 0.86f + ripple * 0.05f + (Fbm(u, v, 8, 3, 32) - 0.5f) * 0.12f + Grain(x, y, 33) * 0.08f;
}
float Grass(float u, float v, int x, int y) {
    const float clumps = Fbm(u, v, 8, 4, 41);
    // Cells 2 pixels wide and nearly 11 high, which is what stretches the noise into blades.
    const float blades = Noise2(u, v, 128, 24, 42);  // long strokes
    float g = 0.62f + clumps * 0.35f + (blades - 0.5f) * 0.25f + Grain(x, y, 43) * 0.1f;
    // Dividing by 3 gives neighbouring pixels the same hash, so the flecks are 3 by 3 blocks and
    // not single dots.
    if (Hash(x / 3, y / 3, 44) > 0.985f) g += 0.25f;  // flowers and dry stems
    return g;
}
float Snow(float u, float v, int x, int y) {
    float g = 0.93f + (Fbm(u, v, 4, 4, 51) - 0.5f) * 0.1f + Grain(x, y, 52) * 0.03f;
    if (Hash(x, y, 53) > 0.997f) g = 1.0f;  // glints
    return g;
}
float Metal(float u, float v, int x, int y) {
    // Few columns and many rows make streaks that run along x; the second layer has one lattice
    // row per pixel.
    const float brushed = Noise2(u, v, 8, 128, 61) * 0.5f + Noise2(u, v, 16, 256, 62) * 0.5f;
    float g = 0.8f + (brushed - 0.5f) * 0.12f + (Fbm(u, v, 4, 3, 63) - 0.5f) * 0.14f;
    // Panel seams and rivets on a 4 x 2 grid.
    const int px = x % (kSize / 2), py = y % (kSize / 4);
    if (px < 2 || py < 2) g -= 0.3f;
    // Two discs of radius about 2.4 per panel: one 8 pixels in from the left seam, the other at
    // 120, 8 short of the next seam at 128.
    if ((px - 8) * (px - 8) + (py - 8) * (py - 8) < 6 || (px - 120) * (px - 120) + (py - 8) * (py - 8) < 6)
        g += 0.12f;
    return g;
}
float Corrugated(float u, float v, int x, int y) {
    // Sixteen whole ridges, each 16 pixels wide, so the sheet joins up with its own repeat.
    const float ridge = std::sin(u * 6.2831853f * 16);
    float g = 0.82f + ridge * 0.12f + (Fbm(u, v, 4, 4, 71) - 0.5f) * 0.2f + Grain(x, y, 72) * 0.04f;
    // Streaks of dirt running down.
    g -= std::max(0.0f, Noise2(u, v, 32, 3, 73) - 0.6f) * 0.5f;
    return g;
}
float WoodGrain(float u, float v, int seed) {
    const float warp = Fbm(u, v, 4, 3, seed);
    const float rings = std::sin((u * 10 + warp * 2.5f + Noise2(u, v, 16, 2, seed + 1) * 1.5f) * 6.2831853f);
    return rings * 0.5f + 0.5f;
}
float Wood(float u, float v, int x, int y) {
    return 0.78f + WoodGrain(u, v, 81) * 0.12f + Grain(x, y, 82) * 0.05f;
}
float Planks(float u, float v, int x, int y) {
    // Six boards across, each its own shade, with ends at random heights.
    const int board = x * 6 / kSize;
    // One hash per board, so the whole board shifts together by at most 0.08 either way.
    const float shade = (Hash(board, 0, 91) - 0.5f) * 0.16f;
    // Adding the board number to the seed gives each board its own grain, which breaks off at its
    // edge as in real planks.
    float g = 0.74f + shade + WoodGrain(u, v, 92 + board) * 0.16f + Grain(x, y, 93) * 0.04f;
    if (x % (kSize / 6) < 2) g -= 0.35f;
    // A second hash picks the row of the joint, so neighbouring boards seldom end at the same
    // height. The line drawn there is 3 pixels thick.
    const int end = int(Hash(board, 1, 94) * kSize);
    if (std::abs(y - end) < 2) g -= 0.3f;
    return g;
}
float Bark(float u, float v, int x, int y) {
    const float ridges = Noise2(u, v, 16, 2, 101) * 0.6f + Noise2(u, v, 32, 4, 102) * 0.4f;
    return 0.55f + ridges * 0.45f + Grain(x, y, 103) * 0.08f;
}
float Foliage(float u, float v, int x, int y) {
    const float leaves = Fbm(u, v, 16, 3, 111);
    return 0.45f + leaves * 0.7f + Grain(x, y, 112) * 0.12f;
}
float Plaster(float u, float v, int x, int y) {
    float g = 0.88f + (Fbm(u, v, 4, 5, 121) - 0.5f) * 0.14f + Grain(x, y, 122) * 0.04f;
    // Hairline cracks where the noise crosses a level.
    const float c = Noise(u, v, 8, 123);
    // Values from 0.494 to 0.506 form a narrow band that follows the noise's contour, hence a thin
    // winding line.
    if (std::fabs(c - 0.5f) < 0.006f) g -= 0.25f;
    // Dirt rising from the foot of the wall.
    g -= std::max(0.0f, v - 0.8f) * 0.4f;
    return g;
}
float Brick(float u, float v, int x, int y) {
    const int rows = 16, cols = 8;
    const int row = y * rows / kSize;
    // Odd rows move by half a brick: 256 / 8 / 2 = 16 pixels.
    const int shift = (row % 2) * (kSize / cols / 2);
    // The wrap gives a brick cut by the picture's edge one column number, and so one shade. In an
    // odd row x = 250 becomes 266, wraps to 10 and lands in column 0, as does x = 0.
    const int col = ((x + shift) % kSize) * cols / kSize;
    const int bx = (x + shift) % (kSize / cols), by = y % (kSize / rows);
    // Mortar is lighter than the brick faces and returns early, so no brick shade reaches it.
    if (bx < 2 || by < 2) return 0.95f + Grain(x, y, 131) * 0.05f;  // mortar
    return 0.6f + (Hash(col, row, 132) - 0.5f) * 0.2f + (Fbm(u, v, 8, 3, 133) - 0.5f) * 0.12f +
           Grain(x, y, 134) * 0.06f;
}
float Rust(float u, float v, int x, int y) {
    const float patches = Fbm(u, v, 4, 5, 141);
    return 0.45f + patches * 0.6f + Grain(x, y, 142) * 0.1f;
}
float Camouflage(float u, float v, int x, int y) {
    const float f = Fbm(u, v, 4, 4, 151);
    const float g = Fbm(u, v, 4, 4, 152);
    // One noise field cut at two levels gives three tones; the second field then lays the darkest
    // patches over them.
    float level = f < 0.45f ? 0.68f : (f < 0.58f ? 0.84f : 1.0f);
    if (g > 0.62f) level = 0.52f;
    return level + Grain(x, y, 153) * 0.03f;
}

// A new surface needs only its function and an entry here to be known by name and registered.
constexpr Painter kPainters[] = {
    {"Concrete", Concrete},
    {"Asphalt", Asphalt},
    {"Sand", Sand},
    {"Grass", Grass},
    {"Snow", Snow},
    {"Metal", Metal},
    {"Corrugated", Corrugated},
    {"Wood", Wood},
    {"Planks", Planks},
    {"Bark", Bark},
    {"Foliage", Foliage},
    {"Plaster", Plaster},
    {"Brick", Brick},
    {"Rust", Rust},
    {"Camouflage", Camouflage},
};

}  // namespace

bool IsArenaTexture(const std::string& name) {
    return std::any_of(std::begin(kPainters), std::end(kPainters),
                       [&](const Painter& p) { return name == p.name; });
}

std::string ArenaTextureList() {
    std::string out;
    for (const Painter& p : kPainters) out += (out.empty() ? "" : ", ") + std::string(p.name);
    return out;
}

std::string ArenaTextureKey(const std::string& name) {
    return "Arena/" + name;
}

int MakeArenaTextures() {
    int added = 0;
    for (const Painter& p : kPainters) {
        const std::string key = ArenaTextureKey(p.name);
        // A repeated call finds the keys present, adds nothing and returns 0.
        if (sv::textures::Has(key)) continue;
        sv::textures::AddPainter(key, kSize, kSize, [grey = p.grey] {
            std::vector<uint8_t> rgba(size_t(kSize) * kSize * 4);
            for (int y = 0; y < kSize; ++y)
                for (int x = 0; x < kSize; ++x) {
                    // Adding half a pixel samples at the pixel's centre, so u and v never reach 0
                    // or 1. The clamp matters because painters overshoot, and a value above 1
                    // would not fit in a byte.
                    const float g = Clamp(grey((float(x) + 0.5f) / kSize, (float(y) + 0.5f) / kSize, x, y));
                    const auto b = static_cast<uint8_t>(std::lround(g * 255));
                    uint8_t* px = &rgba[(size_t(y) * kSize + size_t(x)) * 4];
                    px[0] = px[1] = px[2] = b;
                    px[3] = 255;
                }
            return rgba;
        });
        ++added;
    }
    return added;
}

}  // namespace content
