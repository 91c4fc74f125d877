#include "content/SceneRegistry.hpp"

#include "platform/core/Engine.hpp"

namespace content {

void RegisterScenes(sv::Engine& engine) {
    // Start-up: holds the services that live for the whole run once they exist.
    engine.scenes.Register(kStartupScene, "Startup", [](sv::Engine& e) { e.world.Create("Startup"); });
}

}  // namespace content
