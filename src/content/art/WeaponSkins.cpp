/*
 * Paints a colour picture and a metal-and-gloss picture for each weapon look out of hash noise,
 * and hands out the weapon materials that wear them. PaintWeaponSkins only registers painters with
 * the texture library. When one runs, PaintLook calls Paint for each pixel and a small writer
 * turns the result into four bytes. The material functions register the painters first, then find
 * or create the numbered material under one lock.
 */
#include "content/art/WeaponSkins.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

#include "platform/render/Material.hpp"
#include "platform/render/TextureLibrary.hpp"

namespace content::art {
namespace {

// Side of each picture in pixels. The 4-pixel blocks of the digital and carbon looks fit 16 times,
// an even count, so carbon's check keeps alternating across the edge when the picture repeats.
constexpr int kSize = 64;

// A name added here without a branch in Paint gets the gunmetal at the end of that function, as
// "factory" does.
constexpr std::string_view kLooks[] = {"factory", "woodland", "desert", "urban", "arctic",
                                       "jungle",  "digital",  "tiger",  "gold",  "chrome",
                                       "carbon",  "crimson",  "cobalt"};

struct Rgb {
    float r, g, b;
};

// A small deterministic hash noise, so every run paints the same pictures.
uint32_t Hash(int x, int y, uint32_t seed) {
    // Unsigned arithmetic wraps by definition, so these products may overflow and negative
    // coordinates still hash the same way each run.
    uint32_t h =
        static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}
float Noise01(int x, int y, uint32_t seed) {
    // Keeps the low 16 bits, so both ends can occur: 0 gives 0 and 0xffff gives exactly 1.
    return float(Hash(x, y, seed) & 0xffff) / 65535.0f;
}
// Smooth value noise that tiles every kSize pixels.
float Value(float x, float y, int cells, uint32_t seed) {
    // Pixels to lattice units: with 4 cells, x = 24 gives 24 * 4 / 64 = 1.5, halfway between
    // lattice columns 1 and 2.
    const float fx = x * cells / kSize, fy = y * cells / kSize;
    const int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
    const float tx = fx - x0, ty = fy - y0;
    auto at = [&](int i, int j) {
        // The double modulo brings negative indices into range too. Column "cells" reads column 0
        // again, which is what closes the tile.
        return Noise01(((i % cells) + cells) % cells, ((j % cells) + cells) % cells, seed);
    };
    // Smoothstep: its slope is zero at 0 and 1, so neighbouring cells meet without a crease.
    auto s = [](float t) { return t * t * (3 - 2 * t); };
    const float a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
    return (a + (b - a) * s(tx)) + ((c + (d - c) * s(tx)) - (a + (b - a) * s(tx))) * s(ty);
}
float Fbm(float x, float y, uint32_t seed) {
    // The weights add up to 1, so the sum stays within 0 to 1. The seed offsets keep the three
    // layers from repeating one another's lattice values.
    return 0.6f * Value(x, y, 4, seed) + 0.3f * Value(x, y, 8, seed + 7) + 0.1f * Value(x, y, 16, seed + 13);
}

// Four-colour blotch camouflage: each colour where its own noise field is highest.
Rgb Camo(int x, int y, const std::array<Rgb, 4>& colours, uint32_t seed) {
    int best = 0;
    // Lower than any noise value, so colour 0 wins the first comparison; on a tie the earlier
    // colour stays.
    float top = -1;
    for (int k = 0; k < 4; ++k) {
        // Colour 0 gets a head start of 0.08 and so covers the most ground: at 0.50 against 0.55
        // it still wins with 0.58.
        const float v = Fbm(float(x), float(y), seed + uint32_t(k) * 31) + (k == 0 ? 0.08f : 0.0f);
        if (v > top) top = v, best = k;
    }
    return colours[static_cast<size_t>(best)];
}

struct Painted {
    Rgb colour;
    float metal, gloss;
};

// The result depends on nothing but the look and the pixel. The base and gloss pictures are
// painted in separate runs, and this is why they still agree pixel for pixel.
Painted Paint(std::string_view look, int x, int y) {
    // From -0.03 to 0.03, added equally to the three channels by shade, so it changes brightness
    // and hardly the hue. The camouflage looks don't use it.
    const float grain = Noise01(x, y, 99) * 0.06f - 0.03f;
    auto shade = [&](Rgb c, float k) { return Rgb{c.r * k + grain, c.g * k + grain, c.b * k + grain}; };
    if (look == "woodland")
        return {Camo(x, y,
                     {{{0.22f, 0.30f, 0.16f},
                       {0.36f, 0.27f, 0.16f},
                       {0.10f, 0.11f, 0.08f},
                       {0.45f, 0.47f, 0.30f}}},
                     11),
                0, 0.25f};
    if (look == "desert")
        return {Camo(x, y,
                     {{{0.76f, 0.66f, 0.48f},
                       {0.60f, 0.47f, 0.31f},
                       {0.45f, 0.35f, 0.24f},
                       {0.86f, 0.80f, 0.64f}}},
                     23),
                0, 0.2f};
    if (look == "urban")
        return {Camo(x, y,
                     {{{0.45f, 0.46f, 0.48f},
                       {0.25f, 0.26f, 0.28f},
                       {0.68f, 0.69f, 0.70f},
                       {0.12f, 0.12f, 0.13f}}},
                     37),
                0, 0.3f};
    if (look == "arctic")
        return {Camo(x, y,
                     {{{0.92f, 0.94f, 0.96f},
                       {0.70f, 0.76f, 0.82f},
                       {0.48f, 0.54f, 0.60f},
                       {0.82f, 0.86f, 0.90f}}},
                     41),
                0, 0.35f};
    if (look == "jungle")
        return {Camo(x, y,
                     {{{0.16f, 0.42f, 0.14f},
                       {0.30f, 0.55f, 0.18f},
                       {0.06f, 0.18f, 0.06f},
                       {0.46f, 0.40f, 0.16f}}},
                     53),
                0, 0.25f};
    // Integer division drops the remainder: x = 13 becomes 12, so pixels 12 to 15 share one
    // sample.
    if (look == "digital") {
        // The same blotches sampled on a coarse grid: square pixels.
        const int bx = x / 4 * 4, by = y / 4 * 4;
        return {Camo(bx, by,
                     {{{0.35f, 0.40f, 0.30f},
                       {0.20f, 0.24f, 0.18f},
                       {0.55f, 0.56f, 0.46f},
                       {0.10f, 0.12f, 0.10f}}},
                     67),
                0, 0.25f};
    }
    if (look == "tiger") {
        // Three whole sine periods fit the width, so the stripes meet at the left and right edges.
        // The noise pushes x by up to 40 pixels, which bends the straight bars.
        const float wave = std::sin((x + Fbm(float(x), float(y), 5) * 40) * 6.2832f * 3 / kSize);
        // A sine is above 0.55 for a little under a third of its period, so the dark bars come out
        // narrower than the orange between them.
        const bool stripe = wave > 0.55f;
        return {stripe ? Rgb{0.07f, 0.05f, 0.04f} : shade({0.93f, 0.50f, 0.12f}, 1), 0, 0.4f};
    }
    // Metals: brushed streaks along the barrel (x).
    const float brush = 0.9f + 0.2f * Value(float(x) * 0.25f, float(y) * 4, 16, 71);
    // brush scales the colour by 0.9 to 1.1. With x sampled at a quarter and y at four times the
    // rate, a lattice cell is 16 pixels long and one row high.
    if (look == "gold") return {shade({0.95f, 0.74f, 0.26f}, brush), 1, 0.8f};
    if (look == "chrome") return {shade({0.80f, 0.82f, 0.85f}, brush), 1, 0.95f};
    if (look == "crimson") return {shade({0.62f, 0.07f, 0.09f}, brush), 0.6f, 0.7f};
    if (look == "cobalt") return {shade({0.12f, 0.28f, 0.70f}, brush), 0.6f, 0.7f};
    if (look == "carbon") {
        // A woven check of dark fibres.
        const bool weft = ((x / 4) + (y / 4)) % 2 == 0;
        // Runs 0, 1/3, 2/3, 1 across a block, along x or y by turns, so each fibre brightens from
        // 0.8 to 1.4 times the base colour.
        const float along = weft ? float(x % 4) / 3 : float(y % 4) / 3;
        return {shade({0.11f, 0.11f, 0.12f}, 0.8f + 0.6f * along), 0.2f, 0.75f};
    }
    // Factory gunmetal.
    return {shade({0.27f, 0.28f, 0.3f}, 0.95f + 0.1f * Fbm(float(x), float(y), 3)), 0.8f, 0.5f};
}

}  // namespace

std::span<const std::string_view> SkinLooks() {
    return kLooks;
}

bool IsSkinLook(std::string_view look) {
    return std::find(std::begin(kLooks), std::end(kLooks), look) != std::end(kLooks);
}

// Painters are registered and materials textured through this same function, so a change to the
// pattern reaches both.
std::string SkinBaseTexture(std::string_view look) {
    return "skin/" + std::string(look) + "/base";
}
std::string SkinGlossTexture(std::string_view look) {
    return "skin/" + std::string(look) + "/gloss";
}

namespace {
// One picture of a look, each pixel's four bytes written from what the look paints there.
template <class Pixel>
std::vector<uint8_t> PaintLook(std::string_view look, Pixel pixel) {
    std::vector<uint8_t> rgba(size_t(kSize) * kSize * 4);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) pixel(Paint(look, x, y), &rgba[(size_t(y) * kSize + x) * 4]);
    return rgba;
}
}  // namespace

