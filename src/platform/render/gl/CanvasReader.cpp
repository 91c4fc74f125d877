/*
 * Turns the interface system's draw items into quads in the frame's interface batch. Read gives
 * the system the window size, has it list the items, then handles them in list order: an image
 * gets a style and a sprite region, a text gets spans and settings, then perhaps a caret. An
 * item's clip is pushed before it is drawn and popped after. items_ and glyphs_ are scratch
 * storage, refilled as needed.
 */
#include "platform/render/gl/CanvasReader.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/TextField.hpp"
#include "platform/ui/Text.hpp"

namespace sv::gl {
namespace {

Color Times(const Color& a, const Color& b, float alpha) {
    // Fading touches only the fourth channel: alphas 0.8 and 0.5 under a group alpha of 0.5 give
    // 0.2, with red, green and blue unfaded.
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a * alpha};
}

float ScaleOf(const Graphic& g) {
    const Canvas* c = g.rectTransform().canvas();
    return c ? c->ScaleFactor() : 1.0f;
}

TextBox BoxOf(const Rect& r) {
    return {r.x, r.y, r.width, r.height};
}

}  // namespace

ImageStyle CanvasReader::StyleOf(const sv::Image& img, float scale) {
    ImageStyle st;
    st.preserveAspect = img.preserveAspect;
    st.borderScale = scale;
    switch (img.type) {
        case ImageMode::Simple:
            st.mode = DrawMode::Simple;
            break;
        case ImageMode::Sliced:
        case ImageMode::Tiled:
            st.mode = DrawMode::Sliced;
            break;  // tiles drawn as one stretch
        case ImageMode::Filled:
            st.mode = DrawMode::Filled;
            break;
    }
    // Mapped case by case, so the two enums of the same name need not share numeric values.
    switch (img.fillMethod) {
        case sv::FillShape::Horizontal:
            st.fillMethod = gl::FillShape::Horizontal;
            break;
        case sv::FillShape::Vertical:
            st.fillMethod = gl::FillShape::Vertical;
            break;
        case sv::FillShape::Radial90:
            st.fillMethod = gl::FillShape::Radial90;
            break;
        case sv::FillShape::Radial180:
            st.fillMethod = gl::FillShape::Radial180;
            break;
        case sv::FillShape::Radial360:
            st.fillMethod = gl::FillShape::Radial360;
            break;
    }
    st.fillOrigin = img.fillOrigin;
    st.fillClockwise = img.fillClockwise;
    st.fillAmount = img.fillAmount();
    return st;
}

std::vector<TextSpan> CanvasReader::SpansOf(const sv::Text& text, float scale, float alpha, float sizeScale) {
    std::vector<TextSpan> spans;
    // The state tint multiplies every run, so runs with their own rich-text colours change along
    // with the rest. Sizes multiply too: 20 at canvas scale 1.5 and sizeScale 0.5 gives 15.
    const Color tint = text.stateTint;
    for (const TextRun& r : text.runs())
        spans.push_back({r.text, Times(r.color, tint, alpha), r.size * scale * sizeScale, r.bold, r.italic});
    return spans;
}

TextSettings CanvasReader::SettingsOf(const sv::Text& text) {
    TextSettings st;
    st.anchor = text.alignment;
    st.lineSpacing = text.lineSpacing > 0 ? text.lineSpacing : 1.0f;
    // Lines that do not fit run past the box rather than vanish: a player should never lose
    // a text to a box drawn a little too small.
    st.truncateVertical = false;
    st.wrap = true;
    return st;
}

void CanvasReader::DrawText(FrameBuilder& frame, const sv::Text& text, const TextBox& box, float scale,
                            float alpha) {
    const TextSettings st = SettingsOf(text);
    float sizeScale = 1;
    if (text.bestFit && text.fontSize > 0) {
        // The largest size (not below the minimum) at which the text fits its box.
        auto fits = [&](float k) {
            glyphs_.clear();
            const TextLayoutResult r =
                LayoutText(frame.fonts(), SpansOf(text, scale, alpha, k), box, st, glyphs_);
            return r.height <= box.height + 0.5f && r.width <= box.width + 0.5f;
        };
        if (!fits(1)) {
            // The lower limit as a share of the full size: 10 of 40 gives 0.25. A minimum above
            // fontSize is clamped to 1, which leaves the text at full size.
            const float minK = std::clamp(float(text.bestFitMinSize) / float(text.fontSize), 0.01f, 1.0f);
            float lo = minK, hi = 1;
            // Seven halvings narrow the gap to 1/128 of its start: from 0.25 to 1, that is about
            // 0.006. lo holds the largest scale seen to fit, or else the minimum, which is used
            // untested, so such a text may still run past its box.
            for (int i = 0; i < 7; ++i) {
                const float mid = (lo + hi) * 0.5f;
                if (fits(mid))
                    lo = mid;
                else
                    hi = mid;
            }
            sizeScale = lo;
        }
    }
    frame.AddText(SpansOf(text, scale, alpha, sizeScale), box, st);
}

