/*
 * Registers each light with its engine's RenderSystem when it is created.
 */
#include "platform/render/Light.hpp"

#include "platform/render/RenderSystem.hpp"

namespace sv {

void Light::OnCreate() {
    RenderSystem::Of(*this).Add(*this);
}

}  // namespace sv
