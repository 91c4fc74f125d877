#pragma once
// The battle scene's heads-up display: the HUD canvas with the clock, counters, crosshair,
// touch controls and every panel the match manager shows, in the child layout it reads.
#include "platform/core/Object.hpp"
#include "platform/core/Ref.hpp"

class PlayerInventory;

namespace content::battle {

struct Hud {
    sv::Ref<sv::SceneObject> canvas, clock, kills, crosshair, grenadeBtn, medkitBtn, fireBtn, staticJoy,
        staticPad, dynamicJoy, dynamicPad, mobController, aimAssist, autoShoot, health, ammo, floating;
    // The controls and readouts around the play: pause, the in-game aim-assist and auto-fire
    // switches (their lamps are aimAssist and autoShoot), peek arrows, crouch, the weapons
    // button, the health bar, the reserve and the weapon's name.
    sv::Ref<sv::SceneObject> pauseBtn, aimAssistBtn, autoShootBtn, peekLeft, peekRight, crouch, selectGun,
        healthBar, clip, weaponName;
    // The desktop's key legend, shown instead of the touch controls while keys and mouse play.
    sv::Ref<sv::SceneObject> keyLegend;
    sv::Ref<sv::SceneObject> preComplete, preFailed, complete, failed, pause, tdmPause, settings, exitPanel,
        loading, levelUp, reward, selectGuns, tutorial, star2, star3, standardBanner, adaptiveBanner;
};

Hud BuildHud();
// The panels of the HUD (results, pause, settings, exit, level-up, reward, weapons, tutorial).
void BuildHudPanels(Hud& h, sv::Transform& canvas);
// The crosshair reads the weapon in hand through the inventory.
void LinkCrosshair(Hud& hud, PlayerInventory& inventory);

}  // namespace content::battle
