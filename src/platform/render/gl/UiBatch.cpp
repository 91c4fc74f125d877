/*
 * Builds one flat list of vertices, each carrying its colour, sheet and clip rectangle, so that
 * shapes need no drawing state of their own. Images are split into plain, nine-slice or filled
 * shapes, and everything ends in AddQuad or AddTriangle, which drop what cannot be seen before
 * Push stores the rest. The current clip is the intersection of the clip stack and is copied into
 * vertices as they are added. A clip therefore has to be pushed before the shapes it cuts and
 * popped after them, and Clear resets both the list and the stack.
 */
#include "platform/render/gl/UiBatch.hpp"

#include <algorithm>
#include <cmath>

namespace sv::gl {
namespace {}  // namespace

void UiBatch::Clear() {
    vertices_.clear();
    clips_.clear();
    clip_[0] = clip_[1] = -1e9f;
    clip_[2] = clip_[3] = 1e9f;
}

void UiBatch::PushClip(const TextBox& r) {
    clips_.push_back(r);
    clip_[0] = std::max(clip_[0], r.x);
    clip_[1] = std::max(clip_[1], r.y);
    clip_[2] = std::min(clip_[2], r.x + r.width);
    clip_[3] = std::min(clip_[3], r.y + r.height);
}

// An intersection cannot be undone, so the clip is rebuilt from the rectangles still on the stack.
// An extra pop just leaves the unbounded clip.
void UiBatch::PopClip() {
    if (!clips_.empty()) clips_.pop_back();
    clip_[0] = clip_[1] = -1e9f;
    clip_[2] = clip_[3] = 1e9f;
    for (const TextBox& r : clips_) {
        clip_[0] = std::max(clip_[0], r.x);
        clip_[1] = std::max(clip_[1], r.y);
        clip_[2] = std::min(clip_[2], r.x + r.width);
        clip_[3] = std::min(clip_[3], r.y + r.height);
    }
}

// Touching an edge counts as outside. The last two tests are needed for inverted clips: with a
// clip from 80 to 20, a shape from 0 to 100 would pass the first four.
bool UiBatch::Culled(float x0, float y0, float x1, float y1) const {
    return x1 <= clip_[0] || y1 <= clip_[1] || x0 >= clip_[2] || y0 >= clip_[3] || clip_[2] <= clip_[0] ||
           clip_[3] <= clip_[1];
}

void UiBatch::Push(float x, float y, float u, float v, const Color& c, Sheet s) {
    vertices_.push_back({x,
                         y,
                         u,
                         v,
                         sv::math::UnitToByte(c.r),
                         sv::math::UnitToByte(c.g),
                         sv::math::UnitToByte(c.b),
                         sv::math::UnitToByte(c.a),
                         {clip_[0], clip_[1], clip_[2], clip_[3]},
                         float(s)});
}

void UiBatch::AddQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                      const Color& c, Sheet s) {
    // Callers rely on this to discard empty pieces, such as nine-slice cells without width.
    if (c.a <= 0 || x1 <= x0 || y1 <= y0 || Culled(x0, y0, x1, y1)) return;
    // (u0, v0) is the upper-left of the picture, which lands at (x0, y1).
    Push(x0, y0, u0, v1, c, s);
    // Both triangles share the diagonal from lower-left to upper-right and run counter-clockwise.
    Push(x1, y0, u1, v1, c, s);
    Push(x1, y1, u1, v0, c, s);
    Push(x0, y0, u0, v1, c, s);
    Push(x1, y1, u1, v0, c, s);
    Push(x0, y1, u0, v0, c, s);
}

