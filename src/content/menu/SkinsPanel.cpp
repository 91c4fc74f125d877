// The skin panel: the store's model with a copy of its figures, paging through the weapon's
// finishes with a swatch of each, and buying or wearing the one shown.
#include "content/GameData.hpp"
#include "content/menu/MenuPanels.hpp"
#include "menus/MainMenuManager.hpp"
#include "menus/WeaponSelectionMainMenu.hpp"
#include "platform/core/Engine.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/UiRect.hpp"

namespace content::menu {

// Puts the equipped finishes back on the materials when the panel closes: paging only tries
// them on.
class SkinPanelClose : public sv::Component {
  public:
    void OnDisabled() override {
        auto* m = MainMenuManager::instance.get();
        if (!m) return;
        m->ApplySelectedSkin();
        // The store's details come back if this panel put them away.
        if (auto* store = WeaponSelectionMainMenu::instance.get();
            store && m->hideDetailsCheck && store->isDetailHide)
            store->HideDetails();
    }
};

void BuildSkinsPanel(MenuBuild& b) {
    MainMenuManager& m = b.menu;
    auto& r = sv::CreateRect("SkinPanel", b.canvas);
    r.Stretch();
    sv::Transform& p = r.object().transform();
    r.object().AddComponent<SkinPanelClose>();
    Picture(p, "SkinShade", "white", {0.02f, 0.03f, 0.05f, 0.45f}, {0, 0.5f}, {0, 0}, {520, 2000})
        .Get<sv::Image>()
        ->catchesPointer = false;
    Label(p, "SkinTitle", "WEAPON SKINS", 22, {0, 1}, {40, -96}, {400, 30}, sv::TextAlign::MiddleLeft,
          palette::TextDim);

    // The copy of the store's display, kept by the store component.
    auto& details = sv::CreateRect("DetailsPanelSkin", p);
    details.Stretch();
    StoreDisplay d = BuildWeaponStats(details.object().transform(), "Skin");
    d.nameGroup->Get<sv::UiRect>()->SetAnchoredPosition({40, -130});
    d.panel->Get<sv::UiRect>()->SetAnchoredPosition({40, -240});

    // Paging, with the count and a swatch of the finish.
    auto& pager = Picture(p, "SkinPager", "panel", palette::Box, {0.5f, 0}, {220, 150}, {520, 110});
    auto& prev = MakeButton(pager.transform(), "PreSkin", "", {0, 0.5f}, {14, 0}, {70, 70});
    Picture(prev.transform(), "Icon", "back", palette::TextMain, {0.5f, 0.5f}, {0, 0}, {30, 30});
    OnClick(prev, m, "PreSkin");
    auto& next = MakeButton(pager.transform(), "NextSkin", "", {1, 0.5f}, {-14, 0}, {70, 70});
    Picture(next.transform(), "Icon", "arrow", palette::TextMain, {0.5f, 0.5f}, {0, 0}, {30, 30});
    OnClick(next, m, "NextSkin");
    auto& swatch = Picture(pager.transform(), "SkinSwatch", "white", sv::Color::White(), {0.5f, 0.5f},
                           {-80, 0}, {150, 80});
    m.skinSwatch = swatch.Get<sv::Image>();
    Fill(swatch.transform(), "Edge", "frame", palette::TextDim, -2);
    m.SkinCountText = Label(pager.transform(), "SkinCountText", "1/1", 34, {0.5f, 0.5f}, {80, 0}, {140, 60})
                          .Get<sv::Text>();
    m.SkinCountText->fontStyle = sv::FontStyle::Bold;

    auto& buy = MakeButton(p, "BuySkin", "0", {1, 0}, {-40, 40}, {230, 80}, palette::Good, 26);
    Picture(buy.transform(), "Coin", "coin", palette::Star, {0, 0.5f}, {14, 0}, {30, 30});
    OnClick(buy, m, "BuySkinsFunction", std::string("BuySkin"));
    m.BuySkin = &buy;
    auto& equip = MakeButton(p, "EquipSkin", "EQUIP", {1, 0}, {-40, 40}, {230, 80}, palette::Accent, 28);
    OnClick(equip, m, "BuySkinsFunction", std::string("EquipSkin"));
    m.EquipSkin = &equip;
    auto& equipped =
        Picture(p, "EquippedBtnSkin", "panel", {0.1f, 0.3f, 0.15f, 0.9f}, {1, 0}, {-40, 40}, {230, 80});
    Label(equipped.transform(), "Label", "EQUIPPED", 26, {0.5f, 0.5f}, {0, 0}, {230, 80},
          sv::TextAlign::MiddleCenter, palette::Good);
    m.EquippedBtnSkin = &equipped;
    auto& unlock =
        MakeButton(p, "UnlockSkin", "GET THE WEAPON", {1, 0}, {-40, 40}, {260, 80}, palette::Button, 22);
    Picture(unlock.transform(), "Lock", "lock", palette::TextDim, {0, 0.5f}, {12, 0}, {26, 26});
    OnClick(unlock, m, "BuySkinsFunction", std::string("UnlockSkin"));
    m.unlockSkinBtn = &unlock;
    for (auto* o : {&buy, &equip, &unlock}) o->SetActive(false);
    equipped.SetActive(false);

    m.skinPanel = &r.object();
    r.object().SetActive(false);
    // The store keeps the copy of its display for this panel.
    if (auto* store =
            m.weaponSelectionPanel ? m.weaponSelectionPanel->Get<WeaponSelectionMainMenu>() : nullptr) {
        store->weaponNameText = d.name;
        store->weaponTypeText = d.type;
        store->weaponTypeIcons = d.icons;
        store->DamageBar = d.damage ? &d.damage->object() : nullptr;
        store->FireRateBar = d.fireRate ? &d.fireRate->object() : nullptr;
        store->ClipeSizeBar = d.clipSize ? &d.clipSize->object() : nullptr;
        store->RefilTimeBar = d.refill ? &d.refill->object() : nullptr;
        store->DetailsPanelSkin = &details.object();
    }
}

}  // namespace content::menu
