// The weapon store, skins and item store in the real menu scene, driven by taps.
#include <gtest/gtest.h>

#include "MenuFixture.hpp"
#include "menus/PrefKeys.hpp"
#include "menus/StoreWidgets.hpp"
#include "menus/WeaponSelectionMainMenu.hpp"
#include "platform/core/Engine.hpp"
#include "platform/render/Material.hpp"
#include "platform/ui/Text.hpp"
#include "services/AdsManager.hpp"
#include "support/ServicesSupport.hpp"

namespace {
namespace key = menus::prefkey;

// The fixture seeds the saved loadout, opens the menu scene and then reads results back from the
// preferences, the shown panels and the button labels. Taps find their button by object name, so
// renaming a button in the scene breaks these tests.
class StoreTest : public MenuFixture {
  protected:
    // The arguments are the saved weapons of slots 0, 1 and 2. They are written after Veteran(),
    // so they win over whatever it stores there, and before OpenMenu(), so the menu starts out
    // with them: the default 3 in slot 2 is what the first test finds in preWeaponNum.
    MainMenuManager& Open(int s0 = 0, int s1 = 7, int s2 = 3) {
        Veteran();
        engine->prefs.SetInt(key::SelectedWeapon0, s0);
        engine->prefs.SetInt(key::SelectedWeapon1, s1);
        engine->prefs.SetInt(key::SelectedWeapon2, s2);
        MainMenuManager& m = OpenMenu();
        return m;
    }
    // Dereferences the static instance without a check, so call it after Open().
    WeaponSelectionMainMenu& Store() { return *WeaponSelectionMainMenu::instance; }
    // Reads the preferences rather than the menu's own fields, so a comparison proves that the
    // loadout was stored, in slot order.
    std::array<int, 3> Saved() {
        return {engine->prefs.GetInt(key::SelectedWeapon0), engine->prefs.GetInt(key::SelectedWeapon1),
                engine->prefs.GetInt(key::SelectedWeapon2)};
    }
    // Expects the label to be the button's first child and to carry a Text.
    std::string ButtonText(const char* name) {
        return Obj(name)->transform().GetChild(0)->object().Get<sv::Text>()->text();
    }
    // A list button by its weapon number, shown and tapped, as a finger on the list would.
    bool TapWeapon(MainMenuManager& m, int n) {
        // A weapon without a list button gives false, which stops the calling test at its
        // ASSERT_TRUE instead of reading the name of a null object below.
        sv::SceneObject* b = Store().ListButton(n);
        if (!b) return false;
        // The list is long: it is scrolled so the button is in view first.
        Store().activeWeaponNum = -1;
        // The direct call makes n the shown weapon, which gives ScrollToShownWeapon() its target.
        // The tap at the end then goes through the real button.
        m.onWepaonClick(n);
        Store().ScrollToShownWeapon();
        Frames(40);
        return Tap(b->name());
    }
    // Stores the same string that a purchase leaves behind, so a test gets an owned weapon without
    // spending coins.
    void Own(int n) { engine->prefs.SetString(key::Weapon(n), "Unlocked"); }
};

TEST_F(StoreTest, OpensOnTheSecondaryMarkedEquippedAndOffersUnownedForTheirPrice) {
    MainMenuManager& m = Open();
    ASSERT_TRUE(Tap("WeaponSelection"));
    Frames(20);
    EXPECT_EQ(m.preWeaponNum, 3);
    EXPECT_TRUE(Shown(Store().EquipedLabel));
    EXPECT_FALSE(Shown(Store().EquipBtn));
    ASSERT_TRUE(TapWeapon(m, 9));
    EXPECT_TRUE(Shown(Store().BuyWithGameCashBtn));
    EXPECT_EQ(ButtonText("BuyWeapon"), "Buy\n5,500");
    EXPECT_FALSE(Shown(Store().EquipBtn));
    EXPECT_EQ(Store().activeWeaponNum, 9);
}

TEST_F(StoreTest, BuyingWithExactlyThePriceLeavesNothingAndDoesNotEquip) {
    MainMenuManager& m = Open();
    ASSERT_TRUE(Tap("WeaponSelection"));
    ASSERT_TRUE(TapWeapon(m, 9));
    // Cash equals the price, so the purchase goes through only if the check accepts equality; 5500
    // - 5500 leaves 0.
    engine->prefs.SetInt(key::Cash, 5500);
    ASSERT_TRUE(Tap("BuyWeapon"));
    ASSERT_TRUE(Shown(m.ConfirmationPanel));
    ASSERT_TRUE(Tap("YesBuyProduct"));
    EXPECT_EQ(engine->prefs.GetInt(key::Cash), 0);
    EXPECT_EQ(engine->prefs.GetString(key::Weapon(9)), "Unlocked");
    EXPECT_TRUE(Shown(Store().EquipBtn));
    EXPECT_FALSE(Shown(m.ConfirmationPanel));
    // Still the loadout that Open() wrote: weapon 9 is owned now but sits in no slot.
    EXPECT_EQ(Saved(), (std::array<int, 3>{0, 7, 3}));
    EXPECT_EQ(m.CashText->text(), "0");
}

// A confirmation left open while the coins went elsewhere, or tapped twice, never buys twice
// or drives the coins below zero.
TEST_F(StoreTest, APurchaseChecksTheCoinsAgainWhenItCompletes) {
    MainMenuManager& m = Open();
    ASSERT_TRUE(Tap("WeaponSelection"));
    ASSERT_TRUE(TapWeapon(m, 9));
    // 6000 covers the 5500 when the question opens, but the 5000 set below does not when it is
    // answered. Cash must then stay at 5000 and not fall to -500.
    engine->prefs.SetInt(key::Cash, 6000);
    ASSERT_TRUE(Tap("BuyWeapon"));
    engine->prefs.SetInt(key::Cash, 5000);  // spent meanwhile
    ASSERT_TRUE(Tap("YesBuyProduct"));
    EXPECT_EQ(engine->prefs.GetInt(key::Cash), 5000);
    EXPECT_NE(engine->prefs.GetString(key::Weapon(9)), "Unlocked");
    EXPECT_TRUE(Shown(m.NotEnoughCoinsPanel));
    m.NotEnoughCoinsPanel->SetActive(false);
    // Two taps on one question: one purchase.
    engine->prefs.SetInt(key::Cash, 20000);
    ASSERT_TRUE(Tap("BuyWeapon"));
    // The handler is invoked directly because a finished purchase hides the confirmation, so a
    // second tap would not find the button on show. The first call leaves 14500; a second purchase
    // would leave 9000.
    m.YesBuyProduct->onClick.Invoke();
    m.YesBuyProduct->onClick.Invoke();
    EXPECT_EQ(engine->prefs.GetInt(key::Cash), 20000 - 5500);
}

TEST_F(StoreTest, EquipRulesOfTheStoreAndOfTheLoadoutCards) {
    MainMenuManager& m = Open();
    Own(9);
    ASSERT_TRUE(Tap("WeaponSelection"));
    ASSERT_TRUE(TapWeapon(m, 9));
    ASSERT_TRUE(Tap("EquipBtn"));
    EXPECT_EQ(Saved(), (std::array<int, 3>{0, 3, 9})) << "the old primary leaves, the old secondary moves up";
    EXPECT_TRUE(Shown(Store().EquipedLabel));
    // Equipping what is already in a slot changes nothing.
    ASSERT_TRUE(TapWeapon(m, 3));
    // Called directly, since the equip button is hidden for a weapon that is already equipped, as
    // the first test shows.
    Store().SelectGuns();
    EXPECT_EQ(Saved(), (std::array<int, 3>{0, 3, 9}));

    // From the primary card of the pre-combat panel: the slot is filled, and the secondary
    // is not offered.
    engine->prefs.SetInt(key::SelectedWeapon1, 7);
    engine->prefs.SetInt(key::SelectedWeapon2, 3);
    // The slots were changed in the preferences from outside, so this brings the store back in
    // step with {0, 7, 3}.
    Store().LoadSlots();
    m.weaponSelectionPanel->SetActive(false);
    m.weaponsMain->SetActive(false);
    m.preCombatPanel->SetActive(true);
    Frames(2);
    ASSERT_TRUE(Tap("ChangePrimary"));
    Frames(5);
    EXPECT_TRUE(Store().ChangePrimaryWeapon);
    EXPECT_EQ(m.preWeaponNum, 7);
    // Weapon 3 sits in slot 2; hiding it here keeps one weapon from filling both slots.
    EXPECT_FALSE(Store().ListButton(3)->activeSelf());
    EXPECT_TRUE(Store().ListButton(9)->activeSelf());
    EXPECT_FALSE(Store().ListButton(4)->activeSelf()) << "not owned";
    ASSERT_TRUE(TapWeapon(m, 9));
    ASSERT_TRUE(Tap("EquipBtn"));
    // With ChangePrimaryWeapon set, the same button replaces slot 1 and leaves slot 2 alone. The
    // store's usual rule would have turned {0, 7, 3} into {0, 3, 9}.
    EXPECT_EQ(Saved(), (std::array<int, 3>{0, 9, 3}));
    // Back goes to the pre-combat panel, whose cards show the new primary.
    m.OnClickBtn("Back");
    EXPECT_TRUE(Shown(m.preCombatPanel));
    EXPECT_EQ(Obj("CardPRIMARY")->transform().Find("WeaponName")->object().Get<sv::Text>()->text(),
              "AK-47 Rifle");
}

TEST_F(StoreTest, BarColoursGoGreenOnlyForASingleLargest) {
    using menus::LargestStat;
    // A tie for the top gives None even when the third stat is lower, as in 0.1, 0.3, 0.3, so a
    // plain maximum would not pass these cases.
    struct Case {
        float d, f, c;
        LargestStat want;
    } cases[] = {{0.5f, 0.5f, 0.3f, LargestStat::None},     {0.6f, 0.5f, 0.3f, LargestStat::Damage},
                 {0.2f, 0.9f, 0.3f, LargestStat::FireRate}, {0.2f, 0.1f, 0.3f, LargestStat::ClipSize},
                 {0.3f, 0.3f, 0.3f, LargestStat::None},     {0.1f, 0.3f, 0.3f, LargestStat::None}};
    for (const Case& c : cases)
        EXPECT_EQ(menus::StrictlyLargest(c.d, c.f, c.c), c.want) << c.d << " " << c.f << " " << c.c;
    MainMenuManager& m = Open();
    m.dmgBarValue = 0.5f, m.fireRateValue = 0.5f, m.clipSizeValue = 0.3f;
    ASSERT_TRUE(Tap("WeaponSelection"));
    // Set again after the tap, so that whatever opening the store wrote there is replaced before
    // the frame that colours the bars. Damage and fire rate tie at 0.5, so no bar may leave
    // orange.
    m.dmgBarValue = 0.5f, m.fireRateValue = 0.5f, m.clipSizeValue = 0.3f;
    Frames(1);
    for (auto* bar : {m.DamageBar.get(), m.FireRateBar.get(), m.ClipeSizeBar.get()})
        EXPECT_EQ(bar->color.g, m.orangeColor.g);
}

TEST_F(StoreTest, SkinsPageWithWrapBuyOnlyForOwnedWeaponsAndNeverEquipByThemselves) {
    MainMenuManager& m = Open();
    ASSERT_TRUE(Tap("WeaponSelection"));
    ASSERT_TRUE(Tap("StoreSkins"));
    ASSERT_TRUE(Shown(m.skinPanel));
    EXPECT_EQ(m.SkinCountText->text(), "1/4");
    // No skin is saved for this weapon yet, as the Has() check further down confirms, so the first
    // skin counts as equipped.
    EXPECT_TRUE(Shown(m.EquippedBtnSkin));
    ASSERT_TRUE(Tap("PreSkin"));
    EXPECT_EQ(m.SkinCountText->text(), "4/4");
    ASSERT_TRUE(Tap("NextSkin"));
    EXPECT_EQ(m.SkinCountText->text(), "1/4");
    ASSERT_TRUE(Tap("NextSkin"));
    ASSERT_TRUE(Tap("NextSkin"));
    EXPECT_EQ(m.skinNum, 2);
    // The look goes onto the weapon's material while browsing.
    auto* r = m.Weapons[3]->Get<Rotator>();
    // Skin numbers and texture positions differ: skin 2 puts Skins[4] on the material, while its
    // price is SkinPrice[2].
    EXPECT_EQ(r->weaponMat->mainTexture(), r->Skins[4]);
    const int price = r->SkinPrice[2];
    engine->prefs.SetInt(key::Cash, price);
    ASSERT_TRUE(Tap("BuySkin"));
    ASSERT_TRUE(Tap("YesBuyProduct"));
    EXPECT_EQ(engine->prefs.GetInt(key::Cash), 0);
    // Ownership is stored per weapon and skin, the equipped choice per weapon under a separate
    // key. Buying writes the first and leaves the second absent until EquipSkin is tapped.
    EXPECT_EQ(engine->prefs.GetString(key::WeaponSkinNo(3, 2)), "Unlocked");
    EXPECT_FALSE(engine->prefs.Has(key::WeaponSkin(3))) << "buying does not equip";
    EXPECT_TRUE(Shown(m.EquipSkin));
    ASSERT_TRUE(Tap("EquipSkin"));
    EXPECT_EQ(engine->prefs.GetInt(key::WeaponSkin(3)), 2);
    EXPECT_TRUE(Shown(m.EquippedBtnSkin));
    // Leaving puts the equipped finish back on (it is skin 2 now).
    m.OnClickBtn("Back");
    EXPECT_EQ(r->weaponMat->mainTexture(), r->Skins[4]);

    // An unowned weapon's skin cannot be bought: the panel offers the weapon instead.
    ASSERT_TRUE(TapWeapon(m, 14));
    ASSERT_TRUE(Tap("StoreSkins"));
    ASSERT_TRUE(Tap("NextSkin"));
    EXPECT_FALSE(Shown(m.BuySkin));
    EXPECT_TRUE(Shown(m.unlockSkinBtn));
    ASSERT_TRUE(Tap("UnlockSkin"));
    EXPECT_TRUE(Shown(m.skinMsgPanel));
    EXPECT_EQ(m.MsgPanelBuyBtn->transform().GetChild(0)->object().Get<sv::Text>()->text(), "11,000");
    EXPECT_TRUE(m.weaponImages[14]->activeSelf());
    EXPECT_FALSE(m.weaponImages[3]->activeSelf());
}

TEST_F(StoreTest, ItemsForCoinsAtTheirFixedPrices) {
    MainMenuManager& m = Open();
    // 2999 is too little for five grenades but covers two, which cost 1500 and leave 1499.
    engine->prefs.SetInt(key::Cash, 2999);
    const int grenades = engine->prefs.GetInt(key::TotalGrenades);
    ASSERT_TRUE(Tap("Store"));
    ASSERT_TRUE(Tap("TabGrenades"));
    ASSERT_TRUE(Tap("BuyGrenades5"));
    EXPECT_TRUE(Shown(m.NotEnoughCoinsPanel));
    // The coins are checked before the question is asked, so a buyer who cannot pay sees no
    // confirmation.
    EXPECT_FALSE(Shown(m.ConfirmationPanel));
    ASSERT_TRUE(Tap("NotEnoughCoinsPanelClose"));
    ASSERT_TRUE(Tap("BuyGrenades2"));
    ASSERT_TRUE(Tap("YesBuyProduct"));
    EXPECT_EQ(engine->prefs.GetInt(key::Cash), 1499);
    EXPECT_EQ(engine->prefs.GetInt(key::TotalGrenades), grenades + 2);
    EXPECT_EQ(m.GeneralInfoPanelMsgText->text(),
              "YOU HAVE SUCCESSFULLY PURCHASED <color=orange><size=20>2 GRENADES </size></color>");
    ASSERT_TRUE(Tap("GeneralInfoPanelClose"));
    engine->prefs.SetInt(key::Cash, 3000);
    const int medkits = engine->prefs.GetInt(key::TotalMedkits);
    ASSERT_TRUE(Tap("TabMedkits"));
    ASSERT_TRUE(Tap("BuyMedkits5"));
    ASSERT_TRUE(Tap("YesBuyProduct"));
    EXPECT_EQ(engine->prefs.GetInt(key::Cash), 0);
    EXPECT_EQ(engine->prefs.GetInt(key::TotalMedkits), medkits + 5);
    EXPECT_EQ(m.TotalMedKitsText->text(), std::to_string(medkits + 5));
}

TEST_F(StoreTest, VideoRewardsGoInOrderAndASecondReportGrantsNothing) {
    MainMenuManager& m = Open();
    svtest::QuickHouseAds(0.1, 0.2f);
    auto& ads = world().Create("AdsManager").AddComponent<AdsManager>();
    ads.memSize = 4096;
    // A video has to be loaded before the button is tapped; without one the tap ends in the
    // message checked at the end of this test.
    ASSERT_TRUE(StepUntil([&] { return ads.rewardedInterstitialLoaded(); }, 300));
    const int cash = engine->prefs.GetInt(key::Cash);
    ASSERT_TRUE(Tap("Store"));
    ASSERT_TRUE(Tap("TabCoins"));
    ASSERT_TRUE(Tap("VideoCoins500"));
    // The tap only records what is owed. The coins arrive when the ad reports back, which is why
    // the next line waits for them.
    EXPECT_TRUE(m.rewardCoins);
    ASSERT_TRUE(StepUntil([&] { return engine->prefs.GetInt(key::Cash) == cash + 500; }, 120));
    EXPECT_FALSE(m.rewardCoins);
    EXPECT_EQ(m.GeneralInfoPanelTitleText->text(), "YOUR REWARD...!");
    m.GetRewardCallFromAdsManager();
    EXPECT_EQ(engine->prefs.GetInt(key::Cash), cash + 500) << "nothing pending, nothing granted";
    // Several flags at once: coins come first, and all are cleared.
    const int medkits = engine->prefs.GetInt(key::TotalMedkits);
    m.rewardMedKits = m.rewardCoins = true;
    // Coins win, so cash goes from 500 to 700 above the start. The medkit flag is cleared without
    // a grant and the stock stays the same.
    m.rewardCoinsNum = 200, m.rewardMedkitNum = 3;
    m.GetRewardCallFromAdsManager();
    EXPECT_EQ(engine->prefs.GetInt(key::Cash), cash + 700);
    EXPECT_EQ(engine->prefs.GetInt(key::TotalMedkits), medkits);
    EXPECT_FALSE(m.rewardMedKits);
    // No video to show: the message, and the pending reward is left as it was.
    sv::Destroy(ads.object());
    // Destruction takes effect at the end of a frame, so one has to pass before the menu is asked
    // for a video again.
    Frames(1);
    m.GeneralInfoPanel->SetActive(false);
    m.rewardGrenades = true;
    ASSERT_TRUE(Tap("TabMedkits"));
    ASSERT_TRUE(Tap("VideoMedkits2"));
    EXPECT_TRUE(Shown(m.AdNotAvailPanel));
    EXPECT_TRUE(m.rewardGrenades);
}

}  // namespace
