#pragma once
// The crosshair in the middle of the screen: four pieces that weapons colour red while their
// aim ray touches an enemy and green otherwise, a diagonal hit marker, and the special sights
// of the sniper, the launcher and the grenade. The match hides it once a match is decided.
//
// Each frame the pieces move toward the targets of the weapon's animation state (its
// CrosshairParam: how far out, how fast), opened further while the player walks or runs and
// by whatever spread the weapon code sets. What other code calls:
//   ActiveCrossHair() / DeActiveCrossHair()  shown for good / hidden for good (match decided)
//   SetActive(shown)                         shows or hides the pieces only (aiming down a sight)
//   SetSpread(factor)                        extra opening, 1 = none (the weapon's own spread)
//   SetColor(c), CurrentColor()              red on an enemy, green otherwise
//   PlayCrossHairDiagonal()                  the hit marker, once
//   ActiveWeapon()                           after a weapon change
#include <string>
#include <vector>

#include "platform/core/Object.hpp"

namespace sv {
class Image;
class Animator;
}  // namespace sv
class PlayerInventory;
class WeaponAnimationSystem;
class WeaponReloadSystem;

// How far the pieces stand out in a weapon state, and how fast they move there.
struct CrosshairParam {
    std::string state;
    float force = 1;
    float speed = 100;
};

struct CrosshairVectors {
    sv::Vector3 up{0}, down{0}, left{0}, right{0};
};

class Crosshair : public sv::Component {
  public:
    sv::Ref<PlayerInventory> inventory;
    sv::Ref<sv::Image> up, down, left, right;
    // The pieces as a scene may list them instead (up, down, left, right): the image fields
    // that are not set are taken from here at creation.
    std::vector<sv::Ref<sv::SceneObject>> pieces;
    std::vector<CrosshairParam> crosshairParam;
    std::vector<CrosshairVectors> crosshairVectors;
    sv::Ref<WeaponAnimationSystem> weaponAnimationSystem;
    sv::Ref<WeaponReloadSystem> weaponReloadSystem;
    std::string lastState;
    sv::Color greenColor = sv::Color::Green();
    sv::Color redColor = sv::Color::Red();
    sv::Ref<sv::SceneObject> sniper, launcher, gernade;
    sv::Ref<sv::Transform> parent;
    sv::Ref<sv::Animator> CHDiagonalAnimator;
    // Without an animator the marker is this object, shown for hitMarkerSeconds and faded out.
    sv::Ref<sv::SceneObject> hitMarker;
    float hitMarkerSeconds = 0.18f;
    // How much further the pieces stand out while walking and while running.
    float walkOpening = 0.35f, runOpening = 0.8f;
    bool active = true;

    // Re-reads the animation and reload components of the weapon in hand.
    void ActiveWeapon();
    void PlayCrossHairDiagonal();
    // Shows or hides the four pieces (aiming down a sight).
    void SetActive(bool shown);
    void ActiveCrossHair();
    void DeActiveCrossHair();
    // The four pieces' colour (weapons set it each frame from their aim ray).
    void SetColor(const sv::Color& color);
    sv::Color CurrentColor() const;
    void SetSpread(float factor) { spread_ = factor > 0 ? factor : 1.0f; }
    float spread() const { return spread_; }
    // Seconds the hit marker has left on screen.
    float hitMarkerLeft() const { return markerLeft_; }

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

  private:
    void ShowPieces(bool shown);
    void Handle(const std::string& state);
    float MovementOpening() const;
    float spread_ = 1;
    float markerLeft_ = 0;
};