// Tests only the bounding box, so a triangle that lies outside near a clip corner may still be
// added; the clip in its vertices does the exact cut.
void UiBatch::AddTriangle(const Vector2 p[3], const Vector2 uv[3], const Color& c, Sheet s) {
    if (c.a <= 0) return;
    const float x0 = std::min({p[0].x, p[1].x, p[2].x}), x1 = std::max({p[0].x, p[1].x, p[2].x});
    const float y0 = std::min({p[0].y, p[1].y, p[2].y}), y1 = std::max({p[0].y, p[1].y, p[2].y});
    if (Culled(x0, y0, x1, y1)) return;
    for (int i = 0; i < 3; ++i) Push(p[i].x, p[i].y, uv[i].x, uv[i].y, c, s);
}

void UiBatch::AddGlyphs(const std::vector<GlyphQuad>& glyphs, float alpha) {
    for (const GlyphQuad& g : glyphs) {
        Color c = g.color;
        c.a *= alpha;
        AddQuad(g.x0, g.y0, g.x1, g.y1, g.u0, g.v0, g.u1, g.v1, c, Sheet::Glyphs);
    }
}

void UiBatch::AddLine(Vector2 a, Vector2 b, float width, const Color& color, const SpriteRegion& white) {
    const Vector2 d = b - a;
    const float len = glm::length(d);
    // Two equal points have no direction, and the next step divides by the length.
    if (len <= 0) return;
    // Half the width, at right angles to the line: from (0,0) to (10,0) with width 2 this is
    // (0,1), giving a strip from y -1 to 1.
    const Vector2 n = Vector2(-d.y, d.x) / len * (width * 0.5f);
    const Vector2 uv((white.u0 + white.u1) * 0.5f, (white.v0 + white.v1) * 0.5f);
    const Vector2 uvs[3] = {uv, uv, uv};
    const Vector2 t1[3] = {a - n, b - n, b + n};
    const Vector2 t2[3] = {a - n, b + n, a + n};
    AddTriangle(t1, uvs, color, Sheet::Sprites);
    AddTriangle(t2, uvs, color, Sheet::Sprites);
}

void UiBatch::AddImage(const TextBox& rectIn, const SpriteRegion& s, const Color& c, const ImageStyle& st) {
    TextBox r = rectIn;
    // Shrinks the rectangle around its centre to the sprite's proportions. A 64x32 sprite in a
    // 100x100 box becomes 100x50, moved up by 25. Nine-slices are left out, as they are meant to
    // stretch.
    if (st.preserveAspect && s.width > 0 && s.height > 0 && st.mode != DrawMode::Sliced) {
        const float aspect = float(s.width) / float(s.height);
        if (r.width / std::max(r.height, 1e-6f) > aspect) {
            const float w = r.height * aspect;
            r.x += (r.width - w) * 0.5f;
            r.width = w;
        } else {
            const float h = r.width / aspect;
            r.y += (r.height - h) * 0.5f;
            r.height = h;
        }
    }
    switch (st.mode) {
        case DrawMode::Sliced:
            // A sprite without borders falls through to the plain quad.
            if (s.sliced()) {
                AddSliced(r, s, c, st.borderScale);
                return;
            }
            break;
        case DrawMode::Filled:
            AddFilled(r, s, c, st);
            return;
        case DrawMode::Simple:
            break;
    }
    AddQuad(r.x, r.y, r.x + r.width, r.y + r.height, s.u0, s.v0, s.u1, s.v1, c, Sheet::Sprites);
}

