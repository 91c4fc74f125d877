// The menu controller's part of the stores: the weapon shown in the store with its statistic
// bars, the skin panel, and the item store with its offers.
#include <algorithm>

#include "menus/MainMenuManager.hpp"
#include "menus/PrefKeys.hpp"
#include "menus/PrefRead.hpp"
#include "menus/Purchase.hpp"
#include "menus/StoreWidgets.hpp"
#include "menus/WeaponSelectionMainMenu.hpp"
#include "menus/WeaponStatsUI.hpp"
#include "platform/core/Engine.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/Format.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/RefSteps.hpp"
#include "platform/ui/Text.hpp"

namespace {
namespace key = menus::prefkey;

using sv::Show;
using sv::Visible;
using sv::SetText;
// The text of a button's child 0.
void ButtonText(const sv::Ref<sv::SceneObject>& button, std::string s) {
    sv::SceneObject* b = button.get();
    // The child count is tested before the child is fetched. A missing button, one without
    // children or a child without text leaves everything as it is.
    sv::Transform* label = b && b->transform().childCount() > 0 ? b->transform().GetChild(0) : nullptr;
    if (auto* t = label ? label->object().Get<sv::Text>() : nullptr) t->SetText(std::move(s));
}
// Skin 0 counts as owned for every weapon without a stored entry; other skins need the unlocked
// marker under their own key.
bool SkinOwned(int weapon, int skin) {
    return skin == 0 ||
           sv::Preferences().GetString(key::WeaponSkinNo(weapon, skin)) == menus::prefdefault::Unlocked;
}
// Searches direct children only and returns the first with that name. A null object gives null, so
// a reference's get() can be passed in unchecked.
sv::SceneObject* Child(sv::SceneObject* o, const std::string& name) {
    if (!o) return nullptr;
    for (int i = 0; i < o->transform().childCount(); ++i)
        if (sv::Transform* c = o->transform().GetChild(i); c->object().name() == name) return &c->object();
    return nullptr;
}
}  // namespace

// The strings are what callers use, odd spellings included, so they must stay as they are when a
// method is renamed. The last entry is a lambda that supplies the clip for the delayed click; it
// holds a plain this pointer, so it must not be called once the manager is gone.
void MainMenuManager::ExposeStore() {
    Expose("onWepaonClick", &MainMenuManager::onWepaonClick);
    Expose("NextSkin", &MainMenuManager::NextSkin);
    Expose("PreSkin", &MainMenuManager::PreSkin);
    Expose("BuySkinsFunction", &MainMenuManager::BuySkinsFunction);
    Expose("checkSkinStatus", &MainMenuManager::checkSkinStatus);
    Expose("ApplySelectedSkin", &MainMenuManager::ApplySelectedSkin);
    Expose("WeaponADSliderClick", &MainMenuManager::WeaponADSliderClick);
    Expose("AddItems", &MainMenuManager::AddItems);
    Expose("ClickOnStoreItems", &MainMenuManager::ClickOnStoreItems);
    Expose("BuyGrenadesWithGameCurrency", &MainMenuManager::BuyGrenadesWithGameCurrency);
    Expose("BuyMedkitsWithGameCurrency", &MainMenuManager::BuyMedkitsWithGameCurrency);
    Expose("PlayWeaponClick", [this](const sv::NamedArg&) { PlaySound(weaponClickClip); });
}

// ---- the weapon store ---------------------------------------------------------------------

void MainMenuManager::OpenWeaponStore() {
    PlaySound(maiMenuClick);
    // Found by the name registered in ExposeStore; the two strings must match.
    Schedule("PlayWeaponClick", 0.25f);
    auto* store = WeaponSelectionMainMenu::instance.get();
    // The number of selection marks sets how many list buttons are switched back on; numbers
    // without a button are skipped.
    if (store)
        for (size_t n = 0; n < store->gunsSelecionMarks.size(); ++n)
            if (sv::SceneObject* b = store->ListButton(static_cast<int>(n))) b->SetActive(true);
    scrollTouched = false;
    Show(weaponSelectionPanel, true);
    if (store) store->ChangePrimaryWeapon = store->ChangeSecondaryWeapon = false;
    Show(mainMenuPanel, false);
    Show(environmentsMain, false);
    Show(backBtn, true);
    Show(weaponsMain, true);
    Show(Header, true);
}

