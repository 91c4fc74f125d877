/*
 * Holds handles to drawable and time-driven components in the order they were added, and filters
 * them afresh on each query. There is no call to unregister: a handle that reads as null is
 * skipped, and Prune removes it later. OnAnimate steps particle systems first, then video players,
 * each on scaled or real time by its own setting.
 */
#include "platform/render/RenderSystem.hpp"

#include <algorithm>

#include "platform/core/Engine.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Light.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/VideoPlayer.hpp"

namespace sv {

RenderSystem& RenderSystem::Of(Component& c) {
    return c.object().world().engine().System<RenderSystem>();
}

void RenderSystem::Add(Camera& c) {
    cameras_.emplace_back(&c);
}
void RenderSystem::Add(Renderer& r) {
    renderers_.emplace_back(&r);
}
void RenderSystem::Add(Light& l) {
    lights_.emplace_back(&l);
}
void RenderSystem::Add(ParticleSystem& p) {
    particles_.emplace_back(&p);
}
void RenderSystem::Add(VideoPlayer& v) {
    videos_.emplace_back(&v);
}

// The null test must come first, as the component may be gone. The result holds plain pointers, so
// it should not be kept across destruction.
template <class T>
std::vector<T*> RenderSystem::Live(const std::vector<Ref<T>>& list) {
    std::vector<T*> out;
    for (auto& r : list)
        if (T* p = r.get(); p && p->isActiveAndEnabled()) out.push_back(p);
    return out;
}

std::vector<Camera*> RenderSystem::Cameras() const {
    auto out = Live(cameras_);
    // A stable sort keeps creation order among equals: depths 1, 0, 0 come out as second, third,
    // first.
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}
std::vector<Renderer*> RenderSystem::Renderers() const {
    return Live(renderers_);
}
std::vector<Light*> RenderSystem::Lights() const {
    return Live(lights_);
}
std::vector<ParticleSystem*> RenderSystem::ParticleSystems() const {
    return Live(particles_);
}
std::vector<VideoPlayer*> RenderSystem::VideoPlayers() const {
    return Live(videos_);
}

Camera* RenderSystem::MainCamera() const {
    // Walks the raw list rather than Cameras(), so depth plays no part in the choice.
    for (auto& r : cameras_)
        if (Camera* c = r.get(); c && c->isActiveAndEnabled() && c->object().HasTag("MainCamera"))
            return c;
    return nullptr;
}

void RenderSystem::Prune() {
    auto dead = [](const auto& r) { return !r.get(); };
    // erase_if keeps the survivors in order, which camera sorting and MainCamera depend on.
    std::erase_if(cameras_, dead);
    std::erase_if(renderers_, dead);
    std::erase_if(lights_, dead);
    std::erase_if(particles_, dead);
    std::erase_if(videos_, dead);
}

void RenderSystem::OnAnimate(float dt) {
    // Pruning is cheap but not free; once a second of frames is plenty for dead handles.
    if (++framesSincePrune_ >= 60) {
        framesSincePrune_ = 0;
        Prune();
    }
    const float realDt = Engine::Current().clock.RealFrameTime();
    // Effects may spawn or end others (a stop action destroys its object): walk copies.
    particleSnapshot_ = particles_;
    // Each handle is checked just before its step, since an earlier effect may have ended this
    // one. Effects added during the walk wait for the next frame.
    for (auto& r : particleSnapshot_)
        if (ParticleSystem* p = r.get(); p && p->isActiveAndEnabled())
            p->Advance(p->useUnscaledTime ? realDt : dt);
    // Clearing keeps the capacity, so the next copy can reuse the memory.
    particleSnapshot_.clear();
    videoSnapshot_ = videos_;
    for (auto& r : videoSnapshot_)
        if (VideoPlayer* v = r.get(); v && v->isActiveAndEnabled())
            v->Advance(v->timeSource == VideoClock::GameTime ? dt : realDt);
    videoSnapshot_.clear();
}

void RenderSystem::OnSceneLoaded(int) {
    Prune();
}

}  // namespace sv
