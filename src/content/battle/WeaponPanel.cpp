/*
 * Builds the weapon interface used during a match: holders along the bottom edge, a two-page grid
 * of weapon buttons, the figures beside it and the purchase boxes over it. Small helpers make the
 * repeated pieces, and BuildWeaponPanel places them and hands them to a single GunSelection
 * component on the canvas. Clicks travel back to that component, through listeners or handlers
 * bound by name, so the code here is mostly layout and wiring. Several steps find objects by child
 * index, so the order in which children are created is part of the contract. The last function
 * makes the template for a weapon lying in the level.
 */
#include "content/battle/WeaponPanel.hpp"

#include "content/GameData.hpp"
#include "content/WeaponDisplay.hpp"
#include "content/art/WeaponSkins.hpp"
#include "content/battle/BattleUi.hpp"
#include "content/battle/Hud.hpp"
#include "content/battle/WeaponPrefabs.hpp"
#include "match/GameManager.hpp"
#include "match/HUDManager.hpp"
#include "menus/GunSelection.hpp"
#include "menus/PrefKeys.hpp"
#include "menus/WeaponHolders.hpp"
#include "menus/WeaponStatsUI.hpp"
#include "platform/core/Engine.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/Format.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiRect.hpp"
#include "player/PlayerInventory.hpp"

