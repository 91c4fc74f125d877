#pragma once
// Keeps track of what a window would draw (cameras, renderers, lights, particle systems,
// video players) and advances the time-driven ones once per frame, at step 7. Drawing itself
// belongs to the window host, which reads these lists and the components' plain state.
#include <vector>

#include "platform/core/EngineSystem.hpp"
#include "platform/core/Ref.hpp"

namespace sv {

class Camera;
class Renderer;
class Light;
class ParticleSystem;
class VideoPlayer;

class RenderSystem : public EngineSystem {
  public:
    static RenderSystem& Of(class Component& c);

    void Add(Camera& c);
    void Add(Renderer& r);
    void Add(Light& l);
    void Add(ParticleSystem& p);
    void Add(VideoPlayer& v);

    // Active and enabled ones only; cameras in drawing order (depth, then creation).
    std::vector<Camera*> Cameras() const;
    std::vector<Renderer*> Renderers() const;
    std::vector<Light*> Lights() const;
    std::vector<ParticleSystem*> ParticleSystems() const;
    std::vector<VideoPlayer*> VideoPlayers() const;
    // The first active, enabled camera tagged "MainCamera", in creation order.
    Camera* MainCamera() const;

    void OnAnimate(float dt) override;
    void OnSceneLoaded(int buildIndex) override;

  private:
    template <class T>
    static std::vector<T*> Live(const std::vector<Ref<T>>& list);
    void Prune();

    std::vector<Ref<Camera>> cameras_;
    std::vector<Ref<Renderer>> renderers_;
    std::vector<Ref<Light>> lights_;
    std::vector<Ref<ParticleSystem>> particles_;
    std::vector<Ref<VideoPlayer>> videos_;
    std::vector<Ref<ParticleSystem>> particleSnapshot_;
    std::vector<Ref<VideoPlayer>> videoSnapshot_;
    int framesSincePrune_ = 0;
};

}  // namespace sv
