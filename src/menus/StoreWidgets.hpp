#pragma once
// The small parts of the weapon store: the statistic bars and their colour rule, the weapon
// list buttons (`BtnListener`), the 3D viewer of each weapon model (`Rotator`, which also
// carries the weapon's skins) and the pre-combat loadout cards (`CombatSelectedWeapons`).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.hpp"
#include "platform/math/Math.hpp"
#include "platform/ui/Pointer.hpp"

namespace sv {
class Image;
class Text;
class Material;
class Animator;
}  // namespace sv
class WeaponStatsUI;

namespace menus {

// Which of damage, fire rate and clip size is the single largest; None when two share the top.
enum class LargestStat { Damage, FireRate, ClipSize, None };
LargestStat StrictlyLargest(float damage, float fireRate, float clipSize);

// Four filled images showing a weapon's statistics.
struct StatBars {
    sv::Ref<sv::Image> damage, fireRate, clipSize, refill;
    sv::Color green{0.3f, 0.8f, 0.35f, 1}, orange{1.0f, 0.55f, 0.12f, 1};
    // The targets of a weapon's record: damage / 100, fire rate, clip / 100, refill.
    static sv::Vector4 Targets(const WeaponStatsUI& s);
    // Green for the single largest of the first three, orange for the others; the refill bar
    // keeps its own colour.
    void Colour(const sv::Vector4& targets) const;
    // Fills set at once (the skin panel's copy and the loadout cards).
    void SetAtOnce(const sv::Vector4& targets) const;
    // One frame of easing toward the targets.
    void EaseTowards(const sv::Vector4& targets, float share) const;
};

}  // namespace menus

// On each weapon list button: a tap tells the store (in the menu) or the in-match weapon panel
// which weapon it was. Its listener replaces any other code-added listener of the button.
class BtnListener : public sv::Component {
  public:
    std::string gunName;
    int gunNum = 0;
    void OnEnabled() override;
    void OnDisabled() override;
    void Tapped();
};

// The 3D viewer of one weapon model in the store: slides in when shown, spins with a drag, and
// holds the weapon's skins (two texture names per skin: base, then gloss).
class Rotator : public sv::Component {
  public:
    float speed = 0.5f;  // degrees of spin per pixel of drag
    float moveSpeedLeft = 12, moveSpeedRight = 18;
    float CenterXValue = 0;
    int weaponNum = 0;  // position in the list
    bool moveLeft = false, detailsHide = false, dragging = false, shouldDrag = false;
    sv::Vector3 DynamicPos{0};

    std::vector<std::string> Skins, scopeSkins;
    std::shared_ptr<sv::Material> weaponMat, scopeMat;
    std::vector<int> SkinPrice;
    int skinCount() const { return static_cast<int>(Skins.size() / 2); }
    // The weapon's picture in skin s, for the cards (a sprite name; empty when there is none).
    std::function<std::string(int)> skinPicture;
    // Puts skin s on the materials (a skin outside the list changes nothing).
    void ApplySkin(int s) const;

    void OnCreate() override;
    void OnEnabled() override;
    void OnFrame() override;
    void SetFromCurrentPosRot();
    // A drag on the model's stage: spins it about the vertical.
    void Drag(float dx);
    void Release();
    sv::Ref<sv::Animator> tutorialHint;

  private:
    void Target();
    sv::Vector3 startLocal_{0};
    sv::Quaternion startRotation_{1, 0, 0, 0};
    float slideSpeed_ = 0;
};

// The stage over the weapon models: drags anywhere on it spin the model on show.
class WeaponDragArea : public sv::Component, public sv::PointerListener {
  public:
    uint8_t PointerKinds() const override {
        return sv::PointerKind::Drag | sv::PointerKind::Down | sv::PointerKind::Up;
    }
    void OnDrag(sv::PointerEvent& e) override;
    void OnEndDrag(sv::PointerEvent& e) override;
};

// The glow over a model just bought: it fades out by itself.
class PurchaseFlash : public sv::Component {
  public:
    float seconds = 1.2f;
    void OnEnabled() override { left_ = seconds; }
    void OnFrame() override;

  private:
    float left_ = 0;
};

// One card of the pre-combat loadout: the weapon of its slot (or the grenade and medkit totals).
class CombatSelectedWeapons : public sv::Component {
  public:
    sv::Ref<sv::Text> WeaponNameText, WeaponTypeTxt, GrenadesText, MedkitsText;
    menus::StatBars bars;
    sv::Ref<sv::SceneObject> weaponShopBtn, changeBtn, didntBuyText, glow, details;
    std::vector<sv::Ref<sv::SceneObject>> weaponIcons, weapons;
    bool primaryWeapon = false, secondaryWeapon = false, backupWeapon = false, Items = false;

    void OnCreate() override;
    void OnEnabled() override;
    void ChangeBackupWeapon();
    void ChangePrimaryWepaons();
    void ChangeSecondaryWepaons();
    void OpenWeaponShop();
    void AddMedkits();
    void AddGrenades();

  private:
    void Fill(int weapon);
    void OwnedState(bool owned);
};