void MainMenuManager::onWepaonClick(int num) {
    // preWeaponNum is the weapon on show, and the skin panel and its purchases work from it.
    // Choosing the same weapon again ends here, so its statistics and buttons are not worked out
    // anew.
    if (num == preWeaponNum) return;
    // A number with no model (a damaged save, a stale button) leaves the store as it is.
    if (num < 0 || static_cast<size_t>(num) >= Weapons.size() || !Weapons[static_cast<size_t>(num)]) return;
    sv::SceneObject& model = *Weapons[static_cast<size_t>(num)];
    if (auto* r = model.Get<Rotator>()) {
        // Compared before the stored number is overwritten: going from weapon 7 to weapon 3 gives
        // 3 < 7, so moveLeft is true; going back gives false.
        r->moveLeft = r->weaponNum < scrollBarWeaponPreNum;
        scrollBarWeaponPreNum = r->weaponNum;
    }
    preWeaponNum = num;
    // Every model is hidden before the chosen one is shown, so the previous weapon need not be
    // known.
    for (auto& w : Weapons) Show(w, false);
    model.SetActive(true);
    if (auto* s = model.Get<WeaponStatsUI>()) {
        SetText(weaponNameText, s->weaponName);
        SetText(weaponTypeText, s->weaponType);
        for (size_t i = 0; i < weaponTypeIcons.size(); ++i)
            Show(weaponTypeIcons[i], static_cast<int>(i) == s->weaponTypeIconNum);
        // Only the targets are stored here; StoreFrame moves the bars. It rebuilds the vector in
        // the same order of damage, fire rate, clip size and refill, so the two places must change
        // together.
        const sv::Vector4 t = menus::StatBars::Targets(*s);
        dmgBarValue = t.x, fireRateValue = t.y, clipSizeValue = t.z, refillValue = t.w;
    }
    auto* store = WeaponSelectionMainMenu::instance.get();
    if (store) {
        if (menus::WeaponOwned(sv::Preferences(), num)) {
            Show(store->BuyWithGameCashBtn, false);
            Show(store->EquipBtn, true);
            Show(store->EquipedLabel, false);
            // An owned weapon is first set up as ready to equip, then switched to the label if it
            // is among the selected guns. Together with the branch below, one of three states
            // shows: buy, equip or equipped.
            if (std::find(store->selectedGunsNum.begin(), store->selectedGunsNum.end(), num) !=
                store->selectedGunsNum.end()) {
                Show(store->EquipBtn, false);
                Show(store->EquipedLabel, true);
            }
        } else {
            // A weapon beyond the end of the price list is shown with a price of 0 instead of
            // reading past the list.
            const int price = static_cast<size_t>(num) < store->weaponPrices.size()
                                  ? store->weaponPrices[static_cast<size_t>(num)]
                                  : 0;
            Show(store->BuyWithGameCashBtn, true);
            ButtonText(store->BuyWithGameCashBtn, "Buy\n" + sv::format::N0(price));
            Show(store->EquipBtn, false);
            Show(store->EquipedLabel, false);
        }
        store->SetSkinPanelWeaponSpecifications();
    }
}

// Moves the bars one step towards the targets set by onWepaonClick and colours them against the
// same targets. It does nothing unless the weapon or skin panel is visible. The bars helper is
// built anew on each call, so the targets are the only state kept here between calls.
void MainMenuManager::StoreFrame() {
    if (!Visible(weaponSelectionPanel) && !Visible(skinPanel)) return;
    menus::StatBars bars{DamageBar, FireRateBar, ClipeSizeBar, RefilTimeBar, greenColor, orangeColor};
    const sv::Vector4 t{dmgBarValue, fireRateValue, clipSizeValue, refillValue};
    bars.EaseTowards(t, 0.15f);
    bars.Colour(t);
}

