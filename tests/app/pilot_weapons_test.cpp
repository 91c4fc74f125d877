// The pilot's play for the launcher's and the sniper's stars in the game's own battle scene,
// with the real HUD: it takes the star's weapon out by tapping its holder when the level asks
// for that star and the fight suits it, goes back to the main gun when an enemy comes close,
// swaps the weapon on the match's weapon panel once the star is met (for the sniper when the
// level wants it too, bought with the coins, or else a back-up gun, and then fights on with
// the M4), and as a novice never plays for these stars at all.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "app/Pilot.hpp"
#include "app/PilotHands.hpp"
#include "app/PilotWeapons.hpp"
#include "content/GameData.hpp"
#include "match/GameManager.hpp"
#include "menus/PrefKeys.hpp"
#include "platform/core/Engine.hpp"
#include "support/BattleWorld.hpp"

namespace {

struct Step {
    const char* what;
    float target;   // metres to the enemy on the crosshair; 0: none in sight
    float nearest;  // metres to the nearest enemy in sight
    bool rockets;   // the launcher's star met (its rockets fired)
    bool kills;     // the sniper's star met (its kills made)
    int inHand;     // the weapon number expected in hand after the step
};

struct Scenario {
    const char* name;
    const char* skill;
    int level;
    std::array<int, 3> loadout;
    std::vector<Step> steps;
    int wantSlot2 = -1;  // the weapon the second slot holds at the end (-1: unchanged)
    int coins = menus::prefdefault::Cash;
};

// The weapon number in hand, as the HUD's ammunition counter follows it.
int InHand(const GameManager& gm) {
    for (size_t i = 0; i < gm.Guns.size(); ++i)
        if (const sv::SceneObject* g = gm.Guns[i].get(); g && g != gm.Gernade.get() && g->activeSelf())
            return static_cast<int>(i);
    return -1;
}

class PilotWeaponsTest : public svtest::BattleWorld {
  protected:
    GameManager* Match(int level, const std::array<int, 3>& loadout, int coins) {
        // A new profile's coins and weapons, and these bought and equipped, as a player after the stars
        // would have them.
        engine->prefs.DeleteAll();  // the profile of the scenario before stays behind
        engine->prefs.SetInt(menus::prefkey::GamePlayTutorial, 1);
        engine->prefs.SetInt(menus::prefkey::Cash, coins);
        for (int n : menus::prefdefault::OwnedWeapons)
            engine->prefs.SetString(menus::prefkey::Weapon(n), menus::prefdefault::Unlocked);
        for (int slot = 0; slot < 3; ++slot) {
            engine->prefs.SetString(menus::prefkey::Weapon(loadout[size_t(slot)]),
                                    menus::prefdefault::Unlocked);
            engine->prefs.SetInt(menus::prefkey::SelectedWeapon(slot), loadout[size_t(slot)]);
        }
        GameManager* gm = QuietMatch(level, 2);
        Frames(40);
        return gm;
    }
};

TEST_F(PilotWeaponsTest, TakesTheStarWeaponOutWhenTheFightSuitsAndPutsItAwayAfter) {
    const Scenario scenarios[] = {
        {"launcher level",
         "average",
         26,
         {0, 7, 12},
         {{"nobody in sight", 0, 1e9f, false, false, 7},
          {"a target too close for a rocket", 6, 6, false, false, 7},
          {"a target at rocket range", 25, 25, false, false, 12},
          {"the rocket fired: the MP5 in its slot, the M4 in hand", 25, 25, true, true, 7}},
         3},
        {"sniper level",
         "average",
         45,
         {0, 7, 13},
         {{"a target at rifle range", 12, 12, false, false, 7},
          {"a target far off", 35, 35, false, false, 13},
          {"an enemy comes close", 35, 5, false, false, 7},
          {"far again", 35, 35, false, false, 13}}},
        {"both stars: the sniper bought after the rocket",
         "average",
         41,
         {0, 7, 12},
         {{"a target at rocket range", 25, 25, false, false, 12},
          {"the rocket fired: the sniper bought in its place", 25, 25, true, false, 13},
          {"an enemy comes close", 35, 5, true, false, 7}},
         13},
        {"both stars, and not the coins for the sniper",
         "average",
         41,
         {0, 7, 12},
         {{"a target at rocket range", 25, 25, false, false, 12},
          {"the rocket fired: the MP5 instead", 25, 25, true, false, 7}},
         3,
         500},
        {"both stars, a sniper carried as the main gun",
         "average",
         41,
         {0, 13, 12},
         {{"a target at rocket range", 25, 25, false, false, 12},
          {"the rocket fired: swapped for the M4", 15, 15, true, false, 7},
          {"a target far off: the sniper from the main slot", 35, 35, false, false, 13}},
         7},
        {"the novice plays for the win only",
         "novice",
         26,
         {0, 7, 12},
         {{"a target at rocket range", 25, 25, false, false, 7}}},
    };
    for (const Scenario& sc : scenarios) {
        SCOPED_TRACE(sc.name);
        Restart();
        GameManager* gm = Match(sc.level, sc.loadout, sc.coins);
        ASSERT_NE(gm, nullptr);
        ASSERT_EQ(InHand(*gm), sc.loadout[1]) << "the main gun in hand at the start";
        app::PilotSettings settings;
        ASSERT_TRUE(app::PilotSettings::ForSkill(sc.skill, settings));
        app::PilotHands hands(7, settings.items);
        app::PilotWeapons weapons;
        // The pause early on, where it reads what the level asks.
        for (int i = 0; i < 240; ++i) {
            hands.Act(*engine);
            engine->Step();
        }
        EXPECT_TRUE(hands.wantRockets() > 0 || hands.wantSniperKills() > 0) << "the objectives were read";
        for (const Step& st : sc.steps) {
            SCOPED_TRACE(st.what);
            // Three seconds of the situation: time for the settling after a change and the
            // weapon's take-out, and for all four taps of a swap on the panel.
            for (int i = 0; i < 180; ++i) {
                app::WeaponSituation s;
                s.target = st.target > 0;
                s.targetDistance = st.target;
                s.nearest = st.nearest;
                const int held = InHand(*gm);
                const std::string name = held >= 0 ? gm->Guns[size_t(held)]->name() : "";
                s.inHand = name;
                s.rounds = s.reserve = 5;
                s.rocketsFired = st.rockets ? hands.wantRockets() : 0;
                s.sniperKills = st.kills ? hands.wantSniperKills() : 0;
                if (!hands.Act(*engine) && !weapons.OnPanel(*engine, hands))
                    weapons.Act(*engine, hands, s, engine->clock.FrameTime());
                engine->Step();
            }
            EXPECT_EQ(InHand(*gm), st.inHand);
        }
        if (sc.wantSlot2 >= 0) {
            EXPECT_EQ(weapons.swaps(), 1);
            EXPECT_EQ(engine->prefs.GetInt(menus::prefkey::SelectedWeapon(2)), sc.wantSlot2)
                << "the panel put the next gun in the second slot";
            EXPECT_EQ(engine->clock.TimeScale(), 1.0f) << "the panel closed and the match runs";
            const int price = Data().store.weapons[size_t(sc.wantSlot2)].matchPrice;
            EXPECT_EQ(engine->prefs.GetInt(menus::prefkey::Cash), sc.coins - price)
                << "paid what the panel asked";
        }
        if (std::string(sc.skill) == "novice") {
            EXPECT_EQ(weapons.changes(), 0);
        }
    }
}

}  // namespace
