/*
 * Draws white RGBA sprites from formulas, with the shape held in alpha. MakeSprite splits the name
 * into words, tries its word lists from top to bottom and returns at the first hit, so the order
 * of the tests decides names that fit several. Hard-edged shapes are distance fields put together
 * from Box, Circle, Segment and Polygon; Icon and Sliced pass them to Render, while soft shapes
 * give their coverage to RenderAlpha. Nothing is kept between calls.
 */
#include "platform/render/gl/ProceduralSprites.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <functional>
#include <vector>

#include "platform/math/Math.hpp"

namespace sv::gl {
namespace {

using Vec = Vector2;
// A shape as a signed distance in pixels (negative inside).
using Field = std::function<float(Vec)>;

// The corners are rounded inward, so half already includes the radius. With half 20 and radius 5,
// p = (30, 0) gives q = (15, -15) and 15 + 0 - 5 = 10, the distance to the edge; the centre gives
// 0 - 15 - 5 = -20.
float Box(Vec p, Vec half, float radius) {
    const Vec q = glm::abs(p) - half + Vec(radius);
    return glm::length(glm::max(q, Vec(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}
float Circle(Vec p, float r) {
    return glm::length(p) - r;
}
// Projects p onto a-b and clamps to the ends, which gives round caps. a and b must differ, or the
// division is by zero.
float Segment(Vec p, Vec a, Vec b, float halfWidth) {
    const Vec pa = p - a, ba = b - a;
    const float h = math::Clamp01(glm::dot(pa, ba) / glm::dot(ba, ba));
    return glm::length(pa - ba * h) - halfWidth;
}
float Union(float a, float b) {
    return std::min(a, b);
}
float Cut(float a, float b) {
    return std::max(a, -b);
}
// Signed distance to a simple polygon: the distance to its nearest edge, negative inside.
float Polygon(Vec p, const std::vector<Vec>& pts) {
    float d = 1e9f;
    bool inside = false;
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        const Vec a = pts[j], b = pts[i];
        const Vec pa = p - a, ba = b - a;
        const float h = math::Clamp01(glm::dot(pa, ba) / glm::dot(ba, ba));
        d = std::min(d, glm::length(pa - ba * h));
        // Even-odd test: each edge crossed by a ray from p towards +x flips inside, so either
        // winding works. The first comparison also rules out horizontal edges, for which the
        // division would be by zero.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside ? -d : d;
}
float Triangle(Vec p, Vec a, Vec b, Vec c) {
    return Polygon(p, {a, b, c});
}
float Star(Vec p, float outer, float inner, int points) {
    std::vector<Vec> pts;
    for (int i = 0; i < points * 2; ++i) {
        const float a = math::kPi * 0.5f + math::kPi * float(i) / float(points);
        const float r = i % 2 == 0 ? outer : inner;
        pts.emplace_back(r * std::cos(a), r * std::sin(a));
    }
    return Polygon(p, pts);
}

// Renders a field over a size x size image centred on the origin (y up).
Image Render(int size, const Field& f) {
    Image img(size, size, 4);
    const float half = float(size) * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Samples at the pixel's centre and flips y, as rows run down: in a 96 px image the
            // top-left pixel is (-47.5, 47.5).
            const Vec p(float(x) + 0.5f - half, half - (float(y) + 0.5f));
            // A pixel whose centre lies on the edge gets 0.5, stored as 128; half a pixel inside
            // is full, half a pixel outside is empty.
            const float a = math::Clamp01(0.5f - f(p));  // one pixel of anti-aliasing
            uint8_t* px = img.at(x, y);
            // Fully transparent pixels are white too, so texture filtering along an edge brings in
            // no dark fringe.
            px[0] = px[1] = px[2] = 255;
            px[3] = static_cast<uint8_t>(std::lround(a * 255.0f));
        }
    }
    return img;
}

// Coverage straight from a function of the position (for soft shapes).
Image RenderAlpha(int size, const std::function<float(Vec)>& alpha) {
    Image img(size, size, 4);
    const float half = float(size) * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Unlike in Render, positions are scaled to -1..1, so the formula does not depend on
            // the size; the corners lie beyond distance 1.
            const Vec p((float(x) + 0.5f - half) / half, (half - (float(y) + 0.5f)) / half);
            uint8_t* px = img.at(x, y);
            px[0] = px[1] = px[2] = 255;
            px[3] = static_cast<uint8_t>(std::lround(math::Clamp01(alpha(p)) * 255.0f));
        }
    }
    return img;
}

// The words of a name: "HealthBar_fill2" -> health, bar, fill; a plural "s" is dropped.
std::vector<std::string> Words(std::string_view name) {
    std::vector<std::string> out;
    std::string cur;
    auto flush = [&] {
        // Words of up to three letters and those ending in a double s are kept: "settings" becomes
        // "setting", "cross" stays. Keywords are compared with the result.
        if (cur.size() > 3 && cur.back() == 's' && cur[cur.size() - 2] != 's') cur.pop_back();
        if (!cur.empty()) out.push_back(cur);
        cur.clear();
    };
    for (size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (!std::isalpha(c)) {
            flush();
            continue;
        }
        // A capital starts a word after a small letter, and ends an acronym ("UISprite").
        const bool upper = std::isupper(c) != 0;
        const bool prevLower = i > 0 && std::islower(static_cast<unsigned char>(name[i - 1]));
        const bool prevUpper = i > 0 && std::isupper(static_cast<unsigned char>(name[i - 1]));
        const bool nextLower = i + 1 < name.size() && std::islower(static_cast<unsigned char>(name[i + 1]));
        // In "UISprite" the S follows a capital and precedes a small letter, so "ui" is closed
        // before the S is added; the I, followed by a capital, closes nothing.
        if (upper && (prevLower || (prevUpper && nextLower))) flush();
        cur.push_back(static_cast<char>(std::tolower(c)));
    }
    flush();
    return out;
}

// Compares whole words, so "Barrel" does not count as a bar. The wanted words must be in lower
// case, as Words produces them.
bool Has(const std::vector<std::string>& words, std::initializer_list<const char*> wanted) {
    for (const std::string& w : words)
        for (const char* x : wanted)
            if (w == x) return true;
    return false;
}

constexpr int kIcon = 96;   // icons stay sharp up to about this many pixels
constexpr int kSlice = 48;  // nine-slice boxes: corners of 16 px

SpriteImage Sliced(const char* shape, bool outline) {
    SpriteImage s;
    const float half = kSlice * 0.5f, r = 14;
    s.image = Render(kSlice, [&](Vec p) {
        // The box keeps 1 px free for its soft edge. With a radius of 14 each corner ends 15 px
        // in, inside the 16 px border, so stretching the middle leaves the curve alone.
        const float d = Box(p, Vec(half - 1), r);
        // The outline is negative for d between -5 and 0: a band 5 px wide just inside the box's
        // edge.
        return outline ? std::fabs(d + 2.5f) - 2.5f : d;
    });
    for (float& b : s.border) b = 16;
    s.shape = shape;
    return s;
}

SpriteImage Icon(const char* shape, const Field& f) {
    SpriteImage s;
    s.image = Render(kIcon, f);
    s.shape = shape;
    return s;
}

}  // namespace