// ---- skins --------------------------------------------------------------------------------

namespace {
// A negative preWeaponNum turns into a huge unsigned value and fails the range test, so one
// comparison covers both ends. Callers treat a null result as a weapon with no skins.
Rotator* ShownRotator(const MainMenuManager& m) {
    const size_t n = static_cast<size_t>(m.preWeaponNum);
    return n < m.Weapons.size() && m.Weapons[n] ? m.Weapons[n]->Get<Rotator>() : nullptr;
}
// With 4 skins, a saved 3 is kept and a saved 4 gives 0. A count of 0 also gives 0, so callers
// must still check the count before using the result as an index.
int EquippedSkin(int weapon, int count) {
    const int s = sv::Preferences().GetInt(key::WeaponSkin(weapon));
    // A saved skin the weapon does not have (an edited or older save) shows the factory finish.
    return s >= 0 && s < count ? s : 0;
}
}  // namespace

void MainMenuManager::ShowSkinCount() {
    // skinNum counts from 0 and the label from 1: skin 2 of 5 reads "3/5".
    const Rotator* r = ShownRotator(*this);
    const int count = r ? r->skinCount() : 0;
    SetText(SkinCountText, count == 0 ? "0/0" : std::to_string(skinNum + 1) + "/" + std::to_string(count));
}

void MainMenuManager::OpenSkinPanel() {
    PlaySound(maiMenuClick);
    const Rotator* r = ShownRotator(*this);
    // Browsing starts from the skin the weapon wears, not from wherever skinNum was left before.
    skinNum = EquippedSkin(preWeaponNum, r ? r->skinCount() : 0);
    // From the main panel the store's stage comes up behind the skins.
    if (Visible(mainMenuPanel)) {
        Show(mainMenuPanel, false);
        Show(environmentsMain, false);
        Show(weaponsMain, true);
        Show(Header, true);
        if (preWeaponNum >= 0 && static_cast<size_t>(preWeaponNum) < Weapons.size())
            Show(Weapons[static_cast<size_t>(preWeaponNum)], true);
    }
    Show(skinPanel, true);
    Show(weaponSelectionPanel, false);
    Show(backBtn, true);
    auto* store = WeaponSelectionMainMenu::instance.get();
    if (store) {
        if (store->isDetailHide) {
            Show(store->DetailsPanelSkin, false);
        } else {
            hideDetailsCheck = true;
            Show(store->DetailsPanelSkin, true);
            store->HideDetails();
        }
    }
    // Runs once skinNum is set, because the swatch and the buttons are both worked out from it.
    checkSkinStatus();
    ShowSkinCount();
}

// Brings the swatch, the count and the four buttons in line with preWeaponNum and skinNum.
// Ownership is read from the preferences each time, so this has to be called after a change of
// skin or a purchase. For a valid skin one button shows: equipped or equip for an owned skin, buy
// if only the weapon is owned, unlock if neither is.
void MainMenuManager::checkSkinStatus() {
    ShowSkinCount();
    const Rotator* r = ShownRotator(*this);
    const int count = r ? r->skinCount() : 0;
    // Skins holds two entries for each skin and the swatch uses the first of the pair, so skin 3
    // reads index 6. Without a valid skin the name "white" is used.
    if (auto* swatch = skinSwatch.get())
        swatch->sprite = count > 0 && skinNum >= 0 && skinNum < count
                             ? r->Skins[static_cast<size_t>(2 * skinNum)]
                             : "white";
    if (count == 0 || skinNum < 0 || skinNum >= count) {
        // Nothing to sell or wear: only the count shows.
        for (auto* o : {&BuySkin, &EquipSkin, &EquippedBtnSkin, &unlockSkinBtn}) Show(*o, false);
        return;
    }
    const int n = preWeaponNum;
    // Tested before ownership of the weapon. Since skin 0 always counts as owned, it never reaches
    // the buy or unlock branch, even on a weapon the player does not have.
    if (SkinOwned(n, skinNum)) {
        Show(unlockSkinBtn, false);
        Show(BuySkin, false);
        // Goes through EquippedSkin, so a saved number outside the range marks skin 0 as the one
        // worn.
        const bool equipped = EquippedSkin(n, count) == skinNum;
        Show(EquippedBtnSkin, equipped);
        Show(EquipSkin, !equipped);
    } else if (menus::WeaponOwned(sv::Preferences(), n)) {
        Show(EquippedBtnSkin, false);
        Show(unlockSkinBtn, false);
        Show(EquipSkin, false);
        Show(BuySkin, true);
        const int price = static_cast<size_t>(skinNum) < r->SkinPrice.size()
                              ? r->SkinPrice[static_cast<size_t>(skinNum)]
                              : 0;
        ButtonText(BuySkin, sv::format::N0(price));
    } else {
        Show(EquippedBtnSkin, false);
        Show(BuySkin, false);
        Show(EquipSkin, false);
        Show(unlockSkinBtn, true);
    }
}

