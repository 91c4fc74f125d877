#pragma once
// The crosshair in the middle of the screen: four pieces that weapons colour red while their
// aim ray touches an enemy and green otherwise, a diagonal hit marker, and the special sights
// of the sniper, the launcher and the grenade. The match hides it once a match is decided.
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

    void OnCreate() override;

  private:
    void ShowPieces(bool shown);
};
