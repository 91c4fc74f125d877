// The pre-combat panel's loadout: one card per slot (backup, primary, secondary) with the
// weapon's name, finish and figures and a way to change it, and a card for grenades and medkits.
#include "content/GameData.hpp"
#include "content/menu/MenuPanels.hpp"
#include "menus/MainMenuManager.hpp"
#include "menus/StoreWidgets.hpp"
#include "platform/core/Engine.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/UiRect.hpp"

namespace content::menu {

namespace {
constexpr sv::Vector2 kLoadoutCard{282, 266};

// Makes one statistic row, a caption with a track beside it, and returns the fill image, not the
// track. The fill is in Filled mode and starts empty, so the bar's length is set through
// SetFillAmount.
sv::Image& MiniBar(sv::Transform& parent, const std::string& name, const char* title, float y) {
    Label(parent, name + "Title", title, 13, {0, 1}, {12, y}, {90, 18}, sv::TextAlign::MiddleLeft,
          palette::TextDim);
    auto& track = Picture(parent, name + "Track", "track", {0, 0, 0, 0.6f}, {0, 1}, {104, y - 3}, {160, 10});
    auto& fill = Fill(track.transform(), name, "fill", palette::Accent);
    auto& img = *fill.Get<sv::Image>();
    img.type = sv::ImageMode::Filled;
    img.SetFillAmount(0);
    return img;
}
}  // namespace

// Each pass of the loop makes one card, puts a CombatSelectedWeapons component on it and fills
// that component's pointers with the card's parts. Passes 0 to 2 are weapon slots; pass 3 is the
// items card and leaves the loop body early.
void BuildLoadoutCards(MenuBuild& b, sv::Transform& row) {
    MainMenuManager& m = b.menu;
    const char* titles[] = {"BACKUP", "PRIMARY", "SECONDARY", "ITEMS"};
    const char* changes[] = {"ChangeBackup", "ChangePrimary", "ChangeSecondary"};
    // These strings name operations on the card's component, so a spelling may change only
    // together with the operation. This array and the one above have three entries because pass 3
    // never reads them.
    const char* operations[] = {"ChangeBackupWeapon", "ChangePrimaryWepaons", "ChangeSecondaryWepaons"};
    for (int k = 0; k < 4; ++k) {
        // Cards stand 282 + 24 = 306 apart, at x 0, 306, 612 and 918, so the row ends at 918 + 282
        // = 1200.
        auto& card = Picture(row, std::string("Card") + titles[k], "panel", palette::Box, {0, 1},
                             {float(k) * (kLoadoutCard.x + 24), 0}, kLoadoutCard);
        sv::Transform& t = card.transform();
        Picture(t, "Stripe", "bar", palette::Accent, {0.5f, 1}, {0, 0}, {kLoadoutCard.x, 5});
        Label(t, "Slot", titles[k], 16, {0, 1}, {12, -12}, {200, 22}, sv::TextAlign::MiddleLeft,
              palette::TextDim);
        auto& c = card.AddComponent<CombatSelectedWeapons>();
        c.backupWeapon = k == 0;
        c.primaryWeapon = k == 1;
        c.secondaryWeapon = k == 2;
        c.Items = k == 3;
        if (k == 3) {
            auto row2 = [&](const char* icon, sv::Color tint, float y, const char* button, const char* arg) {
                Picture(t, std::string(icon) + "Icon", icon, tint, {0, 1}, {20, y}, {40, 40});
                auto& count = Label(t, std::string(icon) + "Count", "0", 30, {0, 1}, {70, y}, {80, 40},
                                    sv::TextAlign::MiddleLeft);
                auto& add = MakeButton(t, button, "+ ADD", {1, 1}, {-14, y}, {110, 44}, palette::Good, 18);
                OnClick(add, c, arg);
                return count.Get<sv::Text>();
            };
            c.GrenadesText = row2("grenade", {0.55f, 0.75f, 0.40f, 1}, -60, "AddGrenades", "AddGrenades");
            c.MedkitsText = row2("medkit", {0.92f, 0.30f, 0.28f, 1}, -130, "AddMedkits", "AddMedkits");
            continue;
        }
        // The weapon's picture: its side in its finish, one per weapon the slot can hold.
        const int first = k == 0 ? 0 : 3;
        const int last = k == 0 ? 2 : static_cast<int>(b.data.store.weapons.size()) - 1;
        // The backup card gets numbers 0 to 2; the primary and secondary cards both get 3 up to
        // the last store weapon. With 10 store weapons that is 3 to 9, and Picture3 is the first
        // one added to c.weapons, so positions there run 3 behind the weapon number. With three or
        // fewer store weapons those two cards get no pictures.
        for (int n = first; n <= last; ++n) {
            auto& pic = Picture(t, "Picture" + std::to_string(n), "white", sv::Color::White(), {1, 1},
                                {-8, -8}, {96, 36});
            pic.SetActive(false);
            c.weapons.emplace_back(&pic);
        }
        auto& glow = Picture(t, "Glow", "glow", {1, 0.6f, 0.2f, 0.25f}, {0.5f, 1}, {0, -40}, {260, 60});
        c.glow = &glow;
        c.WeaponNameText =
            Label(t, "WeaponName", "", 24, {0, 1}, {12, -40}, {250, 32}, sv::TextAlign::MiddleLeft)
                .Get<sv::Text>();
        c.WeaponNameText->fontStyle = sv::FontStyle::Bold;
        c.WeaponTypeTxt = Label(t, "WeaponType", "", 15, {0, 1}, {44, -72}, {220, 22},
                                sv::TextAlign::MiddleLeft, palette::Accent)
                              .Get<sv::Text>();
        static const char* kIcons[] = {"bullet", "bullet", "bullet", "bullet",
                                       "arrow",  "bullet", "flash",  "crosshair"};
        // The icons share one spot, so all start hidden. They are added in the order of kIcons,
        // which therefore decides the index of each in c.weaponIcons. Each covers x 14 to 36, just
        // left of the type text at 44.
        for (int i = 0; i < 8; ++i) {
            auto& icon = Picture(t, "TypeIcon" + std::to_string(i), kIcons[i], palette::Accent, {0, 1},
                                 {14, -72}, {22, 22});
            icon.SetActive(false);
            c.weaponIcons.emplace_back(&icon);
        }
        // The bars hang under one object so that they can be shown or hidden together. It
        // stretches over the card, so MiniBar's offsets still count from the card's corner.
        auto& details = sv::CreateRect("Details", t);
        details.Stretch();
        c.bars.damage = &MiniBar(details.object().transform(), "Damage", "DAMAGE", -104);
        c.bars.fireRate = &MiniBar(details.object().transform(), "FireRate", "FIRE RATE", -128);
        c.bars.clipSize = &MiniBar(details.object().transform(), "ClipSize", "CLIP SIZE", -152);
        // This row ends 176 + 18 = 194 below the card's top and the button starts at 266 - 60 =
        // 206, so a fifth row at the same spacing of 24 would run into it.
        c.bars.refill = &MiniBar(details.object().transform(), "Refill", "RELOAD", -176);
        c.bars.refill->color = {0.55f, 0.7f, 0.9f, 1};
        c.details = &details.object();
        auto& change = MakeButton(t, changes[k], "CHANGE", {0.5f, 0}, {0, 12}, {kLoadoutCard.x - 24, 48},
                                  palette::Button, 20);
        OnClick(change, c, operations[k]);
        c.changeBtn = &change;
        if (k == 2) {
            auto& none = Label(t, "DidntBuyText", "NO SECOND WEAPON YET", 18, {0.5f, 0.5f}, {0, 20},
                               {260, 30}, sv::TextAlign::MiddleCenter, palette::TextDim);
            none.SetActive(false);
            c.didntBuyText = &none;
            // Takes the same place and size as the change button, so only one of the two should be
            // active at a time; this one starts hidden.
            auto& shop = MakeButton(t, "OpenWeaponShop", "WEAPON STORE", {0.5f, 0}, {0, 12},
                                    {kLoadoutCard.x - 24, 48}, palette::Good, 20);
            OnClick(shop, c, "OpenWeaponShop");
            shop.SetActive(false);
            c.weaponShopBtn = &shop;
        }
    }
    (void)m;
}

}  // namespace content::menu