void MainMenuManager::NextSkin() {
    PlaySound(whooshSkinClip);
    Rotator* r = ShownRotator(*this);
    const int count = r ? r->skinCount() : 0;
    if (count == 0) return;
    // Wraps past the end: with 4 skins, 3 is followed by 0.
    skinNum = skinNum + 1 >= count ? 0 : skinNum + 1;
    // This is a preview on the model; the saved skin changes only through "EquipSkin".
    r->ApplySkin(skinNum);
    checkSkinStatus();
}

void MainMenuManager::PreSkin() {
    PlaySound(whooshSkinClip);
    Rotator* r = ShownRotator(*this);
    const int count = r ? r->skinCount() : 0;
    if (count == 0) return;
    // Wraps the other way: with 4 skins, 0 is followed by 3. The zero count is turned away above,
    // as it would give -1 here.
    skinNum = skinNum - 1 < 0 ? count - 1 : skinNum - 1;
    r->ApplySkin(skinNum);
    checkSkinStatus();
}

void MainMenuManager::BuySkinsFunction(const std::string& name) {
    Rotator* r = ShownRotator(*this);
    const int n = preWeaponNum;
    if (name == "BuySkin") {
        PlaySound(maiMenuClick);
        if (!r || skinNum < 0 || skinNum >= r->skinCount()) return;
        // Weapon, skin and price are copied into the callback, so the purchase is for what was
        // asked about even if the player has since browsed to another skin. The manager is held as
        // a reference and checked when the callback runs, because it may be gone by then.
        const int s = skinNum;
        const int price =
            static_cast<size_t>(s) < r->SkinPrice.size() ? r->SkinPrice[static_cast<size_t>(s)] : 0;
        sv::Ref<MainMenuManager> self(this);
        menus::AskToBuy(price, NotEnoughCoinsPanel, ConfirmationPanel, YesBuyProduct, [self, n, s, price] {
            MainMenuManager* m = self.get();
            if (!m) return;
            // Only a skin of an owned weapon, and only once.
            const bool paid = menus::Pay(price, [n, s](sv::Prefs& p) {
                // Ownership is tested inside the payment step, at the time of confirming and not
                // of asking. Returning false turns the purchase down, so a second confirmation of
                // the same skin is refused.
                if (!menus::WeaponOwned(sv::Preferences(), n) || SkinOwned(n, s)) return false;
                p.SetString(key::WeaponSkinNo(n, s), menus::prefdefault::Unlocked);
                return true;
            });
            if (!paid) {
                // A refusal can mean too little cash or a failed ownership test. Only the first
                // opens the panel; the second ends without a message.
                if (sv::Preferences().GetInt(key::Cash) < price) Show(m->NotEnoughCoinsPanel, true);
                return;
            }
            m->PlaySound(m->buyWeaponClip);
            // The panel may have moved on meanwhile; its buttons follow what it shows now.
            m->checkSkinStatus();
            m->RefreshMenuTexts();
            if (static_cast<size_t>(n) < m->Weapons.size())
                if (sv::SceneObject* frost = Child(m->Weapons[static_cast<size_t>(n)].get(), "Frost")) {
                    // Switching it off first makes the next call a real activation even if the
                    // object was already active.
                    frost->SetActive(false);
                    frost->SetActive(true);
                }
        });
    } else if (name == "EquipSkin") {
        // Ownership is checked again here and not left to which button is visible. Skin 0 passes
        // for any weapon.
        if (!r || skinNum < 0 || skinNum >= r->skinCount() || !SkinOwned(n, skinNum)) return;
        PlaySound(weaponEquipClip);
        sv::Preferences().SetInt(key::WeaponSkin(n), skinNum);
        Show(EquippedBtnSkin, true);
        Show(EquipSkin, false);
    } else if (name == "UnlockSkin") {
        PlaySound(maiMenuClick);
        Show(skinMsgPanel, true);
        auto* store = WeaponSelectionMainMenu::instance.get();
        // What is offered here is the weapon, not the skin: the price comes from the weapon list,
        // and only the picture with the weapon's number is shown.
        const int price = store && static_cast<size_t>(n) < store->weaponPrices.size()
                              ? store->weaponPrices[static_cast<size_t>(n)]
                              : 0;
        ButtonText(MsgPanelBuyBtn, sv::format::N0(price));
        for (size_t i = 0; i < weaponImages.size(); ++i) Show(weaponImages[i], static_cast<int>(i) == n);
    }
}

