#include "match/MatchPlatform.hpp"

#include "platform/kits/fps/FirstPersonController.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/render/Camera.hpp"
#include "platform/ui/Text.hpp"

void SetText(sv::SceneObject* o, const std::string& text) {
    if (!o) return;
    if (auto* t = o->Get<sv::Text>()) t->SetText(text);
}

void SetTextColor(sv::SceneObject* o, const sv::Color& color) {
    if (!o) return;
    if (auto* t = o->Get<sv::Text>()) t->color = color;
}

bool ViewportPoint(sv::SceneObject& cameraObject, const sv::Vector3& world, sv::Vector3& out) {
    auto* cam = cameraObject.GetInChildren<sv::Camera>();
    if (!cam) return false;
    out = cam->ProjectToViewport(world);
    return true;
}

void SetPlayerCapsuleEnabled(sv::SceneObject& player, bool enabled) {
    // A second capsule beside the character controller: the crouch toggle and the end of the
    // match switch it, the controller itself keeps moving.
    if (auto* capsule = player.Get<sv::CapsuleCollider>()) capsule->SetEnabled(enabled);
}

void SetLookSensitivity(sv::SceneObject& player, float sensitivity) {
    if (auto* fps = player.Get<sv::FirstPersonController>()) fps->SetLookSensitivity(sensitivity);
}
