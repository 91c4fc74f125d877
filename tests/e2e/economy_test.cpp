// The economy end to end: the pilot wins level 1 through the menu, buys a weapon in the
// weapon store with the coins and puts it in its primary slot, and plays level 2 with it; then,
// in level 2 on the same saved progress, the in-match weapon panel changes the weapon in hand.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>

#include "content/SceneRegistry.hpp"
#include "match/GameManager.hpp"
#include "menus/GunSelection.hpp"
#include "menus/PrefKeys.hpp"
#include "platform/core/Engine.hpp"
#include "platform/ui/UiSystem.hpp"
#include "support/BattleWorld.hpp"
#include "support/RunCommand.hpp"

namespace {
namespace key = menus::prefkey;

class EconomyTest : public svtest::BattleWorld {
  protected:
    bool Tap(const std::string& name) {
        sv::SceneObject* o = world().Find(name);
        if (!o) return false;
        const bool took = engine->System<sv::UiSystem>().Click(*o) != nullptr;
        Frames(1);
        return took;
    }
    int InHand(GameManager& gm) {
        for (size_t i = 0; i < gm.Guns.size(); ++i)
            if (gm.Guns[i] && gm.Guns[i]->activeSelf() && gm.Guns[i].get() != gm.Gernade.get())
                return static_cast<int>(i);
        return -1;
    }
};

TEST_F(EconomyTest, CoinsWonBuyTheWeaponInHandNextLevelAndThePanelChangesIt) {
    // The fixture's own keys go on disk now, so this engine has nothing left to write over the
    // progress the executable saves in the same folder.
    engine->prefs.Flush();
    auto run = svtest::RunCommand(std::string(SV_BINARY) +
                                  " --headless --autoplay --quiet --campaign-run 2 --data-dir " +
                                  dataDir.string() + " 2>/dev/null");
    ASSERT_EQ(run.status, 0) << run.out;
    const auto j = nlohmann::json::parse(svtest::LastLine(run.out));
    ASSERT_EQ(j["matches"].size(), 2u);
    EXPECT_EQ(j["matches"][0]["result"], "won");
    // The pilot shops on a menu visit before a match: find the match it shopped for.
    int shopped = -1;
    for (int i = 0; i < 2; ++i)
        if (j["matches"][i]["coins_spent"].get<int>() > 0 && shopped < 0) shopped = i;
    ASSERT_GE(shopped, 0) << "nothing was bought: " << run.out;
    const auto& m = j["matches"][shopped];
    const int spent = m["coins_spent"];
    const int before = shopped == 0 ? 10000 : j["matches"][shopped - 1]["coins_after"].get<int>();
    EXPECT_EQ(m["coins_before"].get<int>(), before - spent);
    const auto path = m["menu_path"].get<std::vector<std::string>>();
    for (const char* step : {"WeaponSelection", "BuyWeapon", "YesBuyProduct", "ChangePrimary", "EquipBtn"})
        EXPECT_NE(std::find(path.begin(), path.end(), step), path.end()) << step;
    const int bought = m["loadout"][1];
    EXPECT_NE(bought, menus::prefdefault::SelectedWeapon1);

    // Level 2 again on the saved progress: the bought weapon is owned, in the primary slot, in hand.
    Restart();
    content::RegisterScenes(*engine, DataPtr());
    GameManager* gm = QuietMatch(2);
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(engine->prefs.GetString(key::Weapon(bought)), "Unlocked");
    EXPECT_EQ(engine->prefs.GetInt(key::SelectedWeapon1), bought);
    Frames(30);
    EXPECT_EQ(InHand(*gm), bought);
    // The panel puts the free rifle back in that slot, and in hand.
    ASSERT_TRUE(Tap("SelectGun"));
    ASSERT_TRUE(Tap("Guns_M4A1"));
    ASSERT_TRUE(Tap("GunsEquip"));
    ASSERT_TRUE(Tap("GunsDone"));
    Frames(30);
    EXPECT_EQ(engine->prefs.GetInt(key::SelectedWeapon1), 7);
    EXPECT_EQ(InHand(*gm), 7);
}

}  // namespace