// Puts the saved skin on every model that has a Rotator. It uses skinNum as its working variable,
// so afterwards that holds the skin of the last such model; OpenSkinPanel sets it again for the
// weapon on show.
void MainMenuManager::ApplySelectedSkin() {
    for (size_t n = 0; n < Weapons.size(); ++n) {
        Rotator* r = Weapons[n] ? Weapons[n]->Get<Rotator>() : nullptr;
        if (!r) continue;
        skinNum = EquippedSkin(static_cast<int>(n), r->skinCount());
        r->ApplySkin(skinNum);
    }
}

void MainMenuManager::WeaponADSliderClick(int num) {
    // The index is the weapon number minus 6, and the range is tested before the table is read.
    // Weapon 8 reads index 2 and gets skin 3; weapon 11 reads index 5, where -1 means skinNum
    // stays as it is.
    static constexpr int kFeatured[] = {2, 3, 3, 3, 2, -1, 1, 2, 2};  // weapons 6..14
    if (num >= 6 && num <= 14 && kFeatured[num - 6] >= 0) skinNum = kFeatured[num - 6];
    // Goes through the store's own button command and selects the weapon there; the skin panel
    // replaces the weapon panel further down.
    OnClickBtn("WeaponSelection");
    onWepaonClick(num);
    if (auto* store = WeaponSelectionMainMenu::instance.get())
        if (sv::SceneObject* b = store->ListButton(num))
            if (auto* l = b->Get<BtnListener>()) store->GetActiveWeapon(l->gunName, l->gunNum);
    PlaySound(maiMenuClick);
    Show(skinPanel, true);
    Show(weaponSelectionPanel, false);
    if (auto* store = WeaponSelectionMainMenu::instance.get()) {
        if (!store->isDetailHide) {
            hideDetailsCheck = true;
            store->HideDetails();
        }
        Show(store->DetailsPanelSkin, true);
    }
    Rotator* r = ShownRotator(*this);
    // Shows the skin chosen above, not the one worn as OpenSkinPanel does. The range test is
    // needed because that number may exceed the skins of the weapon on show, which is still the
    // earlier one if onWepaonClick turned num down.
    if (r && skinNum >= 0 && skinNum < r->skinCount()) r->ApplySkin(skinNum);
    checkSkinStatus();
}

// ---- the item store -------------------------------------------------------------------------

void MainMenuManager::AddItems(const std::string& itemName) {
    // The store opens for any name; only the two item names go on to choose a tab.
    OpenStore();
    if (itemName == "Medkits" || itemName == "Grenades") ClickOnStoreItems(itemName);
}

