#pragma once
// The interface of one frame as triangles in screen pixels (origin lower-left, y up), drawn
// in the order they were added with a single draw call: sprites and glyphs come from two
// sheets chosen per vertex, and clipping (masks, scroll views) is a per-vertex rectangle.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/math/Math.hpp"
#include "platform/render/gl/SpriteAtlas.hpp"
#include "platform/render/gl/TextLayout.hpp"

namespace sv::gl {

enum class Sheet : uint8_t { Sprites = 0, Glyphs = 1 };

struct UiVertex {
    float x, y, u, v;
    uint8_t r, g, b, a;
    float clip[4];  // x0, y0, x1, y1 in screen pixels
    float sheet;    // 0 sprites, 1 glyphs
};

enum class DrawMode : uint8_t { Simple, Sliced, Filled };
enum class FillShape : uint8_t { Horizontal, Vertical, Radial90, Radial180, Radial360 };

struct ImageStyle {
    DrawMode mode = DrawMode::Simple;
    FillShape fillMethod = FillShape::Horizontal;
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial90 (from a corner):
    // 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right. Radial180 (from an edge's
    // middle) and Radial360 (from the centre): 0 bottom, 1 left / right, 2 top, 3 right / left
    // (Radial180 counts left before right, Radial360 right before left).
    int fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount = 1;
    bool preserveAspect = false;
    // Screen pixels per sprite pixel for nine-slice borders.
    float borderScale = 1;
};

class UiBatch {
  public:
    void Clear();
    bool empty() const { return vertices_.empty(); }
    const std::vector<UiVertex>& vertices() const { return vertices_; }

    // Everything added while a clip is set is cut to it (and to the clips around it).
    void PushClip(const TextBox& rect);
    void PopClip();

    // A rectangle showing a sprite; x0,y0 lower-left, x1,y1 upper-right.
    void AddImage(const TextBox& rect, const SpriteRegion& sprite, const Color& color,
                  const ImageStyle& style = {});
    void AddQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                 const Color& color, Sheet sheet);
    void AddTriangle(const Vector2 p[3], const Vector2 uv[3], const Color& color, Sheet sheet);
    void AddGlyphs(const std::vector<GlyphQuad>& glyphs, float alpha = 1);
    // A line between two points, width in pixels (tracers on the interface, debug).
    void AddLine(Vector2 a, Vector2 b, float width, const Color& color, const SpriteRegion& white);

  private:
    void Push(float x, float y, float u, float v, const Color& c, Sheet s);
    bool Culled(float x0, float y0, float x1, float y1) const;
    void AddSliced(const TextBox& r, const SpriteRegion& s, const Color& c, float scale);
    void AddFilled(const TextBox& r, const SpriteRegion& s, const Color& c, const ImageStyle& st);

    std::vector<UiVertex> vertices_;
    std::vector<TextBox> clips_;
    float clip_[4] = {-1e9f, -1e9f, 1e9f, 1e9f};
};

}  // namespace sv::gl