SpriteImage MakeSprite(std::string_view name) {
    const std::vector<std::string> n = Words(name);
    const float R = kIcon * 0.5f - 2;  // the icon's usable radius

    if (Has(n, {"white", "solid", "pixel"})) {
        SpriteImage s;
        s.image = Image(4, 4, 4);
        std::fill(s.image.pixels.begin(), s.image.pixels.end(), uint8_t{255});
        s.shape = "white";
        return s;
    }
    // Bars and panels are boxes even when named after what they show ("HealthBar").
    if (Has(n, {"bar", "fill", "slider", "track", "panel", "background", "bg"})) return Sliced("box", false);
    if (Has(n, {"frame", "border", "outline"})) return Sliced("frame", true);
    if (Has(n, {"lock"}))
        return Icon("lock", [=](Vec p) {
            // Adding to p moves a shape the other way: the body sits 0.3 R, about 14 px, below the
            // centre.
            const float body = Box(p + Vec(0, R * 0.3f), Vec(R * 0.65f, R * 0.5f), 6);
            const float shackle = Cut(std::fabs(Circle(p - Vec(0, R * 0.3f), R * 0.42f)) - R * 0.12f,
                                      Box(p + Vec(0, R * 0.1f), Vec(R, R * 0.4f), 0));
            return Union(body, shackle);
        });
    if (Has(n, {"ring", "joystick", "pad"}))
        return Icon("ring", [=](Vec p) { return std::fabs(Circle(p, R * 0.88f)) - R * 0.1f; });
    if (Has(n, {"circle", "disc", "dot", "knob", "handle", "thumb"}))
        return Icon("circle", [=](Vec p) { return Circle(p, R); });
    if (Has(n, {"soft", "glow", "smoke", "particle", "spark", "blob"})) {
        SpriteImage s;
        s.image = RenderAlpha(64, [](Vec p) {
            const float d = glm::length(p);
            // A smooth fall-off, 1 in the centre and 0 at the rim with no slope at either, so no
            // edge shows: d = 0.5 gives 0.25 * 2 = 0.5.
            return d >= 1 ? 0.0f : (1 - d) * (1 - d) * (1 + 2 * d);
        });
        s.shape = "soft";
        return s;
    }
    if (Has(n, {"flash", "muzzle", "burst"}))
        return Icon("burst", [=](Vec p) { return Union(Star(p, R, R * 0.35f, 8), Circle(p, R * 0.4f)); });
    if (Has(n, {"fire", "shoot", "attack"})) return Icon("circle", [=](Vec p) { return Circle(p, R); });
    if (Has(n, {"crosshair", "reticle", "aim"}))
        return Icon("crosshair", [=](Vec p) {
            float d = 1e9f;
            for (Vec dir : {Vec(1, 0), Vec(-1, 0), Vec(0, 1), Vec(0, -1)})
                d = Union(d, Segment(p, dir * (R * 0.3f), dir * R, 2.5f));
            return d;
        });
    if (Has(n, {"star"})) return Icon("star", [=](Vec p) { return Star(p, R, R * 0.42f, 5); });
    if (Has(n, {"health", "medkit", "cross", "plus"}))
        return Icon("plus", [=](Vec p) {
            return Union(Box(p, Vec(R * 0.3f, R * 0.85f), 4), Box(p, Vec(R * 0.85f, R * 0.3f), 4));
        });
    if (Has(n, {"scope", "vignette"})) {
        SpriteImage s;
        // Clear up to 0.9 of the half-size and opaque from 0.95, a ramp of 3.2 px at this size.
        s.image = RenderAlpha(128, [](Vec p) { return math::Clamp01((glm::length(p) - 0.9f) * 20.0f); });
        s.shape = "scope";
        return s;
    }
    if (Has(n, {"pause"}))
        return Icon("pause", [=](Vec p) {
            return Union(Box(p - Vec(R * 0.4f, 0), Vec(R * 0.2f, R * 0.8f), 3),
                         Box(p + Vec(R * 0.4f, 0), Vec(R * 0.2f, R * 0.8f), 3));
        });
    // Comes before the right-pointing words, so "ArrowLeft" points left although it contains
    // "arrow".
    if (Has(n, {"back", "left", "prev"}))
        return Icon("arrow-left", [=](Vec p) {
            return Triangle(p, Vec(-R * 0.8f, 0), Vec(R * 0.6f, -R * 0.8f), Vec(R * 0.6f, R * 0.8f));
        });
    if (Has(n, {"play", "arrow", "next", "right"}))
        return Icon("arrow-right", [=](Vec p) {
            return Triangle(p, Vec(R * 0.8f, 0), Vec(-R * 0.6f, R * 0.8f), Vec(-R * 0.6f, -R * 0.8f));
        });
    if (Has(n, {"grenade"}))
        return Icon("grenade", [=](Vec p) {
            const float body = Circle(p + Vec(0, R * 0.15f), R * 0.72f);
            const float cap = Box(p - Vec(0, R * 0.68f), Vec(R * 0.25f, R * 0.18f), 2);
            const float lever = Segment(p, Vec(R * 0.2f, R * 0.75f), Vec(R * 0.7f, R * 0.2f), 3);
            return Union(Union(body, cap), lever);
        });
    if (Has(n, {"coin"}))
        return Icon("coin", [=](Vec p) { return Cut(Circle(p, R), std::fabs(Circle(p, R * 0.68f)) - 3.0f); });
    if (Has(n, {"bullet", "ammo"}))
        return Icon("bullet", [=](Vec p) {
            const float casing = Box(p + Vec(0, R * 0.25f), Vec(R * 0.28f, R * 0.6f), 2);
            const float tip = Circle(p - Vec(0, R * 0.35f), R * 0.28f);
            const float nose = Box(p - Vec(0, R * 0.2f), Vec(R * 0.28f, R * 0.2f), 0);
            return Union(casing, Union(tip, nose));
        });
    if (Has(n, {"gear", "setting", "option"}))
        return Icon("gear", [=](Vec p) {
            const float a = std::atan2(p.y, p.x);
            // Eight teeth: the cosine has eight periods per turn, and scaling by 3 before clamping
            // flattens tops and gaps. The radius swings between 0.64 R and 0.92 R.
            const float teeth = R * (0.78f + 0.14f * math::Clamp(std::cos(a * 8) * 3, -1.0f, 1.0f));
            return Cut(glm::length(p) - teeth, Circle(p, R * 0.3f));
        });
    if (Has(n, {"tick", "check"}))
        return Icon("tick", [=](Vec p) {
            return Union(Segment(p, Vec(-R * 0.7f, 0), Vec(-R * 0.2f, -R * 0.55f), 6),
                         Segment(p, Vec(-R * 0.2f, -R * 0.55f), Vec(R * 0.75f, R * 0.6f), 6));
        });
    if (Has(n, {"close", "cancel"}))
        return Icon("close", [=](Vec p) {
            // A single number fills both coordinates, so this stroke runs from the lower left to
            // the upper right.
            return Union(Segment(p, Vec(-R * 0.65f), Vec(R * 0.65f), 6),
                         Segment(p, Vec(-R * 0.65f, R * 0.65f), Vec(R * 0.65f, -R * 0.65f), 6));
        });
    return Sliced("box", false);
}

}  // namespace sv::gl
