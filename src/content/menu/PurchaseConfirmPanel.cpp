// The purchase question's answers, and the skin panel's offer of the weapon itself. Built after
// the message boxes, which they complete.
#include "content/GameData.hpp"
#include "content/menu/MenuPanels.hpp"
#include "menus/MainMenuManager.hpp"
#include "menus/WeaponSelectionMainMenu.hpp"
#include "platform/core/Engine.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/UiRect.hpp"

namespace content::menu {

namespace {
// A button that closes the panel it sits in (a layout binding, so it runs before what code adds).
void ClosesPanel(sv::SceneObject& button, sv::SceneObject& panel, MainMenuManager& m) {
    // The listener keeps a Ref and tests it at each click, so a click after the panel is gone does
    // nothing.
    sv::Ref<sv::SceneObject> ref(&panel);
    button.Get<sv::Button>()->onClick.AddPersistentListener(
        [ref] {
            if (auto* p = ref.get()) p->SetActive(false);
        },
        &m);
}
// Holds only for message boxes, whose child 0 is the box; in a full panel, child 0 is the title.
sv::SceneObject& BoxOf(sv::SceneObject& panel) {
    return panel.transform().GetChild(0)->object();
}
}  // namespace

// Needs ConfirmationPanel and skinMsgPanel to be set already: a panel that is still null is
// skipped without notice, and its buttons are never made.
void BuildPurchaseConfirmPanel(MenuBuild& b) {
    MainMenuManager& m = b.menu;
    if (sv::SceneObject* panel = m.ConfirmationPanel.get()) {
        sv::SceneObject& box = BoxOf(*panel);
        // The NO button below takes over the closing, so the box's own close button is hidden.
        if (sv::Transform* close = box.transform().Find("ConfirmationPanelClose"))
            close->object().SetActive(false);
        if (sv::Transform* msg = box.transform().Find("Message"))
            if (auto* t = msg->object().Get<sv::Text>()) t->SetText("SPEND YOUR COINS ON THIS?");
        auto& yes = MakeButton(box.transform(), "YesBuyProduct", "BUY", {0.5f, 0}, {120, 28}, {200, 62},
                               palette::Good);
        // Only the closing is bound here, not a purchase; the menu receives the button through
        // YesBuyProduct.
        ClosesPanel(yes, *panel, m);
        m.YesBuyProduct = yes.Get<sv::Button>();
        auto& no = MakeButton(box.transform(), "NoBuyProduct", "NO", {0.5f, 0}, {-120, 28}, {200, 62});
        ClosesPanel(no, *panel, m);
    }
    if (sv::SceneObject* panel = m.skinMsgPanel.get()) {
        sv::SceneObject& box = BoxOf(*panel);
        if (sv::Transform* title = box.transform().Find("Title"))
            if (auto* t = title->object().Get<sv::Text>()) t->SetText("WEAPON LOCKED");
        if (sv::Transform* msg = box.transform().Find("Message"))
            if (auto* t = msg->object().Get<sv::Text>())
                t->SetText("SKINS ARE FOR WEAPONS YOU OWN. BUY IT FIRST:");
        // The weapon's "picture": its name, one per weapon number.
        for (const WeaponOffer& o : b.data.store.weapons) {
            // The names all lie on the same spot, so they start hidden and no more than one should
            // be shown at a time. weaponImages follows the order of the store's offers, so its
            // index is not the weapon number.
            auto& name = Label(box.transform(), "WeaponImage" + std::to_string(o.number),
                               b.data.weapons.Number(o.number).displayName, 28, {0.5f, 0.5f}, {0, -44},
                               {500, 40}, sv::TextAlign::MiddleCenter, palette::Accent);
            name.SetActive(false);
            m.weaponImages.emplace_back(&name);
        }
        auto& buy =
            MakeButton(box.transform(), "SkinMsgBuy", "0", {1, 0}, {-30, 24}, {230, 56}, palette::Good);
        Picture(buy.transform(), "Coin", "coin", palette::Star, {0, 0.5f}, {12, 0}, {26, 26});
        // Bound ahead of the purchase below, so closing the panel comes first in the button's list
        // of listeners.
        ClosesPanel(buy, *panel, m);
        // Both objects are looked up at the moment of the click, so neither has to exist while the
        // panel is being built. If one is missing, nothing is bought, though the panel still
        // closes.
        buy.Get<sv::Button>()->onClick.AddPersistentListener(
            [] {
                auto* menu = MainMenuManager::instance.get();
                auto* store = WeaponSelectionMainMenu::instance.get();
                if (!menu || !store) return;
                // The buying call takes no argument, so the weapon has to be chosen first, by
                // copying the menu's preWeaponNum into the store.
                store->activeWeaponNum = menu->preWeaponNum;
                store->BuyWeaponWithGameCurrency();
            },
            &m);
        // The menu keeps the whole button object, whose label reads "0" until it is given another
        // text.
        m.MsgPanelBuyBtn = &buy;
        // This panel keeps its close button as the way to decline, shifted left because the buy
        // button occupies the lower right corner.
        if (sv::Transform* close = box.transform().Find("SkinMsgPanelClose"))
            close->object().Get<sv::UiRect>()->SetAnchoredPosition({-130, 24});
    }
}

}  // namespace content::menu
