/*
 * Gathers a frame into one draw list and passes it to the GL drawer. Each build starts from an
 * empty list, which the scene, the canvases, the added readers and the draw sources then fill in
 * that order through a shared FrameBuilder. Sources join and leave through their enable and
 * disable hooks. Until Init succeeds there is no drawer, so OnDraw builds the list but draws
 * nothing.
 */
#include "platform/render/gl/GlRenderSystem.hpp"

#include <algorithm>

#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/render/gl/CanvasReader.hpp"
#include "platform/render/gl/GlDrawer.hpp"
#include "platform/render/gl/SceneReader.hpp"

namespace sv::gl {

TextLayoutResult FrameBuilder::AddText(const std::vector<TextSpan>& spans, const TextBox& box,
                                       const TextSettings& settings, float alpha) {
    glyphs_.clear();
    const TextLayoutResult r = LayoutText(fonts_, spans, box, settings, glyphs_);
    list_.ui.AddGlyphs(glyphs_, alpha);
    return r;
}

void DrawSource::OnEnabled() {
    if (Engine* e = Engine::TryCurrent()) e->System<GlRenderSystem>().AddSource(*this);
}

// Does nothing when the engine or this system is absent, as there is then no list to leave.
void DrawSource::OnDisabled() {
    if (Engine* e = Engine::TryCurrent())
        if (auto* s = e->FindSystem<GlRenderSystem>()) s->RemoveSource(*this);
}

GlRenderSystem::GlRenderSystem()
    : scene_(std::make_unique<SceneReader>()), canvas_(std::make_unique<CanvasReader>()) {
    if (!fonts_.ok()) Log::Error(fonts_.error());
}

GlRenderSystem::~GlRenderSystem() = default;

bool GlRenderSystem::Init(std::string& error) {
    // Held locally until its Init succeeds, so a failure leaves drawer_ as it was.
    auto d = std::make_unique<GlDrawer>();
    if (!d->Init(error)) return false;
    drawer_ = std::move(d);
    return true;
}

void GlRenderSystem::SetDrawableSize(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
}

void GlRenderSystem::AddSource(DrawSource& s) {
    for (const auto& r : sources_)
        if (r.get() == &s) return;
    sources_.emplace_back(&s);
}

void GlRenderSystem::RemoveSource(DrawSource& s) {
    // Also sweeps out references whose object is gone.
    std::erase_if(sources_, [&](const Ref<DrawSource>& r) { return r.get() == &s || !r; });
}

const DrawList& GlRenderSystem::BuildFrame() {
    list_.Clear();
    FrameBuilder frame(list_, sprites_, fonts_, width_, height_);
    if (Engine* e = Engine::TryCurrent()) {
        scene_->Read(*e, frame);
        canvas_->Read(*e, frame);
    }
    for (auto& reader : readers_) reader(frame);
    std::erase_if(sources_, [](const Ref<DrawSource>& r) { return !r; });
    // Goes by index because Submit may enable another source and so grow the vector; that one is
    // then submitted in the same frame.
    for (size_t i = 0; i < sources_.size(); ++i)
        if (DrawSource* s = sources_[i].get()) s->Submit(frame);
    return list_;
}

void GlRenderSystem::OnDraw() {
    BuildFrame();
    if (drawer_) drawer_->Draw(list_, width_, height_, sprites_, fonts_);
}

const DrawStats& GlRenderSystem::stats() const {
    static const DrawStats none;
    return drawer_ ? drawer_->stats() : none;
}

}  // namespace sv::gl
