#pragma once
// The game's own battle scene (campaign level 1) with nobody to fight, for tests of the
// scene's weapons in the player's hands.
#include <gtest/gtest.h>

#include "match/GameManager.hpp"
#include "support/BattleWorld.hpp"
#include "weapons/WeaponAnimationSystem.hpp"

namespace wtest {

class BattleWeapons : public svtest::BattleWorld {
  protected:
    // Campaign level 1 with nobody to fight, the player standing where it spawned.
    GameManager& QuietLevel() {
        GameManager* gm = QuietMatch(1, 2);
        Frames(1);
        return *gm;
    }
    // The scene's own weapon in hand, drawn and ready.
    sv::SceneObject& InHand(GameManager& gm, int number) {
        gm.SelectGun(number);
        sv::SceneObject& w = *gm.Guns[static_cast<size_t>(number)];
        EXPECT_TRUE(
            StepUntil([&] { return w.activeSelf() && w.Get<WeaponAnimationSystem>()->isReady; }, 120));
        return w;
    }
};

}  // namespace wtest