namespace content::battle {

namespace {
using sv::SceneObject;
using sv::Vector2;

const sv::Color kAccent{1.0f, 0.55f, 0.12f, 1}, kGood{0.30f, 0.75f, 0.35f, 1},
    kDimText{0.7f, 0.75f, 0.82f, 1};
constexpr Vector2 kHolder{196, 62};

// The equipped finish of weapon n, as a picture.
std::string Finish(const GameData& data, int n) {
    // A weapon with no store entry or no skins gets the plain "white" sprite; past this point
    // index 0 is known to exist.
    const WeaponOffer* o = data.store.Weapon(n);
    if (!o || o->skins.empty()) return "white";
    int s = sv::Preferences().GetInt(menus::prefkey::WeaponSkin(n));
    // The saved number may not fit this weapon's list, so anything outside it falls back to the
    // first finish: with three skins, a saved 3 or -1 becomes 0.
    if (s < 0 || static_cast<size_t>(s) >= o->skins.size()) s = 0;
    return art::SkinBaseTexture(o->skins[static_cast<size_t>(s)].look);
}

// A holder: child 0 the pictures (first .. last), child 1 the labels, child 2 the frame.
SceneObject& Holder(sv::Transform& parent, const char* name, const GameData& data, int first, int last,
                    float x) {
    auto& h = MakeImage(parent, name, "panel", {0.05f, 0.07f, 0.1f, 0.65f}, {0.5f, 0}, {x, 16}, kHolder);
    h.AddComponent<sv::Button>();
    auto& pictures = sv::CreateRect("Pictures", h.transform());
    pictures.Stretch();
    // Both ends are included, so child k of Pictures is weapon first + k: in a holder that starts
    // at 3, child 2 is weapon 5.
    for (int n = first; n <= last; ++n) {
        auto& pic = MakeImage(pictures.object().transform(), ("Picture" + std::to_string(n)).c_str(),
                              Finish(data, n).c_str(), {1, 1, 1, 0.65f}, {0, 0.5f}, {8, 0}, {34, 34});
        // Pictures and labels let the pointer through, so that a click anywhere on the holder
        // reaches its own button.
        pic.Get<sv::Image>()->catchesPointer = false;
        auto& label = MakeText(pic.transform(), "Name", data.weapons.Number(n).displayName, 15, {0, 0.5f},
                               {40, 10}, {150, 22}, sv::TextAlign::MiddleLeft);
        label.Get<sv::Text>()->catchesPointer = false;
        pic.SetActive(false);
    }
    auto& labels = sv::CreateRect("Labels", h.transform());
    labels.Stretch();
    const char* parts[] = {"Magazine", "Slash", "Reserve"};
    const char* texts[] = {"0", "/", "0"};
    const float xs[] = {46, 86, 100};
    for (int i = 0; i < 3; ++i) {
        auto& t = MakeText(labels.object().transform(), parts[i], texts[i], 18, {0, 0.5f}, {xs[i], -12},
                           {i == 1 ? 14.0f : 60.0f, 22},
                           i == 0 ? sv::TextAlign::MiddleRight : sv::TextAlign::MiddleLeft);
        t.Get<sv::Text>()->catchesPointer = false;
        // The magazine count is right-aligned in a box 60 wide that starts at 24 instead of the
        // listed 46, so extra digits grow to the left, away from the slash.
        if (i == 0) t.Get<sv::UiRect>()->SetAnchoredPosition({24, -12});
    }
    auto& frame =
        MakeImage(h.transform(), "Frame", "frame", kAccent, {0.5f, 0.5f}, {0, 0}, kHolder + Vector2(6, 6));
    frame.Get<sv::Image>()->catchesPointer = false;
    frame.SetActive(false);
    // The component sits on the labels but is handed their two siblings, the pictures and the
    // frame, so both must exist by now.
    auto& clr = labels.object().AddComponent<ChangeUIGunsClr>();
    clr.Gun = &pictures.object();
    clr.Outline = &frame;
    return h;
}

// Makes a titled bar and returns its fill image, which the caller keeps to set the amount later.
// The fill has the full size of the track and Filled mode crops it, so 0.5 shows half the bar; it
// starts at 0.
sv::Image& Bar(sv::Transform& parent, const char* name, const char* title, float y) {
    MakeText(parent, (std::string(name) + "Title").c_str(), title, 16, {0, 1}, {0, y}, {130, 22},
             sv::TextAlign::MiddleLeft);
    auto& track = MakeImage(parent, (std::string(name) + "Track").c_str(), "track", {0, 0, 0, 0.6f}, {0, 1},
                            {140, y - 4}, {180, 12});
    auto& fill = MakeImage(track.transform(), name, "fill", kAccent, {0, 0}, {0, 0}, {180, 12});
    auto& img = *fill.Get<sv::Image>();
    img.type = sv::ImageMode::Filled;
    img.SetFillAmount(0);
    img.catchesPointer = false;
    return img;
}

// A small message over the panel, with its own close button "<name>Close".
SceneObject& Message(sv::Transform& parent, const char* name, const char* title, const char* text) {
    auto& dim = sv::CreateRect(name, parent);
    dim.Stretch();
    // The sheet covers the whole parent and still catches the pointer, which keeps the buttons
    // underneath from being pressed while the message is up.
    auto& bg = dim.object().AddComponent<sv::Image>();
    bg.sprite = "white";
    bg.color = {0, 0, 0, 0.6f};
    // The box has to stay child 0 of the message: BuildWeaponPanel fetches it by that index to add
    // the buttons.
    auto& box = MakeImage(dim.object().transform(), "Box", "panel", {0.06f, 0.09f, 0.13f, 0.95f},
                          {0.5f, 0.5f}, {0, 0}, {560, 260});
    MakeText(box.transform(), "Title", title, 30, {0.5f, 1}, {0, -24}, {520, 40});
    MakeText(box.transform(), "Message", text, 20, {0.5f, 0.5f}, {0, 10}, {520, 60});
    dim.object().SetActive(false);
    return dim.object();
}

void Closes(SceneObject& button, SceneObject& panel, sv::Component& guard) {
    // The panel is looked up through the Ref at each click, so a click after it is gone does
    // nothing.
    sv::Ref<SceneObject> ref(&panel);
    button.Get<sv::Button>()->onClick.AddPersistentListener(
        [ref] {
            if (auto* p = ref.get()) p->SetActive(false);
        },
        &guard);
}
}  // namespace

// Expects the canvas and the panel of the HUD to be built already, the panel with at least two
// children. The inventory may be null; then only the refilling after Done is left out.
void BuildWeaponPanel(Hud& hud, GameManager& gm, const GameData& data, const WeaponSet& weapons,
                      PlayerInventory* inventory) {
    // The weapons in hand wear the finishes chosen in the store.
    ApplyEquippedFinishes(data.store, data.weapons);
    sv::SceneObject& canvas = *hud.canvas;
    auto& sel = canvas.AddComponent<GunSelection>();
    sel.hUDManager = canvas.Get<HUDManager>();
    // Prices are pushed in store order, and the grid below reads the same list by weapon number,
    // so index n is the price of weapon n.
    for (const WeaponOffer& o : data.store.weapons) sel.weaponPrices.push_back(o.matchPrice);
    sel.orangeColor = kAccent;
    sel.greenColor = kGood;

    // Holders along the bottom, between the stick and the fire button.
    sv::Transform& c = canvas.transform();
    // Weapon numbers run from 0 to this one, so the store's list decides how many buttons and
    // pictures are made. Fourteen weapons give 13. The pistol holder asks for numbers 0 to 2
    // whatever the size, so those must exist.
    const int last = static_cast<int>(data.store.weapons.size()) - 1;
    // The four holders stand 204 apart, which is their width of 196 plus a gap of 8, and lie
    // evenly about the middle of the screen.
    auto& pistol = Holder(c, "PistolHolder", data, 0, 2, -306);
    auto& primary = Holder(c, "GunHolder", data, 3, last, -102);
    auto& secondary = Holder(c, "GunHolder2", data, 3, last, 102);
    auto& picked = Holder(c, "GunHolder3", data, 3, last, 306);
    // The fourth holder starts hidden and is given to the match on its own, outside the list of
    // three.
    picked.SetActive(false);
    sel.PistolHolder = &pistol;
    sel.GunHolder = &primary;
    sel.GunHolder2 = &secondary;
    gm.GunHolders = {&pistol, &primary, &secondary};
    gm.GunHolder3 = &picked;
    for (SceneObject* h : {&pistol, &primary, &secondary, &picked}) {
        sv::Ref<SceneObject> ref(h);
        // All four holders share this handler; the holder passed along tells GunSelection which
        // one was clicked. The instance is looked up at the click, not stored.
        h->Get<sv::Button>()->onClick.AddPersistentListener(
            [ref] {
                if (auto* g = GunSelection::instance.get()) g->OnWeaponClick(ref.get());
            },
            &sel);
    }
    // The way into the panel is the HUD's "SelectGun" button, through the match's commands.

    // The panel: two pages of weapon buttons on the left, the weapon's figures on the right.
    SceneObject& panel = *hud.selectGuns;
    panel.AddComponent<GunSelectionPanel>();
    // Over the holders and the rest of the HUD (the results panels still go above it).
    panel.transform().SetAsLastSibling();
    sv::Transform& p = panel.transform();
    // The page area is child 1 of the panel. The message boxes are added to the panel itself later
    // on, so they come after this child and are drawn over it.
    sv::Transform& content = *p.GetChild(1);
    content.object().Get<sv::UiRect>()->PinTo({0.5f, 0.5f}, {0, -20}, {1160, 520});
    sv::Transform& k = content;
    auto& pre = sv::CreateRect("PreGunsPanel", k, {640, 420});
    pre.PinTo({0, 1}, {0, -40}, {640, 420});
    auto& next = sv::CreateRect("NextGunsPanel", k, {640, 420});
    next.PinTo({0, 1}, {0, -40}, {640, 420});
    // Both pages lie in the same place, so one must be hidden whenever the other is shown. The
    // first page starts visible, and the back button is hidden below to match.
    next.object().SetActive(false);
    sel.PreGunsPanel = &pre.object();
    sel.NextGunsPanel = &next.object();
    for (int n = 0; n <= last; ++n) {
        const WeaponRecord& rec = data.weapons.Number(n);
        // Weapons 0 to 7 fill the first page and the rest the second, four to a row. Weapon 13
        // goes to page 1 at place 5, which is column 1 of row 1, at x 160 and y -120.
        const int page = n < 8 ? 0 : 1, at = n < 8 ? n : n - 8;
        sv::Transform& holder = page == 0 ? pre.object().transform() : next.object().transform();
        auto& b = MakeButton(holder, ("Guns_" + rec.object).c_str(), rec.displayName.c_str(), {0, 1},
                             {float(at % 4) * 160, -float(at / 4) * 120}, {150, 108});
        b.transform().GetChild(0)->object().Get<sv::Text>()->fontSize = 17;
        // Child 0 of a button is its label; it is raised by 12 to leave room for the price at the
        // bottom edge.
        b.transform().GetChild(0)->object().Get<sv::UiRect>()->SetAnchoredPosition({0, 12});
        auto& mark = MakeImage(b.transform(), "Mark", "frame", kAccent, {0.5f, 0.5f}, {0, 0}, {156, 114});
        mark.Get<sv::Image>()->catchesPointer = false;
        mark.SetActive(false);
        // The shade lies over the whole button but lets the pointer through, so a locked weapon
        // can still be clicked. Unlike the mark, it starts visible.
        auto& lock =
            MakeImage(b.transform(), "Lock", "panel", {0, 0, 0, 0.55f}, {0.5f, 0.5f}, {0, 0}, {150, 108});
        lock.Get<sv::Image>()->catchesPointer = false;
        MakeImage(lock.transform(), "Padlock", "lock", kDimText, {1, 1}, {-8, -8}, {24, 24})
            .Get<sv::Image>()
            ->catchesPointer = false;
        MakeText(b.transform(), "Price",
                 sv::format::N0(data.store.weapons[static_cast<size_t>(n)].matchPrice), 15, {0.5f, 0},
                 {0, 10}, {140, 22});
        auto& l = b.AddComponent<BtnListener>();
        l.gunName = rec.object;
        l.gunNum = n;
        FillWeaponStats(b.AddComponent<WeaponStatsUI>(), rec, data.store.weapons[static_cast<size_t>(n)]);
        // One mark is added for each weapon, across both pages, so the index in this list is the
        // weapon number and not the place on the page.
        sel.gunsSelecionMarks.emplace_back(&mark);
    }
    // The page buttons and Cancel share one handler and differ only in the text they pass. The
    // handler is bound by its name as a string, so the compiler won't notice here if it is renamed
    // in GunSelection.
    auto pageButton = [&](const char* name, const char* label, const char* arg, float x) -> SceneObject& {
        auto& b = MakeButton(k, name, label, {0, 0}, {x, 0}, {150, 52});
        b.Get<sv::Button>()->onClick.AddPersistentCall(sel, "BtnClick", std::string(arg));
        return b;
    };
    sel.NextBtn = &pageButton("GunsNext", "MORE >", "Next", 490);
    sel.PreBtn = &pageButton("GunsPrevious", "< BACK", "Previous", 0);
    sel.PreBtn->SetActive(false);

    // The figures.
    auto& info = MakeImage(k, "GunInfo", "panel", {0.06f, 0.09f, 0.13f, 0.9f}, {1, 1}, {0, -40}, {480, 420});
    sv::Transform& it = info.transform();
    sel.weaponNameText =
        MakeText(it, "GunName", "", 30, {0, 1}, {20, -16}, {440, 40}, sv::TextAlign::MiddleLeft)
            .Get<sv::Text>();
    static const char* kIcons[] = {"bullet", "bullet", "bullet", "bullet",
                                   "arrow",  "bullet", "flash",  "crosshair"};
    // The eight icons share one corner and start hidden, so showing one means hiding the one
    // before it.
    for (int i = 0; i < 8; ++i) {
        auto& icon = MakeImage(it, ("GunIcon" + std::to_string(i)).c_str(), kIcons[i], kAccent, {1, 1},
                               {-20, -20}, {30, 30});
        icon.SetActive(false);
        sel.weaponIcons.emplace_back(&icon);
    }
    auto& bars = sv::CreateRect("Bars", it);
    bars.PinTo({0, 1}, {20, -80}, {440, 160});
    sel.bars.damage = &Bar(bars.object().transform(), "DmgBar", "DAMAGE", 0);
    sel.bars.fireRate = &Bar(bars.object().transform(), "FireRateBar", "FIRE RATE", -36);
    sel.bars.clipSize = &Bar(bars.object().transform(), "clipSizeBar", "CLIP SIZE", -72);
    sel.bars.refill = &Bar(bars.object().transform(), "RefillTimeBar", "RELOAD TIME", -108);
    sel.bars.refill->color = {0.55f, 0.7f, 0.9f, 1};
    auto& coins = MakeImage(it, "GunsCash", "panel", {0, 0, 0, 0.45f}, {0, 0}, {20, 100}, {200, 46});
    MakeImage(coins.transform(), "Coin", "coin", {1.0f, 0.8f, 0.15f, 1}, {0, 0.5f}, {8, 0}, {30, 30});
    sel.cashText = MakeText(coins.transform(), "CashText", "0", 22, {0, 0.5f}, {46, 0}, {150, 36},
                            sv::TextAlign::MiddleLeft)
                       .Get<sv::Text>();
    auto& buy = MakeButton(it, "GunsBuy", "Buy\n0", {1, 0}, {-20, 96}, {200, 60});
    buy.Get<sv::Image>()->color = kGood;
    buy.Get<sv::Button>()->onClick.AddPersistentCall(sel, "BuyWeaponWithGameCurrency");
    sel.BuyWithGameCurrencyBtn = &buy;
    auto& equip = MakeButton(it, "GunsEquip", "EQUIP", {1, 0}, {-20, 96}, {200, 60});
    equip.Get<sv::Image>()->color = kAccent;
    sel.EquipWeapon = &equip;
    auto& equipped =
        MakeImage(it, "GunsEquipped", "panel", {0.1f, 0.3f, 0.15f, 0.9f}, {1, 0}, {-20, 96}, {200, 60});
    MakeText(equipped.transform(), "Label", "EQUIPPED", 22, {0.5f, 0.5f}, {0, 0}, {200, 60});
    sel.EquipedLabel = &equipped;
    // Buy, equip and the "EQUIPPED" label occupy the same spot, so no more than one of them should
    // be active at a time. All three start hidden.
    buy.SetActive(false);
    equip.SetActive(false);
    equipped.SetActive(false);
    auto& done = MakeButton(it, "GunsDone", "DONE", {1, 0}, {-20, 20}, {200, 60});
    done.Get<sv::Image>()->color = kAccent;
    done.Get<sv::Button>()->onClick.AddPersistentCall(sel, "DoneBtn");
    auto& cancel = MakeButton(it, "GunsCancel", "CANCEL", {0, 0}, {20, 20}, {200, 60});
    cancel.Get<sv::Button>()->onClick.AddPersistentCall(sel, "BtnClick", std::string("Cancel"));

    // The purchase question and the not-enough message, over the panel.
    auto& confirm = Message(p, "GunsConfirmPanel", "BUY THIS WEAPON?", "THE COINS ARE TAKEN AT ONCE.");
    sv::Transform& cb = *confirm.transform().GetChild(0);
    auto& yes = MakeButton(cb, "GunsYes", "BUY", {0.5f, 0}, {110, 24}, {180, 56});
    yes.Get<sv::Image>()->color = kGood;
    // This listener only closes the question. The purchase is not attached here: the button is
    // handed over as YesBtn for GunSelection to use.
    Closes(yes, confirm, sel);
    auto& no = MakeButton(cb, "GunsNo", "NO", {0.5f, 0}, {-110, 24}, {180, 56});
    Closes(no, confirm, sel);
    sel.confirmationPanel = &confirm;
    sel.YesBtn = yes.Get<sv::Button>();
    auto& poor = Message(p, "GunsNotEnough", "NOT ENOUGH COINS", "WIN MORE MATCHES TO EARN COINS.");
    auto& close = MakeButton(*poor.transform().GetChild(0), "GunsNotEnoughClose", "CLOSE", {0.5f, 0}, {0, 24},
                             {180, 56});
    Closes(close, poor, sel);
    sel.NotEnoughPanel = &poor;

    // The number keys follow the slots after each Done.
    if (inventory) {
        sv::Ref<PlayerInventory> inv(inventory);
        // The callback runs long after this function has returned, so it keeps its own copy of the
        // set and reaches the inventory through a Ref that is checked on each call.
        WeaponSet set = weapons;
        sel.onLoadoutApplied = [inv, set] {
            if (auto* i = inv.get()) FillInventoryFromLoadout(*i, set, sv::Preferences());
        };
    }
}

sv::Prefab WeaponPickupPrefab(const GameData& data, int gunNum) {
    // The record is copied into the template, which can then be spawned without relying on the
    // game data still being there.
    const WeaponRecord rec = data.weapons.Number(gunNum);
    return sv::Prefab{rec.object + "_Rotating", {}, sv::math::kIdentity, {1, 1, 1}, [rec](SceneObject& o) {
                          // As a trigger the box reports whoever enters it instead of blocking the
                          // way.
                          o.AddComponent<sv::BoxCollider>(sv::Vector3(1.2f, 1.2f, 1.2f)).SetTrigger(true);
                          BuildWeaponModel(o.transform(), rec, 0).transform().SetLocalPosition({0, 0.6f, 0});
                          auto& r = o.AddComponent<RotateObject>();
                          r.gunNum = rec.number;
                      }};
}

}  // namespace content::battle