// Cuts the sprite into a 3x3 grid: corners keep their border size, edges stretch along one axis
// and the middle along both.
void UiBatch::AddSliced(const TextBox& r, const SpriteRegion& s, const Color& c, float scale) {
    // Borders in screen pixels, shrunk together when the rectangle is smaller than they are.
    float l = s.border[0] * scale, b = s.border[1] * scale, rt = s.border[2] * scale, t = s.border[3] * scale;
    // Borders of 20 and 20 in a width of 30 are scaled by 0.75 to 15 each, leaving no middle
    // column.
    if (l + rt > r.width && l + rt > 0) {
        const float k = r.width / (l + rt);
        l *= k;
        rt *= k;
    }
    if (b + t > r.height && b + t > 0) {
        const float k = r.height / (b + t);
        b *= k;
        t *= k;
    }
    const float du = (s.u1 - s.u0) / float(s.width), dv = (s.v1 - s.v0) / float(s.height);
    const float xs[4] = {r.x, r.x + l, r.x + r.width - rt, r.x + r.width};
    const float ys[4] = {r.y, r.y + b, r.y + r.height - t, r.y + r.height};
    // Uses the unscaled borders: scale and shrinking change the size on screen, not which part of
    // the sprite is shown.
    const float us[4] = {s.u0, s.u0 + s.border[0] * du, s.u1 - s.border[2] * du, s.u1};
    // v runs downwards: the bottom of the rectangle is v1.
    const float vs[4] = {s.v1, s.v1 - s.border[1] * dv, s.v0 + s.border[3] * dv, s.v0};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            AddQuad(xs[i], ys[j], xs[i + 1], ys[j + 1], us[i], vs[j + 1], us[i + 1], vs[j], c,
                    Sheet::Sprites);
}

