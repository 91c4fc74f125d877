// The weapon store: the weapon's model on its own stage with its statistics beside it, the
// buy, equip, skins and details buttons, and the sideways list of every weapon.
#include "content/GameData.hpp"
#include "content/WeaponDisplay.hpp"
#include "content/battle/Arena.hpp"
#include "content/menu/MenuPanels.hpp"
#include "menus/MainMenuManager.hpp"
#include "menus/StoreWidgets.hpp"
#include "menus/WeaponSelectionMainMenu.hpp"
#include "menus/WeaponStatsUI.hpp"
#include "platform/core/Engine.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Light.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/Format.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/ScrollView.hpp"
#include "platform/ui/UiRect.hpp"

namespace content::menu {

namespace {
constexpr sv::Vector2 kListButton{168, 104};
// One button's width of 168 plus a gap of 10.
constexpr float kListStep = 178;
// The stage lies far below the arenas, out of every background camera's view.
constexpr sv::Vector3 kStage{0, -500, 0};
// Where a model rests beside the details, and where it centres when they are hidden.
constexpr float kModelRestX = 0.42f, kModelCentreX = 0;

// A filled bar on a dark track, with its title to the left.
sv::Image& StatBar(sv::Transform& parent, const std::string& name, const std::string& title, float y) {
    Label(parent, name + "Title", title, 16, {0, 1}, {20, y}, {140, 24}, sv::TextAlign::MiddleLeft,
          palette::TextDim);
    auto& track = Picture(parent, name + "Track", "track", {0, 0, 0, 0.6f}, {0, 1}, {160, y}, {200, 14});
    // The fill carries the plain name while the title and track get suffixes, so "DamageBar" is
    // the object whose image is returned.
    auto& fill = Fill(track.transform(), name, "fill", palette::Accent);
    auto& img = *fill.Get<sv::Image>();
    // In filled mode the amount, from 0 to 1, decides how much of the 200 wide track is covered:
    // 0.5 covers 100. The bar starts empty and waits for a weapon's figures.
    img.type = sv::ImageMode::Filled;
    img.fillMethod = sv::FillShape::Horizontal;
    img.SetFillAmount(0);
    return img;
}
}  // namespace

// Builds one set of figures and hands back pointers to its parts; it connects nothing itself. The
// store and the skin panel each call it and wire the result to different owners. The prefix goes
// in front of every object name, so the skin panel's copy has names like SkinDamageBar. The places
// of the two boxes set here are provisional, as both callers move them afterwards.
StoreDisplay BuildWeaponStats(sv::Transform& parent, const std::string& prefix) {
    StoreDisplay d;
    auto& name = sv::CreateRect(prefix + "DetailsName", parent);
    Place(name, {0, 1}, {40, -100}, {460, 90});
    d.name = Label(name.object().transform(), prefix + "WeaponName", "", 38, {0, 1}, {0, 0}, {460, 48},
                   sv::TextAlign::MiddleLeft)
                 .Get<sv::Text>();
    d.name->fontStyle = sv::FontStyle::Bold;
    d.type = Label(name.object().transform(), prefix + "WeaponType", "", 20, {0, 1}, {40, -50}, {420, 30},
                   sv::TextAlign::MiddleLeft, palette::Accent)
                 .Get<sv::Text>();
    static const char* kIcons[] = {"bullet", "bullet", "bullet", "bullet",
                                   "arrow",  "bullet", "flash",  "crosshair"};
    // The eight icons lie on one spot to the left of the type text and start hidden, so showing
    // one means hiding the one before. Position i in d.icons is kIcons[i], and the 8 here must
    // match that array's length.
    for (int i = 0; i < 8; ++i) {
        auto& icon = Picture(name.object().transform(), prefix + "TypeIcon" + std::to_string(i), kIcons[i],
                             palette::Accent, {0, 1}, {0, -52}, {28, 28});
        icon.SetActive(false);
        d.icons.emplace_back(&icon);
    }
    d.nameGroup = &name.object();
    auto& box =
        Picture(parent, prefix + "DetailsPanel", "panel", palette::Box, {0, 1}, {40, -200}, {400, 170});
    // The four rows are 38 apart, from -22 to -136, which fits the box's height of 170.
    d.damage = &StatBar(box.transform(), prefix + "DamageBar", "DAMAGE", -22);
    d.fireRate = &StatBar(box.transform(), prefix + "FireRateBar", "FIRE RATE", -60);
    d.clipSize = &StatBar(box.transform(), prefix + "ClipSizeBar", "CLIP SIZE", -98);
    d.refill = &StatBar(box.transform(), prefix + "RefillBar", "RELOAD TIME", -136);
    d.refill->color = {0.55f, 0.7f, 0.9f, 1};
    d.panel = &box;
    return d;
}

void BuildWeaponStore(MenuBuild& b) {
    MainMenuManager& m = b.menu;
    const WeaponTable& table = b.data.weapons;
    const StoreTable& store = b.data.store;

    auto& r = sv::CreateRect("WeaponSelectionPanel", b.canvas);
    r.Stretch();
    sv::Transform& p = r.object().transform();
    auto& wsm = r.object().AddComponent<WeaponSelectionMainMenu>();
    // Prices are stored in the order of the offers, so index n here is the same weapon as list
    // button n and model n below.
    for (const WeaponOffer& o : store.weapons) wsm.weaponPrices.push_back(o.price);
    // Under the header; the figures on the left, the model on the right.
    Picture(p, "StoreShade", "white", {0.02f, 0.03f, 0.05f, 0.45f}, {0, 0.5f}, {0, 0}, {520, 2000})
        .Get<sv::Image>()
        ->catchesPointer = false;
    Label(p, "StoreTitle", "WEAPON STORE", 22, {0, 1}, {40, -96}, {400, 30}, sv::TextAlign::MiddleLeft,
          palette::TextDim);
    StoreDisplay d = BuildWeaponStats(p, "");
    // The skin panel puts its copy at these same two places, so the figures do not jump between
    // the panels. Change them together.
    d.nameGroup->Get<sv::UiRect>()->SetAnchoredPosition({40, -130});
    d.panel->Get<sv::UiRect>()->SetAnchoredPosition({40, -240});
    // The menu drives this set of texts and bars. The store component gets just the two boxes
    // here; its own text and bar fields are filled later by BuildSkinsPanel with the skin panel's
    // copy.
    m.weaponNameText = d.name;
    m.weaponTypeText = d.type;
    m.weaponTypeIcons = d.icons;
    m.DamageBar = d.damage;
    m.FireRateBar = d.fireRate;
    m.ClipeSizeBar = d.clipSize;
    m.RefilTimeBar = d.refill;
    wsm.DetailsPanel = d.panel;
    wsm.DetailsName = d.nameGroup;

    // The stage: drags anywhere over it turn the model.
    auto& stage = Place(sv::CreateRect("WeaponStage", p), {0.5f, 1}, {220, -110}, {760, 300});
    auto& touch = stage.object().AddComponent<sv::Image>();
    touch.sprite = "white";
    // Nearly invisible, but still an image that can catch the pointer, which gives the drag area a
    // surface to be touched on. The shade above turns that catching off for itself.
    touch.color = {0, 0, 0, 0.01f};
    stage.object().AddComponent<WeaponDragArea>();
    auto& hint = Label(stage.object().transform(), "Tutorial", "DRAG TO TURN THE WEAPON", 18, {0.5f, 1},
                       {0, 0}, {400, 28}, sv::TextAlign::MiddleCenter, palette::TextDim);
    Picture(hint.transform(), "Hand", "arrow", palette::TextDim, {0, 0.5f}, {-10, 0}, {22, 22});
    wsm.Tutorial = &hint;

    // Buy, equip and the rest, above the list on the right.
    auto& buy = MakeButton(p, "BuyWeapon", "Buy\n0", {1, 0}, {-40, 250}, {230, 76}, palette::Good, 22);
    OnClick(buy, wsm, "BuyWeaponWithGameCurrency");
    wsm.BuyWithGameCashBtn = &buy;
    auto& equip = MakeButton(p, "EquipBtn", "EQUIP", {1, 0}, {-40, 250}, {230, 76}, palette::Accent, 28);
    OnClick(equip, wsm, "SelectGuns");
    wsm.EquipBtn = &equip;
    auto& equipped =
        Picture(p, "EquipedLabel", "panel", {0.1f, 0.3f, 0.15f, 0.9f}, {1, 0}, {-40, 250}, {230, 76});
    Label(equipped.transform(), "Label", "EQUIPPED", 26, {0.5f, 0.5f}, {0, 0}, {230, 76},
          sv::TextAlign::MiddleCenter, palette::Good);
    wsm.EquipedLabel = &equipped;
    // Buy, equip and the equipped label occupy the same spot, so no more than one should be active
    // at a time. Equip is the one left showing here.
    buy.SetActive(false);
    equipped.SetActive(false);
    auto& skins = MakeButton(p, "StoreSkins", "SKINS", {1, 0}, {-290, 250}, {180, 76});
    // The row is laid out from the right with gaps of 20: buy spans 40 to 270 from the edge, this
    // button 290 to 470, and the details button starts at 490.
    OnClick(skins, m, "OnClickBtn", std::string("Skin"));
    auto& details =
        MakeButton(p, "DetailsBtn", "HIDE DETAILS", {1, 0}, {-490, 250}, {200, 76}, palette::Button, 20);
    OnClick(details, wsm, "HideDetails");
    wsm.DetailsBtn = &details;

    // The list.
    auto& strip = sv::CreateRect("WeaponsScroll", p);
    strip.anchorMin = {0, 0};
    strip.anchorMax = {1, 0};
    strip.pivot = {0.5f, 0};
    // The anchors span the parent's width, so -80 means 40 free at each side. The height is 104 +
    // 24 = 128, and from its base at 100 the strip ends at 228, just under the buttons at 250.
    strip.sizeDelta = {-80, kListButton.y + 24};
    strip.SetAnchoredPosition({0, 100});
    auto& stripBg = strip.object().AddComponent<sv::Image>();
    stripBg.sprite = "panel";
    stripBg.color = palette::Box;
    wsm.WeaponsScroll = &strip.object();
    auto& scroll = strip.object().AddComponent<sv::ScrollView>();
    scroll.horizontal = true;
    scroll.vertical = false;
    scroll.movementType = sv::MovementType::Clamped;
    auto& viewport = sv::CreateRect("Viewport", strip.object().transform());
    viewport.Stretch();
    viewport.SetOffsets({12, 0}, {-12, 0});
    viewport.object().AddComponent<sv::RectMask>();
    auto& vpImg = viewport.object().AddComponent<sv::Image>();
    vpImg.sprite = "white";
    // The same nearly invisible surface as on the stage, so that a drag starting in a gap between
    // buttons also has something to land on.
    vpImg.color = {0, 0, 0, 0.01f};
    scroll.viewport = &viewport;
    const int count = static_cast<int>(store.weapons.size());
    auto& content = sv::CreateRect("WeaponList", viewport.object().transform());
    content.anchorMin = content.anchorMax = {0, 0.5f};
    content.pivot = {0, 0.5f};
    // Room for the buttons plus a margin of 10 at both ends. With three weapons the width is 178 *
    // 3 + 10 = 544, and the last button ends at 10 + 356 + 168 = 534.
    content.sizeDelta = {kListStep * float(count) + 10, kListButton.y};
    content.SetAnchoredPosition({0, 0});
    scroll.content = &content;
    scroll.onValueChanged.AddPersistentCall(wsm, "OnValueChange");
    wsm.scroller = &scroll;
    wsm.leftArrowGudie = &Picture(p, "LeftArrow", "back", palette::Accent, {0, 0},
                                  {10, 100 + 12 + kListButton.y / 2}, {26, 40});
    wsm.rightArrowGuide = &Picture(p, "RightArrow", "arrow", palette::Accent, {1, 0},
                                   {-10, 100 + 12 + kListButton.y / 2}, {26, 40});
    // The list opens at its left end, so there is nothing further to the left to point at.
    wsm.leftArrowGudie->SetActive(false);

    // The stage's models, camera and light.
    sv::SceneObject& weaponsMain = *m.weaponsMain;
    weaponsMain.transform().SetPosition(kStage);
    auto& camObj = sv::CreateObject("WeaponCamera", &weaponsMain.transform());
    camObj.transform().SetLocalPosition({0, -0.28f, -3.0f});
    auto& cam = camObj.AddComponent<sv::Camera>();
    cam.fieldOfView = 32;
    cam.depth = 5;
    cam.nearClipPlane = 0.1f;
    cam.farClipPlane = 10;
    // Clearing depth alone keeps the picture already drawn, so the weapon appears in front of the
    // menu's background. The mask limits this camera to the weapon layer, which is why the holder,
    // the model and the frost below are all given that layer.
    cam.clearFlags = sv::CameraClear::Depth;
    cam.cullingMask = 1 << kLayerWeapon;
    auto& light = sv::CreateObject("WeaponLight", &weaponsMain.transform());
    light.transform().SetRotation(sv::math::Euler(35, 30, 0));
    light.AddComponent<sv::Light>().intensity = 1.2f;

    // One material serves the frost of every model, so changing its colour changes it for all of
    // them.
    auto frostMat = std::make_shared<sv::Material>("Frost", "Unlit/Color");
    frostMat->color = {0.75f, 0.9f, 1.0f, 0.35f};
    for (int n = 0; n < count; ++n) {
        // The loop runs over the store's offers and uses the same n for the weapon table. Both
        // must list the weapons in the same order, and the table needs at least as many entries.
        const WeaponRecord& rec = table.Number(n);
        const WeaponOffer& offer = store.weapons[static_cast<size_t>(n)];
        // List button: its name is what the slots record; the mark is its child.
        auto& btn = MakeButton(content.object().transform(), "Gun_" + rec.object, rec.displayName, {0, 0.5f},
                               {10 + kListStep * float(n), 0}, kListButton, palette::Button, 18);
        btn.Get<sv::UiRect>()->pivot = {0, 0.5f};
        // The position is set again because moving the pivot to the left edge changes what it
        // refers to. It now gives the button's left edge: n = 2 starts at 10 + 356 = 366.
        btn.Get<sv::UiRect>()->SetAnchoredPosition({10 + kListStep * float(n), 0});
        // Child 0 is the button's caption, raised by 14 to make room for the price along the
        // bottom.
        btn.transform().GetChild(0)->object().Get<sv::UiRect>()->SetAnchoredPosition({0, 14});
        Label(btn.transform(), "Price", offer.price == 0 ? "FREE" : sv::format::N0(offer.price), 16,
              {0.5f, 0}, {0, 14}, {150, 24}, sv::TextAlign::MiddleCenter, palette::Star);
        auto& mark = Fill(btn.transform(), "Mark", "frame", palette::Accent, -3);
        mark.SetActive(false);
        wsm.gunsSelecionMarks.emplace_back(&mark);
        auto& listener = btn.AddComponent<BtnListener>();
        listener.gunName = rec.object;
        // The same n goes to this listener, the click call and the model's Rotator, and it is also
        // the index into the marks and m.Weapons. Skipping a weapon in this loop would put them
        // out of step.
        listener.gunNum = n;
        OnClick(btn, m, "onWepaonClick", n);
        FillWeaponStats(btn.AddComponent<WeaponStatsUI>(), rec, offer);

        auto& holder = sv::CreateObject("Model" + std::to_string(n), &weaponsMain.transform());
        holder.SetLayer(kLayerWeapon);
        holder.transform().SetLocalPosition({kModelRestX, 0, 0});
        holder.transform().SetLocalRotation(sv::math::Euler(6, 75, 0));
        BuildWeaponModel(holder.transform(), rec, kLayerWeapon);
        auto& frost = sv::CreateObject("Frost", &holder.transform());
        frost.SetLayer(kLayerWeapon);
        frost.transform().SetLocalScale({0.2f, 0.3f, 1.2f});
        frost.AddComponent<sv::MeshInstance>("Cube", frostMat);
        frost.AddComponent<PurchaseFlash>();
        frost.SetActive(false);
        auto& rot = holder.AddComponent<Rotator>();
        rot.weaponNum = n;
        rot.CenterXValue = kModelCentreX;
        FillSkins(rot, rec, offer);
        // The button and the model each carry their own statistics, filled from the same record
        // and offer so that they agree.
        FillWeaponStats(holder.AddComponent<WeaponStatsUI>(), rec, offer);
        holder.SetActive(n == 0);
        m.Weapons.emplace_back(&holder);
    }
    // The first weapon shows as the store opens; its figures are the bars' first targets.
    m.preWeaponNum = -1;
    // This comes after the loop because the models, marks and bars have to exist before a weapon
    // is picked. No weapon has the index -1 set above, so none counts as shown before this one.
    m.onWepaonClick(0);
    // BuildSkinsPanel finds the store component through this pointer and skips its wiring when it
    // is null, so the store has to be built first.
    m.weaponSelectionPanel = &r.object();
    r.object().SetActive(true);
}

}  // namespace content::menu
