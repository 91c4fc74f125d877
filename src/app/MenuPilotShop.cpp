// The menu pilot's shopping between matches, through the store's buttons as a player uses them:
// on the main panel it opens the weapon store, picks the dearest weapon its coins cover that
// beats what it has (reading the prices on the list), buys it and goes back; on the pre-combat
// panel it puts that weapon in the primary slot through the primary card, and buys two medkits
// in the item store when its card shows none. A step that cannot be taken in time is given up,
// and the run goes on with what it has.
#include <algorithm>
#include <cctype>

#include "app/MenuPilot.hpp"
#include "menus/WeaponSelectionMainMenu.hpp"
#include "platform/core/Engine.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/Text.hpp"

namespace app {
namespace {

constexpr int kShopPatience = 240;  // frames a shop step may wait for its button
constexpr int kMedkitPrice = 1500;  // two medkits

enum Step {
    kNone,
    kOpenStore,
    kPickWeapon,
    kBuy,
    kConfirmWeapon,
    kLeaveStore,
    kChangePrimary,
    kPickOwned,
    kEquip,
    kBackToCards,
    kAddMedkits,
    kBuyMedkits,
    kConfirmMedkits,
    kLeaveItemStore,
};

int Number(const std::string& shown) {
    int v = 0;
    bool any = false;
    for (char c : shown)
        if (std::isdigit(static_cast<unsigned char>(c))) v = v * 10 + (c - '0'), any = true;
    return any ? v : -1;
}

std::string TextOf(sv::Engine& engine, const std::string& name) {
    sv::SceneObject* o = engine.world.Find(name);
    const sv::Text* t = o && o->activeInHierarchy() ? o->Get<sv::Text>() : nullptr;
    return t ? t->plainText() : std::string();
}

bool GuideUp(sv::Engine& engine) {
    for (int k = 1; k <= 7; ++k)
        if (sv::SceneObject* o = engine.world.Find("Btn" + std::to_string(k)); o && o->activeInHierarchy())
            return true;
    return false;
}

}  // namespace

int MenuPilot::CoinsShown(sv::Engine& engine) const {
    return Number(TextOf(engine, "CashText"));
}

bool MenuPilot::ShopPress(sv::Engine& engine, const std::string& name, int nextStep) {
    auto c = Find(engine, name);
    if (c && c->free) {
        Tap(engine, *c, name);
        shopStep_ = nextStep;
        shopWait_ = 0;
        return true;
    }
    if (c && !c->visible && c->scroll) {
        ScrollTowards(engine, *c);
        return true;
    }
    if (++shopWait_ > kShopPatience) {
        state_ = "gave up shopping at " + name;
        shopStep_ = kNone;
        shopWait_ = 0;
        shopWeapon_.clear();
        shopped_ = medkitsTried_ = true;
        return false;
    }
    return true;
}

bool MenuPilot::Shop(sv::Engine& engine) {
    // The first-run guide leads the first visit; shopping waits for the next one.
    if (GuideUp(engine) && bought_.empty() && pressed_.size() < 12) return false;
    switch (shopStep_) {
        case kNone: {
            // Once a visit it looks in the weapon store, from the main panel (back there first).
            // A menu without a weapon store has nothing to shop for.
            if (!shopped_ && !WeaponSelectionMainMenu::instance) shopped_ = true;
            if (!shopped_) {
                if (auto play = Find(engine, "Campaign"); play && play->free) {
                    shopped_ = true;
                    shopStep_ = kOpenStore;
                    state_ = "going to the weapon store";
                    return true;
                }
                // The level list or the mode selection a win brought back: one step back.
                if (Find(engine, "StartCombat").has_value() && Find(engine, "StartCombat")->free) {
                    // Already at the cards: the store can wait for the next visit.
                    shopped_ = true;
                } else if (auto back = Find(engine, "backBtn"); back && back->free) {
                    Tap(engine, *back, "backBtn");
                    return true;
                }
                return false;
            }
            // On the pre-combat panel: a bought weapon to equip, medkits to buy.
            if (auto start = Find(engine, "StartCombat"); start && start->free) {
                if (!shopWeapon_.empty()) {
                    shopStep_ = kChangePrimary;
                    return true;
                }
                if (!medkitsTried_ && TextOf(engine, "medkitCount") == "0" &&
                    CoinsShown(engine) >= kMedkitPrice) {
                    medkitsTried_ = true;
                    shopStep_ = kAddMedkits;
                    return true;
                }
            }
            return false;
        }
        case kOpenStore:
            return ShopPress(engine, "WeaponSelection", kPickWeapon);
        case kPickWeapon: {
            if (shopWeapon_.empty()) {
                // The dearest weapon of the list it can pay for, above the dearest it has.
                const int coins = CoinsShown(engine);
                int best = -1, have = 0;
                for (sv::Button* b : engine.world.FindAll<sv::Button>()) {
                    const std::string& n = b->object().name();
                    if (!b->object().activeInHierarchy() || n.rfind("Gun_", 0) != 0 ||
                        n.rfind("Gun_P_", 0) == 0)
                        continue;
                    sv::Transform* price = b->transform().Find("Price");
                    const sv::Text* t = price ? price->object().Get<sv::Text>() : nullptr;
                    if (!t) continue;
                    const int cost = std::max(0, Number(t->plainText()));
                    if (cost == 0 || std::find(bought_.begin(), bought_.end(), n) != bought_.end()) {
                        have = std::max(have, cost);
                        continue;
                    }
                    if (cost <= coins && cost > best) best = cost, shopWeapon_ = n;
                }
                if (shopWeapon_.empty() || best <= have) {
                    shopWeapon_.clear();
                    shopStep_ = kLeaveStore;
                    return true;
                }
                state_ = "shopping for " + shopWeapon_;
            }
            return ShopPress(engine, shopWeapon_, kBuy);
        }
        case kBuy:
            return ShopPress(engine, "BuyWeapon", kConfirmWeapon);
        case kConfirmWeapon:
            if (!ShopPress(engine, "YesBuyProduct", kLeaveStore)) return false;
            if (shopStep_ == kLeaveStore) bought_.push_back(shopWeapon_);
            return true;
        case kLeaveStore: {
            const bool acted = ShopPress(engine, "backBtn", kNone);
            // The weapon now waits for the pre-combat panel; the main panel's route goes on.
            return acted;
        }
        case kChangePrimary:
            return ShopPress(engine, "ChangePrimary", kPickOwned);
        case kPickOwned:
            return ShopPress(engine, shopWeapon_, kEquip);
        case kEquip:
            if (!ShopPress(engine, "EquipBtn", kBackToCards)) return false;
            if (shopStep_ == kBackToCards) shopWeapon_.clear();
            return true;
        case kBackToCards:
            return ShopPress(engine, "backBtn", kNone);
        case kAddMedkits:
            return ShopPress(engine, "AddMedkits", kBuyMedkits);
        case kBuyMedkits:
            return ShopPress(engine, "BuyMedkits2", kConfirmMedkits);
        case kConfirmMedkits:
            return ShopPress(engine, "YesBuyProduct", kLeaveItemStore);
        case kLeaveItemStore:
            // The purchase message is closed first (its close button), then the store's own back.
            if (auto close = Find(engine, "GeneralInfoPanelClose"); close && close->free) {
                Tap(engine, *close, "GeneralInfoPanelClose");
                return true;
            }
            return ShopPress(engine, "StorePanelBack", kNone);
        default:
            shopStep_ = kNone;
            return false;
    }
}

}  // namespace app