void PaintWeaponSkins() {
    // Callers that arrive during the first run wait for it to finish, so a material made after
    // this call names textures that already have their painters.
    static std::once_flag once;
    std::call_once(once, [] {
        // Painted when something first draws them: a headless match never does.
        for (std::string_view look : kLooks) {
            // The painter may run much later. Its copy of look stays valid because the characters
            // are string literals from kLooks.
            sv::textures::AddPainter(SkinBaseTexture(look), kSize, kSize, [look] {
                return PaintLook(look, [](const Painted& p, uint8_t* b) {
                    b[0] = sv::math::UnitToByte(p.colour.r), b[1] = sv::math::UnitToByte(p.colour.g),
                    b[2] = sv::math::UnitToByte(p.colour.b), b[3] = 255;
                });
            });
            // Metal in red, smoothness in alpha, as a metallic-gloss map keeps them.
            sv::textures::AddPainter(SkinGlossTexture(look), kSize, kSize, [look] {
                return PaintLook(look, [](const Painted& p, uint8_t* g) {
                    g[0] = sv::math::UnitToByte(p.metal), g[1] = g[2] = 0,
                    g[3] = sv::math::UnitToByte(p.gloss);
                });
            });
        }
    });
}

namespace {
// One lock guards both maps. Nothing here removes an entry, so a material lives on even when no
// weapon holds it.
struct Materials {
    std::mutex lock;
    std::map<int, std::shared_ptr<sv::Material>> body, scope;
};
Materials& Mats() {
    static Materials m;
    return m;
}
// The map passed in must be one of those in Mats(), since that is the lock taken.
std::shared_ptr<sv::Material> Shared(std::map<int, std::shared_ptr<sv::Material>>& in, int n,
                                     const char* name) {
    std::lock_guard g(Mats().lock);
    // A new number gets an empty pointer, which the next test reads as not made yet. If making the
    // material throws, the slot stays empty and a later call tries again.
    auto& slot = in[n];
    if (!slot) {
        slot = std::make_shared<sv::Material>(std::string(name) + std::to_string(n), "Standard");
        // Set only at creation: later calls return the material as it stands, so a finish put on
        // it since is not reset.
        slot->SetMainTexture(SkinBaseTexture("factory"));
        slot->SetTexture(sv::kMetallicGlossMap, SkinGlossTexture("factory"));
    }
    return slot;
}
}  // namespace

std::shared_ptr<sv::Material> WeaponBodyMaterial(int n) {
    PaintWeaponSkins();
    // Only a reference to the map is taken here; its contents are read inside Shared, under the
    // lock.
    return Shared(Mats().body, n, "WeaponBody");
}
std::shared_ptr<sv::Material> WeaponScopeMaterial(int n) {
    PaintWeaponSkins();
    return Shared(Mats().scope, n, "WeaponScope");
}

}  // namespace content::art
