#pragma once
// The few engine services the match reaches on scene objects it only knows by reference.
#include <string>

#include "platform/core/Object.hpp"

// Text of the object's text component (nothing when it has none).
void SetText(sv::SceneObject* textObject, const std::string& text);
void SetTextColor(sv::SceneObject* textObject, const sv::Color& color);
// Viewport position of a world point through the object's camera; false without a camera.
bool ViewportPoint(sv::SceneObject& cameraObject, const sv::Vector3& world, sv::Vector3& out);
// The player's capsule: enabled while the player can be hit and touched.
void SetPlayerCapsuleEnabled(sv::SceneObject& player, bool enabled);
void SetLookSensitivity(sv::SceneObject& player, float sensitivity);
