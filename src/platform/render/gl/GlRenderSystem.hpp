#pragma once
// The drawing step of a windowed frame: collects what the scene shows into a DrawList, then
// hands it to the GL drawer. Building the list needs no GL, so it can run (and be tested)
// without a window; drawing needs the window's context, set up with Init().
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/EngineSystem.hpp"
#include "platform/core/Object.hpp"
#include "platform/render/gl/DrawList.hpp"
#include "platform/render/gl/FontAtlas.hpp"
#include "platform/render/gl/SpriteAtlas.hpp"

namespace sv::gl {

class GlDrawer;
struct DrawStats;

// What a frame's builders get: the list to fill, the sheets and the screen.
class FrameBuilder {
  public:
    FrameBuilder(DrawList& list, SpriteAtlas& sprites, FontAtlas& fonts, int width, int height)
        : list_(list), sprites_(sprites), fonts_(fonts), width_(width), height_(height) {}
    DrawList& list() { return list_; }
    UiBatch& ui() { return list_.ui; }
    SpriteAtlas& sprites() { return sprites_; }
    FontAtlas& fonts() { return fonts_; }
    int width() const { return width_; }
    int height() const { return height_; }
    float aspect() const { return height_ > 0 ? float(width_) / float(height_) : 1.0f; }

    // Lays the text out and adds its glyphs to the interface.
    TextLayoutResult AddText(const std::vector<TextSpan>& spans, const TextBox& box,
                             const TextSettings& settings, float alpha = 1);

  private:
    DrawList& list_;
    SpriteAtlas& sprites_;
    FontAtlas& fonts_;
    int width_, height_;
    std::vector<GlyphQuad> glyphs_;
};

// A component that draws something of its own each frame (debug views, the built-in test
// scene). Registered while enabled.
class DrawSource : public Component {
  public:
    virtual void Submit(FrameBuilder& frame) = 0;
    void OnEnabled() override;
    void OnDisabled() override;
};

class SceneReader;
class CanvasReader;

// Each frame: the scene's cameras and what they see, the canvases over them, then any
// extra readers and draw sources.
class GlRenderSystem : public EngineSystem {
  public:
    // Extra builders; they run in the order added, after the scene and the canvases and
    // before the sources.
    using Reader = std::function<void(FrameBuilder&)>;

    GlRenderSystem();
    ~GlRenderSystem() override;

    // Needs a current GL 3.3 context; false with the reason in error.
    bool Init(std::string& error);
    void SetDrawableSize(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }

    void AddReader(Reader reader) { readers_.push_back(std::move(reader)); }
    void AddSource(DrawSource& s);
    void RemoveSource(DrawSource& s);

    // Fills the frame's list from the readers and sources (no GL).
    const DrawList& BuildFrame();
    const DrawList& frame() const { return list_; }
    void OnDraw() override;
    const DrawStats& stats() const;

    SpriteAtlas& sprites() { return sprites_; }
    FontAtlas& fonts() { return fonts_; }

  private:
    SpriteAtlas sprites_;
    FontAtlas fonts_;
    DrawList list_;
    std::unique_ptr<GlDrawer> drawer_;
    std::unique_ptr<SceneReader> scene_;
    std::unique_ptr<CanvasReader> canvas_;
    std::vector<Reader> readers_;
    std::vector<Ref<DrawSource>> sources_;
    int width_ = 1280, height_ = 720;
};

}  // namespace sv::gl