// Cuts the rectangle and the texture coordinates by the same fraction, so the picture is uncovered
// rather than squeezed.
void UiBatch::AddFilled(const TextBox& r, const SpriteRegion& s, const Color& color, const ImageStyle& st) {
    const float f = math::Clamp01(st.fillAmount);
    if (f <= 0) return;
    if (st.fillMethod == FillShape::Horizontal) {
        // With origin 1, a fill of 0.25 on a width of 200 shows the rightmost 50 pixels with the
        // last quarter of the u range.
        const float w = r.width * f, du = (s.u1 - s.u0) * f;
        if (st.fillOrigin == 1)
            AddQuad(r.x + r.width - w, r.y, r.x + r.width, r.y + r.height, s.u1 - du, s.v0, s.u1, s.v1, color,
                    Sheet::Sprites);
        else
            AddQuad(r.x, r.y, r.x + w, r.y + r.height, s.u0, s.v0, s.u0 + du, s.v1, color, Sheet::Sprites);
        return;
    }
    if (st.fillMethod == FillShape::Vertical) {
        // v1 is the bottom row, so a fill from the bottom keeps v1 and moves the other end.
        const float h = r.height * f, dv = (s.v1 - s.v0) * f;
        if (st.fillOrigin == 1)
            AddQuad(r.x, r.y + r.height - h, r.x + r.width, r.y + r.height, s.u0, s.v0, s.u1, s.v0 + dv,
                    color, Sheet::Sprites);
        else
            AddQuad(r.x, r.y, r.x + r.width, r.y + h, s.u0, s.v1 - dv, s.u1, s.v1, color, Sheet::Sprites);
        return;
    }
    // Radial fills: a fan from a corner, an edge's middle or the centre, sweeping its share of
    // a quarter, half or whole turn. Angles are measured as if the rectangle were square, so an
    // eighth of a turn from the centre always reaches a corner (a clock face drawn on the box).
    if (r.width <= 0 || r.height <= 0) return;
    Vector2 c(0.5f);                       // the fan's centre, in fractions of the rectangle
    float low = 0, range = 2 * math::kPi;  // the sweep's counter-clockwise span
    const int o = std::clamp(st.fillOrigin, 0, 3);
    if (st.fillMethod == FillShape::Radial90) {
        // Each row holds the centre's x and y and the angle where the quarter begins. The top-left
        // corner opens from 270 to 360 degrees, right and down into the rectangle.
        static constexpr float kCorner[4][3] = {{0, 0, 0}, {0, 1, 270}, {1, 1, 180}, {1, 0, 90}};
        c = {kCorner[o][0], kCorner[o][1]};
        low = kCorner[o][2] * math::kDeg2Rad;
        range = math::kPi * 0.5f;
    } else if (st.fillMethod == FillShape::Radial180) {
        static constexpr float kEdge[4][3] = {{0.5f, 0, 0}, {0, 0.5f, -90}, {0.5f, 1, 180}, {1, 0.5f, 90}};
        c = {kEdge[o][0], kEdge[o][1]};
        low = kEdge[o][2] * math::kDeg2Rad;
        range = math::kPi;
    } else {
        static constexpr float kStart[4] = {-90, 0, 90, 180};  // bottom, right, top, left
        low = kStart[o] * math::kDeg2Rad;
    }
    // Clockwise sweeps start at the span's counter-clockwise end and turn back.
    const float dir = st.fillClockwise ? -1.0f : 1.0f;
    // A clockwise quarter from the bottom-left starts at 90 degrees, and half filled it covers 90
    // down to 45. A whole turn begins and ends at the same angle, so it needs no shift.
    const float start = (st.fillClockwise && range < 2 * math::kPi) ? low + range : low;
    const float sweep = range * f;
    auto toScreen = [&](Vector2 n) { return Vector2(r.x + n.x * r.width, r.y + n.y * r.height); };
    // Follows a ray from the centre to the nearest side of the unit square it faces. The
    // thresholds matter when the centre lies on a side: at 90 degrees from (0,0) rounding can make
    // the cosine slightly negative, and dividing by it would give t = 0 and collapse the point
    // onto the centre.
    auto edgePoint = [&](float a) {
        const Vector2 d(std::cos(a), std::sin(a));
        float t = 1e9f;
        if (d.x > 1e-6f) t = std::min(t, (1 - c.x) / d.x);
        if (d.x < -1e-6f) t = std::min(t, -c.x / d.x);
        if (d.y > 1e-6f) t = std::min(t, (1 - c.y) / d.y);
        if (d.y < -1e-6f) t = std::min(t, -c.y / d.y);
        return c + d * t;
    };
    auto uvOf = [&](Vector2 n) { return Vector2(s.u0 + (s.u1 - s.u0) * n.x, s.v1 - (s.v1 - s.v0) * n.y); };
    // Corners inside the sweep must be on the fan, or they are cut off.
    std::vector<float> angles{0.0f};
    for (Vector2 k : {Vector2(0, 0), Vector2(1, 0), Vector2(1, 1), Vector2(0, 1)}) {
        const Vector2 d = k - c;
        if (glm::length(d) < 1e-6f) continue;
        const float a = std::atan2(d.y, d.x);
        // atan2 returns -180 to 180 degrees while the start can reach 360, so whole turns are
        // tried. For the top-left fan starting at 270, the bottom-right corner at -45 becomes 315,
        // which is 45 into the sweep.
        for (float turn = -2; turn <= 2; ++turn) {
            const float rel = (a + turn * 2 * math::kPi - start) * dir;
            if (rel > 1e-5f && rel < sweep - 1e-5f) angles.push_back(rel);
        }
    }
    angles.push_back(sweep);
    // The angles are distances from the start in the sweep's direction, so ascending order suits
    // both directions.
    std::sort(angles.begin(), angles.end());
    const Vector2 centre = toScreen(c);
    // Between neighbouring angles the border is straight, so one triangle fills each gap exactly.
    // A full turn from the bottom has stops at 0, 45, 135, 225, 315 and 360, making five
    // triangles.
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        if (angles[i + 1] - angles[i] < 1e-6f) continue;
        // Clockwise sweeps produce clockwise triangles, so winding is not uniform across the
        // batch.
        const Vector2 a = edgePoint(start + dir * angles[i]);
        const Vector2 b = edgePoint(start + dir * angles[i + 1]);
        const Vector2 p[3] = {centre, toScreen(a), toScreen(b)};
        const Vector2 uv[3] = {uvOf(c), uvOf(a), uvOf(b)};
        AddTriangle(p, uv, color, Sheet::Sprites);
    }
}

}  // namespace sv::gl
