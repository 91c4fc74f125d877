#pragma once
// What the player sees of the platform services: the consent form, the house advertisements
// (full-screen, with their countdown and close button) and the banner strips. The consent
// form is installed for the whole run (RegisterScenes); the advertisement surface lives on
// the advertising controller's object, so it is kept across scenes with it.
#include <memory>

namespace sv {
class Engine;
class SceneObject;
class ConsentForm;
}  // namespace sv

namespace content {

struct GameData;

// Lets the local consent service draw its form with the interface toolkit.
void InstallConsentForm(sv::Engine& engine);
// Draws a consent form over everything; its buttons are "ConsentAccept" and "ConsentRefuse".
sv::SceneObject& ShowConsentForm(std::shared_ptr<sv::ConsentForm> form);

// The canvas, kept under `owner`, that draws the house advertisement on screen and the shown
// banners. The full-screen advertisement's buttons are "HouseAdClose" (once its countdown has
// run out) and, on rewarded formats during the countdown, "HouseAdSkip" (no reward).
void BuildAdSurface(sv::SceneObject& owner, const GameData& data);

}  // namespace content
