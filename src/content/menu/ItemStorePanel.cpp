// The item store: tabs of offers (featured skins, free coins, medkits, grenades), each offer a
// card with what it gives and a button that buys it with coins or plays a video for it.
#include "content/GameData.hpp"
#include "content/menu/MenuPanels.hpp"
#include "menus/MainMenuManager.hpp"
#include "platform/core/Engine.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/Format.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/UiRect.hpp"

namespace content::menu {

namespace {
// Builds the store as four tabs over a shared row of offer cards. An Offer describes one card,
// Card turns it into a hidden object with a wired button, and put files it in StoreDeals under a
// fixed index. That index, not the position on screen, tells which tab an offer belongs to: 0 is
// the featured group, 1 to 5 medkits, 6 to 10 grenades and 11 to 15 coins. A tab press goes to the
// menu's ClickOnStoreItems with the tab's key.
constexpr sv::Vector2 kItemCard{200, 240};

// The offers below are filled in by position, so the order of these fields matters.
struct Offer {
    std::string name;   // the button's object name
    std::string title;  // what it gives
    std::string icon;
    sv::Color tint;
    // Not just a caption: the exact text "FREE VIDEO" also decides how the button looks.
    std::string button;  // price or "FREE VIDEO"
    // Name of the menu method the button calls, with the argument below.
    std::string operation;
    sv::NamedArg argument;
};

// Slot sets the place in the row, index only the object's name. The card is returned inactive, so
// the caller or the tab logic has to show it.
sv::SceneObject& Card(sv::Transform& row, int slot, const Offer& o, MainMenuManager& m, int index) {
    auto& card = Picture(row, "Deal" + std::to_string(index), "panel", palette::Box, {0, 0.5f},
                         {float(slot) * (kItemCard.x + 20), 0}, kItemCard);
    // With the pivot on the left edge, x is where the card begins: slot 2 starts at 2 * 220 = 440,
    // 20 after the end of slot 1.
    card.Get<sv::UiRect>()->pivot = {0, 0.5f};
    card.Get<sv::UiRect>()->SetAnchoredPosition({float(slot) * (kItemCard.x + 20), 0});
    Picture(card.transform(), "Stripe", "bar", palette::Accent, {0.5f, 1}, {0, 0}, {kItemCard.x, 5});
    Picture(card.transform(), "Icon", o.icon, o.tint, {0.5f, 1}, {0, -30}, {80, 80});
    Label(card.transform(), "What", o.title, 22, {0.5f, 1}, {0, -124}, {kItemCard.x - 10, 56});
    // Anything but this exact text is drawn as a green button with a coin icon, which is also how
    // "SEE SKIN" comes out.
    const bool video = o.button == "FREE VIDEO";
    auto& btn = MakeButton(card.transform(), o.name, o.button, {0.5f, 0}, {0, 14}, {kItemCard.x - 30, 56},
                           video ? palette::Accent : palette::Good, 20);
    if (!video) Picture(btn.transform(), "Coin", "coin", palette::Star, {0, 0.5f}, {10, 0}, {24, 24});
    OnClick(btn, m, o.operation, o.argument);
    card.SetActive(false);
    return card;
}
}  // namespace

void BuildItemStorePanel(MenuBuild& b) {
    MainMenuManager& m = b.menu;
    const StoreTable& store = b.data.store;
    auto& panel = FullPanel(b.canvas, "StorePanel", "STORE");
    panel.Get<sv::Image>()->color = {0.03f, 0.04f, 0.06f, 0.96f};
    panel.transform().GetChild(0)->object().Get<sv::UiRect>()->SetAnchoredPosition({0, -110});
    auto& content = *panel.transform().GetChild(1)->object().Get<sv::UiRect>();
    // Leaves 190 free at the top for the header, the title and the store's own back button.
    content.SetOffsets({40, 60}, {-40, -190});
    sv::Transform& c = content.object().transform();
    // The store hides the menu's back button and carries its own.
    auto& back = MakeButton(c, "StorePanelBack", "BACK", {0, 1}, {-16, 78}, {150, 56});
    Picture(back.transform(), "Icon", "back", palette::TextMain, {0, 0.5f}, {10, 0}, {26, 26});
    OnClick(back, m, "OnClickBtn", std::string("Back"));

    // Tabs: child 0 of each is its highlight.
    const char* tabs[][2] = {
        {"Featured", "FEATURED"}, {"Coins", "FREE COINS"}, {"Medkits", "MEDKITS"}, {"Grenades", "GRENADES"}};
    for (int i = 0; i < 4; ++i) {
        auto& tab = Place(sv::CreateRect(std::string("Tab") + tabs[i][0], c), {0, 1}, {float(i) * 230, -10},
                          {220, 56});
        // Has to be made before the label, or it would not be child 0.
        auto& hl = Fill(tab.object().transform(), "Highlight", "bar", palette::Accent);
        hl.SetActive(false);
        auto& img = tab.object().AddComponent<sv::Image>();
        img.sprite = "button";
        img.color = palette::Button;
        tab.object().AddComponent<sv::Button>();
        Label(tab.object().transform(), "Label", tabs[i][1], 20, {0.5f, 0.5f}, {0, 0}, {220, 56});
        OnClick(tab.object(), m, "ClickOnStoreItems", std::string(tabs[i][0]));
        // Kept in tab order: 0 featured, 1 coins, 2 medkits, 3 grenades.
        m.StoreBtns.emplace_back(&tab.object());
    }

    auto& row = sv::CreateRect("Deals", c);
    row.anchorMin = {0, 0};
    row.anchorMax = {1, 1};
    row.SetOffsets({0, 0}, {0, -90});
    sv::Transform& rt = row.object().transform();
    // Sized up front because put writes by index. Where the reward tables are short, entries stay
    // empty, so code that walks StoreDeals must allow for that.
    m.StoreDeals.assign(16, {});
    auto put = [&](int index, int slot, const Offer& o) {
        m.StoreDeals[static_cast<size_t>(index)] = &Card(rt, slot, o, m, index);
    };
    // 0: featured finishes open the skin panel on them.
    {
        // Entry 0 is a whole group: a stretched holder with four cards, switched on and off as
        // one.
        auto& card = sv::CreateRect("Deal0", rt);
        card.Stretch();
        // Weapon numbers, used for the name shown and as the argument of WeaponADSliderClick.
        const int featured[] = {6, 9, 13, 14};
        for (int i = 0; i < 4; ++i) {
            const int n = featured[i];
            const Offer o{"Featured" + std::to_string(n),
                          b.data.weapons.Number(n).displayName,
                          "star",
                          palette::Star,
                          "SEE SKIN",
                          "WeaponADSliderClick",
                          n};
            // Named from 100 up (weapon 6 gives "Deal106") to stay clear of Deal0 to Deal15. The
            // cards are switched on here because their holder does the hiding.
            Card(card.object().transform(), i, o, m, 100 + n).SetActive(true);
        }
        card.object().SetActive(false);
        m.StoreDeals[0] = &card.object();
    }
    const sv::Color medkit{0.92f, 0.30f, 0.28f, 1}, grenade{0.55f, 0.75f, 0.40f, 1}, coin = palette::Star;
    // The price is only caption text; the method called receives the amount, here 2, and not the
    // price. A new price has to be changed on both sides.
    put(1, 0, {"BuyMedkits2", "2 MEDKITS", "medkit", medkit, "1,500", "BuyMedkitsWithGameCurrency", 2});
    put(2, 1, {"BuyMedkits5", "5 MEDKITS", "medkit", medkit, "3,000", "BuyMedkitsWithGameCurrency", 5});
    put(6, 0, {"BuyGrenades2", "2 GRENADES", "grenade", grenade, "1,500", "BuyGrenadesWithGameCurrency", 2});
    put(7, 1, {"BuyGrenades5", "5 GRENADES", "grenade", grenade, "3,000", "BuyGrenadesWithGameCurrency", 5});
    // At most three, since medkits own indexes 3 to 5 here and a fourth would overwrite the
    // grenades at 6.
    for (size_t i = 0; i < store.rewardMedkits.size() && i < 3; ++i) {
        const int n = store.rewardMedkits[i];
        // The two bought offers hold slots 0 and 1, so the third video offer (i = 2) lands at
        // index 5, slot 4.
        put(3 + int(i), 2 + int(i),
            {"VideoMedkits" + std::to_string(n), std::to_string(n) + (n == 1 ? " MEDKIT" : " MEDKITS"),
             "medkit", medkit, "FREE VIDEO", "ShowRewardedADForMedkits", n});
    }
    // The same cap for grenades: indexes 8 to 10, just before the coins at 11.
    for (size_t i = 0; i < store.rewardGrenades.size() && i < 3; ++i) {
        const int n = store.rewardGrenades[i];
        put(8 + int(i), 2 + int(i),
            {"VideoGrenades" + std::to_string(n), std::to_string(n) + (n == 1 ? " GRENADE" : " GRENADES"),
             "grenade", grenade, "FREE VIDEO", "ShowRewardedADForGrenades", n});
    }
    // Coins have no bought offers, so they start at slot 0, and five of them fill 11 to 15, the
    // end of the list.
    for (size_t i = 0; i < store.rewardCoins.size() && i < 5; ++i) {
        const int n = store.rewardCoins[i];
        put(11 + int(i), int(i),
            {"VideoCoins" + std::to_string(n), sv::format::N0(n) + " COINS", "coin", coin, "FREE VIDEO",
             "ShowRewardedADForCoins", n});
    }
    // The tab is chosen last, once StoreBtns and StoreDeals are filled for ClickOnStoreItems to
    // work on.
    m.storePanel = &panel;
    // The store opens on its medkits.
    m.ClickOnStoreItems("Medkits");
}

}  // namespace content::menu