void CanvasReader::DrawCaret(Engine& engine, FrameBuilder& frame, const sv::Text& text, const TextBox& box,
                             float scale, float alpha, size_t firstVertex) {
    const auto* field = text.GetInParent<TextField>();
    // A field may hold other texts; only the one it edits gets the caret.
    if (!field || !field->isFocused() || field->textComponent.get() != &text) return;
    // Half a second on, half off, on real time so it blinks in a paused game too.
    if (std::fmod(engine.clock.RealTime(), 1.0) >= 0.5) return;
    const auto& v = frame.ui().vertices();
    const float lineHeight = float(text.fontSize) * scale * 1.2f;
    float x = box.x, top = box.y + box.height;
    // Relies on anchors being numbered row by row from the top left: 5 is column 2, row 1, so
    // right and middle. This placement stands when the text drew no glyphs.
    const int col = static_cast<int>(text.alignment) % 3;
    if (col == 1) x = box.x + box.width * 0.5f;
    if (col == 2) x = box.x + box.width;
    const int row = static_cast<int>(text.alignment) / 3;
    // y grows upward: in a box from 0 to 100 with a line of 24, top is 62 and the bottom 38,
    // centred on 50.
    if (row == 1) top = box.y + (box.height + lineHeight) * 0.5f;
    if (row == 2) top = box.y + lineHeight;
    if (v.size() > firstVertex) {
        // After the last glyph drawn (the vertices of one quad: the last six).
        const UiVertex* q = &v[v.size() - 6];
        float x1 = q[0].x, y0 = q[0].y, y1 = q[0].y;
        for (int i = 0; i < 6; ++i) {
            x1 = std::max(x1, q[i].x);
            y0 = std::min(y0, q[i].y);
            y1 = std::max(y1, q[i].y);
        }
        x = x1 + 1;
        // Centred on the glyph's own quad: one from 10 to 30 with a line of 24 puts top at 32 and
        // the bottom at 8.
        top = (y0 + y1) * 0.5f + lineHeight * 0.5f;
    }
    const Color c = text.drawColor();
    const SpriteRegion white = frame.sprites().White();
    frame.ui().AddQuad(x, top - lineHeight, x + std::max(1.0f, scale * 1.5f), top, white.u0, white.v0,
                       white.u1, white.v1, Color(c.r, c.g, c.b, c.a * alpha), Sheet::Sprites);
}

void CanvasReader::Read(Engine& engine, FrameBuilder& frame) {
    UiSystem* ui = engine.FindSystem<UiSystem>();
    if (!ui) return;
    ui->SetScreenSize(frame.width(), frame.height());
    ui->BuildDrawList(items_);
    UiBatch& batch = frame.ui();
    for (const DrawItem& item : items_) {
        const Graphic* g = item.graphic;
        // Skipped before the clip is pushed, so pushes and pops stay paired.
        if (!g || item.alpha <= 0) continue;
        if (item.clipped) batch.PushClip(BoxOf(item.clip));
        const float scale = ScaleOf(*g);
        const TextBox box = BoxOf(item.screenRect);
        if (const auto* img = dynamic_cast<const sv::Image*>(g)) {
            const std::string& name = img->activeSprite();
            const SpriteRegion sprite = name.empty() ? frame.sprites().White() : frame.sprites().Get(name);
            const Color c = g->drawColor();
            ImageStyle style = StyleOf(*img, scale);
            // Boxes and frames are drawn in code with corners meant to keep their size; stretched
            // whole they would smear into ovals, so they are nine-sliced whatever the image says.
            if (style.mode == DrawMode::Simple && sprite.sliced()) style.mode = DrawMode::Sliced;
            batch.AddImage(box, sprite, Color(c.r, c.g, c.b, c.a * item.alpha), style);
        } else if (const auto* text = dynamic_cast<const sv::Text*>(g)) {
            // Tells the caret whether this text added vertices; without it an empty field's caret
            // would attach to the last quad of an earlier item.
            const size_t before = batch.vertices().size();
            DrawText(frame, *text, box, scale, item.alpha);
            DrawCaret(engine, frame, *text, box, scale, item.alpha, before);
        }
        if (item.clipped) batch.PopClip();
    }
    items_.clear();  // its graphics may not outlive the frame
}

}  // namespace sv::gl
