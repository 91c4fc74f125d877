#pragma once
// Reads the interface into the frame's interface batch: every visible graphic of every active
// canvas, back to front, as the interface system lists them - images (simple, nine-slice,
// filled), texts with their rich-text runs at the canvas's scale, clipped by masks and faded by
// groups. Slider parts, touch controls and buttons are images and texts like any other; the
// text field that has the keyboard shows a blinking cursor.
#include <vector>

#include "platform/render/gl/GlRenderSystem.hpp"
#include "platform/ui/UiSystem.hpp"

namespace sv {
class Engine;
class Image;
class Text;
}  // namespace sv

namespace sv::gl {

class CanvasReader {
  public:
    void Read(Engine& engine, FrameBuilder& frame);

    // The style and spans the drawer uses for one image or text (for tests).
    static ImageStyle StyleOf(const sv::Image& image, float canvasScale);
    static std::vector<TextSpan> SpansOf(const sv::Text& text, float canvasScale, float alpha,
                                         float sizeScale = 1);
    static TextSettings SettingsOf(const sv::Text& text);

  private:
    void DrawText(FrameBuilder& frame, const sv::Text& text, const TextBox& box, float scale, float alpha);
    // The blinking text cursor of the text field that has the keyboard.
    void DrawCaret(Engine& engine, FrameBuilder& frame, const sv::Text& text, const TextBox& box, float scale,
                   float alpha, size_t firstVertex);
    std::vector<DrawItem> items_;
    std::vector<GlyphQuad> glyphs_;
};

}  // namespace sv::gl
