/*
 * Paints a weapon's side-view picture on the CPU and registers it as a texture, returning the
 * texture's name. The weapon's model is built for a moment, each mesh is flattened to a convex
 * outline, and the outlines are filled from far to near, with finished parts tinted by the skin's
 * texture. A rim is added last. The name joins the weapon's object and the look, and a picture
 * already registered under it is reused without painting.
 */
#include "content/art/WeaponIcons.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "content/WeaponTable.hpp"
#include "content/art/WeaponModels.hpp"
#include "content/art/WeaponSkins.hpp"
#include "platform/core/Engine.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/TextureLibrary.hpp"

namespace content::art {
namespace {

using sv::Vector2;
using sv::Vector3;

struct Shape {
    std::vector<Vector2> hull;  // in model units: x along the barrel, y up
    float depth = 0;            // across the weapon: larger is farther from the viewer
    sv::Color colour;
    bool finished = false;  // painted in the finish's pattern
};

// Positive when o, a, b turn counter-clockwise, zero when they lie on one line: (0,0), (1,0),
// (0,1) gives 1. Both Hull and Inside depend on this sign.
float Cross(const Vector2& o, const Vector2& a, const Vector2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Counter-clockwise convex hull (monotone chain).
std::vector<Vector2> Hull(std::vector<Vector2> p) {
    // The chain needs its points ordered by x, then y; the input must hold at least one point.
    std::sort(p.begin(), p.end(),
              [](const Vector2& a, const Vector2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::vector<Vector2> h(p.size() * 2);
    size_t k = 0;
    for (const Vector2& q : p) {
        while (k >= 2 && Cross(h[k - 2], h[k - 1], q) <= 0) --k;
        h[k++] = q;
    }
    // The way back builds the upper side. Starting t at k + 1 keeps the finished lower side from
    // being popped.
    for (size_t i = p.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && Cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
        h[k++] = p[i];
    }
    // The walk ends on the point it began with, so the repeat is dropped.
    h.resize(k > 1 ? k - 1 : k);
    return h;
}

// The model's parts seen from its left side (the side the store shows).
std::vector<Shape> SideView(const WeaponRecord& r) {
    auto& root = sv::CreateObject("IconModel");
    // Inactive, so the temporary model is never drawn; the search below therefore has to include
    // inactive objects.
    root.SetActive(false);
    BuildWeaponParts(root.transform(), r, 0);
    BuildWeaponScope(root.transform(), r, 0);
    const auto body = WeaponBodyMaterial(r.number), scope = WeaponScopeMaterial(r.number);
    const sv::Matrix4 toModel = glm::inverse(root.transform().localToWorld());
    std::vector<Shape> out;
    for (const sv::MeshInstance* m : root.GetAllInChildren<sv::MeshInstance>(true)) {
        // Half the size of the unscaled mesh: cylinders and capsules are two units tall, the
        // others one unit a side.
        const Vector3 half =
            m->mesh == "Cylinder" || m->mesh == "Capsule" ? Vector3(0.5f, 1, 0.5f) : Vector3(0.5f);
        const sv::Matrix4 M = toModel * m->transform().localToWorld();
        std::vector<Vector2> pts;
        float depth = 0;
        for (int c = 0; c < 8; ++c) {
            // The three bits of c pick the signs: c = 5 is +x, -y, +z.
            const Vector3 corner((c & 1 ? 1 : -1) * half.x, (c & 2 ? 1 : -1) * half.y,
                                 (c & 4 ? 1 : -1) * half.z);
            const sv::Vector4 p = M * sv::Vector4(corner, 1);
            // Model z becomes picture x, so the barrel points right; x is averaged into the depth.
            pts.emplace_back(p.z, p.y);
            depth += p.x / 8;
        }
        Shape s;
        s.hull = Hull(std::move(pts));
        s.depth = depth;
        const auto& mat = m->material();
        // Matched by material identity, so parts must use the very materials these functions
        // return to take the pattern.
        s.finished = mat == body || mat == scope;
        s.colour = mat ? mat->color : sv::Color::White();
        out.push_back(std::move(s));
    }
    sv::Destroy(root);
    // Far parts first, so the near ones cover them.
    std::sort(out.begin(), out.end(), [](const Shape& a, const Shape& b) { return a.depth > b.depth; });
    return out;
}

// Expects a counter-clockwise hull. Points on an edge count as inside, and fewer than three
// corners enclose nothing.
bool Inside(const std::vector<Vector2>& hull, const Vector2& p) {
    if (hull.size() < 3) return false;
    for (size_t i = 0; i < hull.size(); ++i)
        if (Cross(hull[i], hull[(i + 1) % hull.size()], p) < 0) return false;
    return true;
}

}  // namespace

std::string WeaponIcon(const WeaponRecord& r, std::string_view look) {
    const std::string name = "icon/" + r.object + "/" + std::string(look);
    if (sv::textures::Find(name)) return name;
    // Has to run before the lookup below, which reads a painted skin.
    PaintWeaponSkins();
    const sv::TextureImage* skin = sv::textures::Find(SkinBaseTexture(IsSkinLook(look) ? look : "factory"));
    const std::vector<Shape> shapes = SideView(r);

    constexpr int W = kWeaponIconWidth, H = kWeaponIconHeight, kMargin = 3;
    Vector2 lo(1e9f), hi(-1e9f);
    for (const Shape& s : shapes)
        for (const Vector2& p : s.hull) lo = glm::min(lo, p), hi = glm::max(hi, p);
    const Vector2 size = glm::max(hi - lo, Vector2(1e-3f));
    // One scale for both axes keeps the proportions. With 94 by 44 pixels to fill, a model 1.0 by
    // 0.4 gets min(94, 110) = 94.
    const float scale = std::min((W - 2 * kMargin) / size.x, (H - 2 * kMargin) / size.y);
    const Vector2 offset = Vector2(W, H) * 0.5f - (lo + size * 0.5f) * scale;

    std::vector<uint8_t> px(size_t(W) * H * 4, 0);
    for (const Shape& s : shapes) {
        Vector2 a(1e9f), b(-1e9f);
        for (const Vector2& p : s.hull) a = glm::min(a, p), b = glm::max(b, p);
        const int x0 = std::max(0, int(std::floor(a.x * scale + offset.x)));
        const int x1 = std::min(W - 1, int(std::ceil(b.x * scale + offset.x)));
        // Rows run top to bottom: up in the model is up in the picture.
        const int y0 = std::max(0, int(std::floor(H - (b.y * scale + offset.y))));
        const int y1 = std::min(H - 1, int(std::ceil(H - (a.y * scale + offset.y))));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                // Takes the pixel's centre back to model units, undoing scale, offset and the
                // flipped rows.
                const Vector2 p((x + 0.5f - offset.x) / scale, (H - y - 0.5f - offset.y) / scale);
                if (!Inside(s.hull, p)) continue;
                sv::Color c = s.colour;
                if (s.finished && skin && skin->width > 0) {
                    // The pattern repeats by picture pixel, not by part, so it runs unbroken
                    // across neighbouring parts.
                    const uint8_t* t =
                        &skin->rgba[(size_t(y % skin->height) * skin->width + x % skin->width) * 4];
                    c = sv::Color(c.r * t[0] / 255.0f, c.g * t[1] / 255.0f, c.b * t[2] / 255.0f, 1);
                }
                // Lit from above: the top of each part a little brighter.
                const float up = (p.y - a.y) / std::max(b.y - a.y, 1e-4f);
                // From 0.8 at a part's lowest point to 1.25 at its highest.
                const float light = 0.8f + 0.45f * up;
                uint8_t* o = &px[(size_t(y) * W + x) * 4];
                o[0] = sv::math::UnitToByte(c.r * light), o[1] = sv::math::UnitToByte(c.g * light),
                o[2] = sv::math::UnitToByte(c.b * light), o[3] = 255;
            }
    }
    // A light rim round the silhouette keeps a dark gun readable on a dark card.
    std::vector<uint8_t> rim = px;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // Neighbours are read from px while the rim goes into the copy; otherwise new rim
            // pixels would count as silhouette and the rim would spread.
            if (px[(size_t(y) * W + x) * 4 + 3]) continue;
            bool edge = false;
            for (int dy = -1; dy <= 1 && !edge; ++dy)
                for (int dx = -1; dx <= 1 && !edge; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    edge = nx >= 0 && ny >= 0 && nx < W && ny < H && px[(size_t(ny) * W + nx) * 4 + 3];
                }
            if (!edge) continue;
            uint8_t* o = &rim[(size_t(y) * W + x) * 4];
            o[0] = o[1] = o[2] = 210, o[3] = 150;
        }
    sv::textures::Add(name, W, H, std::move(rim));
    return name;
}

}  // namespace content::art