void MainMenuManager::ClickOnStoreItems(const std::string& name) {
    struct Tab {
        const char* name;
        int button, first, last;
    };
    // Each row ties a tab's name to its index in StoreBtns and to an inclusive range in
    // StoreDeals: "Medkits" is button 2 with deals 1 to 5. Reordering either list means changing
    // these numbers.
    static constexpr Tab kTabs[] = {
        {"Featured", 0, 0, 0}, {"Coins", 1, 11, 15}, {"Medkits", 2, 1, 5}, {"Grenades", 3, 6, 10}};
    const Tab* tab = nullptr;
    for (const Tab& t : kTabs)
        if (name == t.name) tab = &t;
    // Leaves before anything is hidden, so an unknown name keeps the current tab.
    if (!tab) return;
    // Child 0 of a tab button marks the chosen tab. All marks and deals are cleared first, so the
    // previous tab need not be remembered.
    for (auto& b : StoreBtns)
        if (sv::SceneObject* o = b.get(); o && o->transform().childCount() > 0)
            o->transform().GetChild(0)->object().SetActive(false);
    for (auto& d : StoreDeals) Show(d, false);
    if (static_cast<size_t>(tab->button) < StoreBtns.size())
        if (sv::SceneObject* o = StoreBtns[static_cast<size_t>(tab->button)].get();
            o && o->transform().childCount() > 0)
            o->transform().GetChild(0)->object().SetActive(true);
    // Both ends are included, so "Coins" covers five deals, 11 to 15. Indexes beyond the list are
    // skipped.
    for (int i = tab->first; i <= tab->last; ++i)
        if (static_cast<size_t>(i) < StoreDeals.size()) Show(StoreDeals[static_cast<size_t>(i)], true);
}

// The key is copied into a string because the callback may run after the caller's view has ended.
// The item name is kept as a bare pointer, so callers must pass text that lives long enough, such
// as a string literal.
void MainMenuManager::BuyItems(int num, int price, std::string_view itemKey, const char* what) {
    sv::Ref<MainMenuManager> self(this);
    const std::string k(itemKey);
    menus::AskToBuy(
        price, NotEnoughCoinsPanel, ConfirmationPanel, YesBuyProduct, [self, num, price, k, what] {
            MainMenuManager* m = self.get();
            if (!m) return;
            if (!menus::Pay(price, [&](sv::Prefs& p) {
                    // Adds to the count stored at the time of payment: 3 held and 5 bought gives
                    // 8. This step never refuses, so a failed payment is shown as a lack of coins
                    // without the extra cash test used for skins.
                    p.SetInt(k, p.GetInt(k) + num);
                    return true;
                })) {
                Show(m->NotEnoughCoinsPanel, true);
                return;
            }
            m->PlaySound(m->whooshSkinClip);
            Show(m->GeneralInfoPanel, true);
            SetText(m->GeneralInfoPanelTitleText, "YOUR PURCHASE...!");
            SetText(m->GeneralInfoPanelMsgText, "YOU HAVE SUCCESSFULLY PURCHASED <color=orange><size=20>" +
                                                    std::to_string(num) + " " + what + " </size></color>");
            m->RefreshMenuTexts();
        });
}

void MainMenuManager::BuyGrenadesWithGameCurrency(int num) {
    // Packs of 2 and 5 are the only ones sold, and other numbers end before anyone is asked. The
    // prices are for the whole pack: 1500 for 2 is 750 each, 3000 for 5 is 600 each.
    if (num != 2 && num != 5) return;
    BuyItems(num, num == 2 ? 1500 : 3000, key::TotalGrenades, "GRENADES");
}

void MainMenuManager::BuyMedkitsWithGameCurrency(int num) {
    // The same packs and prices as for grenades, set separately here, so a price change has to be
    // made in both methods if they are to stay equal.
    if (num != 2 && num != 5) return;
    BuyItems(num, num == 2 ? 1500 : 3000, key::TotalMedkits, "MEDKITS");
}
