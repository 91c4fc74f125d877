#pragma once
// Reads what the scene shows into camera passes: every active camera in depth order, with the
// mesh renderers, line renderers and particles on the layers it draws, lit by the first
// directional light. Only reads component state; owns no game rule.
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/render/gl/GlRenderSystem.hpp"

namespace sv {
class Engine;
}

namespace sv::gl {

class SceneReader {
  public:
    void Read(Engine& engine, FrameBuilder& frame);

  private:
    std::unordered_set<std::string> unknownMeshes_;  // reported once each
    std::vector<PointLight> lamps_;                  // reused every frame
};

// Sprites for particles: soft spots, additive for fire and flashes (by the effect's name).
bool IsAdditiveEffect(std::string_view objectName);

}  // namespace sv::gl
