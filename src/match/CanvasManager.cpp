/*
 * Finds the player's health once, at start, through the controller's object.
 */
#include "match/CanvasManager.hpp"

#include "platform/kits/fps/FirstPersonController.hpp"
#include "player/IHealth.hpp"

void CanvasManager::OnStart() {
    if (auto* c = playerController.get()) playerHealth = FindHealth(c->object());
}
