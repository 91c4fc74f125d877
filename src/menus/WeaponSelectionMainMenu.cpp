/*
 * Handles the store's weapon list: buying a weapon, equipping owned ones in three loadout slots
 * and scrolling the list to the weapon on show. The slots are held in selectedGunsNum and
 * selectedGunsNames, stored in the preferences and mirrored by the marks on the list buttons, so a
 * change has to reach all of them. LoadSlots restores them at start and SelectGuns changes them.
 * Buying and equipping act on activeWeaponNum, which GetActiveWeapon sets and which HideDetails
 * and ScrollToShownWeapon bring back to MainMenuManager's preWeaponNum.
 */
#include "menus/WeaponSelectionMainMenu.hpp"

#include <algorithm>

#include "menus/MainMenuManager.hpp"
#include "menus/PrefKeys.hpp"
#include "menus/PrefRead.hpp"
#include "menus/Purchase.hpp"
#include "menus/StoreWidgets.hpp"
#include "menus/WeaponStatsUI.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/core/Engine.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/RefSteps.hpp"
#include "platform/ui/ScrollView.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiRect.hpp"

namespace {
namespace key = menus::prefkey;

using sv::Show;
using sv::Shown;
// The label is taken to be the button's first child; a button without a text there is left alone.
void ButtonText(const sv::Ref<sv::SceneObject>& button, std::string s) {
    sv::SceneObject* b = button.get();
    sv::Transform* label = b && b->transform().childCount() > 0 ? b->transform().GetChild(0) : nullptr;
    if (auto* t = label ? label->object().Get<sv::Text>() : nullptr) t->SetText(std::move(s));
}
}  // namespace

void WeaponSelectionMainMenu::OnCreate() {
    if (!instance) instance = this;
    Expose("BuyWeaponWithGameCurrency", &WeaponSelectionMainMenu::BuyWeaponWithGameCurrency);
    Expose("SelectGuns", &WeaponSelectionMainMenu::SelectGuns);
    Expose("HideDetails", &WeaponSelectionMainMenu::HideDetails);
    Expose("OnValueChange", &WeaponSelectionMainMenu::OnValueChange);
    Expose("ScrollToShownWeapon", &WeaponSelectionMainMenu::ScrollToShownWeapon);
}

void WeaponSelectionMainMenu::OnDestroyed() {
    // A second copy never became the instance, so its end must not clear the reference to the
    // first.
    if (instance.get() == this) instance = nullptr;
}

void WeaponSelectionMainMenu::OnStart() {
    LoadSlots();
    if (auto* m = MainMenuManager::instance.get()) m->ApplySelectedSkin();
}

void WeaponSelectionMainMenu::OnEnabled() {
    Schedule("ScrollToShownWeapon", 0.01f);
    Show(Tutorial, sv::Preferences().GetInt(key::WeaponTutorial) != 1);
}

// No separate list of buttons is used: each mark sits directly under its button, so the mark's
// parent is the button. Moving a mark deeper in the hierarchy would break this.
sv::SceneObject* WeaponSelectionMainMenu::ListButton(int n) const {
    if (n < 0 || static_cast<size_t>(n) >= gunsSelecionMarks.size()) return nullptr;
    sv::SceneObject* mark = gunsSelecionMarks[static_cast<size_t>(n)].get();
    sv::Transform* parent = mark ? mark->transform().parent() : nullptr;
    return parent ? &parent->object() : nullptr;
}

// Ignores numbers outside the list, so slot values can be passed without a check.
void WeaponSelectionMainMenu::Mark(int weapon, bool on) {
    if (weapon >= 0 && static_cast<size_t>(weapon) < gunsSelecionMarks.size())
        Show(gunsSelecionMarks[static_cast<size_t>(weapon)], on);
}

bool WeaponSelectionMainMenu::Marked(int weapon) const {
    return weapon >= 0 && static_cast<size_t>(weapon) < gunsSelecionMarks.size() &&
           Shown(gunsSelecionMarks[static_cast<size_t>(weapon)]);
}

void WeaponSelectionMainMenu::LoadSlots() {
    sv::Prefs& prefs = sv::Preferences();
    const int weapons = static_cast<int>(gunsSelecionMarks.size());
    for (int s = 0; s < 3; ++s) {
        const std::string k = key::SelectedWeapon(s);
        // A slot never saved keeps the number and name it already has.
        if (!prefs.Has(k)) continue;
        // Weapons 0 to 2 belong to slot 0 and the rest to slots 1 and 2. Slot 1 holding 2 gives
        // false != true and falls back, as does slot 0 holding 5, while slot 2 holding 7 is kept
        // if the list is that long.
        int n = prefs.GetInt(k);
        // A slot naming a weapon the store does not have (a damaged or older save) falls back
        // to the weapon every player owns for that slot.
        if (n < 0 || n >= weapons || (s == 0) != (n <= 2)) {
            const int fallback = s == 0   ? menus::prefdefault::SelectedWeapon0
                                 : s == 1 ? menus::prefdefault::SelectedWeapon1
                                          : menus::prefdefault::SelectedWeapon2;
            n = fallback;
            // The correction is saved as well, so other readers of the preference get the repaired
            // number.
            prefs.SetInt(k, n);
        }
        selectedGunsNum[static_cast<size_t>(s)] = n;
        // The name matters beyond display: SelectGuns and WriteSlots take an empty name to mean an
        // unfilled slot.
        const sv::SceneObject* b = ListButton(n);
        selectedGunsNames[static_cast<size_t>(s)] = b ? b->name() : std::string();
    }
    if (prefs.Has(key::SelectedWeapon2))
        if (auto* m = MainMenuManager::instance.get()) m->onWepaonClick(selectedGunsNum[2]);
    if (std::find(selectedGunsNum.begin(), selectedGunsNum.end(), 0) != selectedGunsNum.end()) {
        // Weapon 0 is in a slot: with the store opening on it, it reads as equipped.
        if (auto* m = MainMenuManager::instance.get(); m && m->preWeaponNum == 0) {
            Show(EquipBtn, false);
            Show(EquipedLabel, true);
        }
    }
    for (auto& mark : gunsSelecionMarks) Show(mark, false);
    Mark(selectedGunsNum[0], true);
    // A 0 in slot 1 or 2 means no weapon, since weapon 0 can only be saved for slot 0. Without the
    // test, a player with weapon 1 in slot 0 and nothing in slot 1 would see weapon 0 marked too.
    if (selectedGunsNum[1] != 0) Mark(selectedGunsNum[1], true);
    if (selectedGunsNum[2] != 0) Mark(selectedGunsNum[2], true);
}

void WeaponSelectionMainMenu::GetActiveWeapon(const std::string& name, int num) {
    activeWeaponName = name;
    activeWeaponNum = num;
}

void WeaponSelectionMainMenu::BuyWeaponWithGameCurrency() {
    auto* m = MainMenuManager::instance.get();
    if (!m) return;
    m->PlaySound(m->maiMenuClick);
    const int n = activeWeaponNum;
    // A weapon without a price or already owned ends here, before the player is asked anything.
    if (n < 0 || static_cast<size_t>(n) >= weaponPrices.size() || menus::WeaponOwned(sv::Preferences(), n))
        return;
    // The answer comes later, when the store may be gone, so the callback holds a Ref and checks
    // it instead of using a bare this.
    sv::Ref<WeaponSelectionMainMenu> self(this);
    menus::AskToBuy(weaponPrices[static_cast<size_t>(n)], m->NotEnoughCoinsPanel, m->ConfirmationPanel,
                    m->YesBuyProduct, [self, n] {
                        if (auto* s = self.get()) {
                            // The weapon asked about, whatever was tapped while the question stood.
                            s->activeWeaponNum = n;
                            s->BuyWeaponWithGameCoins();
                        }
                    });
}

void WeaponSelectionMainMenu::BuyWeaponWithGameCoins() {
    auto* m = MainMenuManager::instance.get();
    const int n = activeWeaponNum;
    if (!m || n < 0 || static_cast<size_t>(n) >= weaponPrices.size()) return;
    const int price = weaponPrices[static_cast<size_t>(n)];
    const bool paid = menus::Pay(price, [n](sv::Prefs& p) {
        // Ownership is looked up again at the moment of payment, so a second yes for the same
        // weapon grants nothing.
        if (menus::WeaponOwned(sv::Preferences(), n)) return false;
        p.SetString(key::Weapon(n), menus::prefdefault::Unlocked);
        return true;
    });
    if (!paid) {
        // Payment can also fail because the weapon is already owned, so the panel depends on the
        // cash: at a price of 500, a player with 300 sees it and one with 800 does not.
        if (sv::Preferences().GetInt(key::Cash) < price) Show(m->NotEnoughCoinsPanel, true);
        return;
    }
    m->PlaySound(m->buyWeaponClip);
    // These buttons belong to the weapon on show, so they change only if that is still the one
    // bought.
    if (m->preWeaponNum == n) {
        Show(BuyWithGameCashBtn, false);
        Show(EquipBtn, true);
    }
    m->RefreshMenuTexts();
    if (static_cast<size_t>(n) < m->Weapons.size())
        if (sv::SceneObject* model = m->Weapons[static_cast<size_t>(n)].get())
            if (sv::Transform* frost = model->transform().Find("Frost")) frost->object().SetActive(true);
    m->checkSkinStatus();
}

// Skips slots without a name. Saving their number would make LoadSlots take it for a choice the
// player made.
void WeaponSelectionMainMenu::WriteSlots() const {
    sv::Prefs& prefs = sv::Preferences();
    for (int s = 0; s < 3; ++s)
        if (!selectedGunsNames[static_cast<size_t>(s)].empty())
            prefs.SetInt(key::SelectedWeapon(s), selectedGunsNum[static_cast<size_t>(s)]);
}

void WeaponSelectionMainMenu::SelectGuns() {
    auto* m = MainMenuManager::instance.get();
    const int n = activeWeaponNum;
    // Only an owned weapon goes into a slot (the button shows only then; a stale tap is ignored).
    if (!menus::WeaponOwned(sv::Preferences(), n)) return;
    if (m) m->PlaySound(m->weaponEquipClip);
    Show(EquipBtn, false);
    Show(EquipedLabel, true);
    const sv::SceneObject* button = ListButton(n);
    const std::string name = button ? button->name() : activeWeaponName;
    auto put = [&](int slot) {
        // The old mark goes before the number is overwritten, as that number is the only record of
        // which mark to clear. Marking n comes last, so equipping the weapon the slot already
        // holds leaves it marked.
        Mark(selectedGunsNum[static_cast<size_t>(slot)], false);
        selectedGunsNum[static_cast<size_t>(slot)] = n;
        selectedGunsNames[static_cast<size_t>(slot)] = name;
        Mark(n, true);
        sv::Preferences().SetInt(key::SelectedWeapon(slot), n);
    };
    // With either change flag set, the weapon goes straight into the slot being changed (1 or 2).
    // The name test and the shifting below are skipped, and put saves that one slot itself.
    if (ChangePrimaryWeapon) {
        put(1);
        return;
    }
    if (ChangeSecondaryWeapon) {
        put(2);
        return;
    }
    // The weapon already sits in a slot, so there is nothing to move or save.
    if (Marked(n)) return;
    // "P_" anywhere in the weapon's name sends it to slot 0; other names share slots 1 and 2.
    if (activeWeaponName.find("P_") != std::string::npos) {
        Mark(selectedGunsNum[0], false);
        selectedGunsNum[0] = n;
        selectedGunsNames[0] = name;
        Mark(n, true);
    } else {
        // Slots 1 and 2 work as a queue once two weapons have been added: the older one leaves.
        // With 4 and 7 equipped, choosing 9 gives 7 and 9; weapon 4 loses its mark and 7 keeps its
        // own.
        if (selectedGunsCount > 1) {
            if (!selectedGunsNames[2].empty()) {
                Mark(selectedGunsNum[1], false);
                selectedGunsNum[1] = selectedGunsNum[2];
                selectedGunsNames[1] = selectedGunsNames[2];
            }
            selectedGunsNum[2] = n;
            selectedGunsNames[2] = name;
        } else {
            ++selectedGunsCount;
            const size_t slot = selectedGunsNames[1].empty() ? 1 : 2;
            selectedGunsNum[slot] = n;
            selectedGunsNames[slot] = name;
        }
        Mark(n, true);
    }
    // Shifting can change two slots at once, so all the named ones are written.
    WriteSlots();
}

void WeaponSelectionMainMenu::HideDetails() {
    auto* m = MainMenuManager::instance.get();
    if (m) activeWeaponNum = m->preWeaponNum;
    // Read before the panel is switched, because it decides everything below. The button then
    // names the next action: after hiding it says "SHOW DETAILS".
    const bool hide = Shown(DetailsPanel);
    isDetailHide = hide;
    Show(DetailsPanel, !hide);
    Show(DetailsName, !hide);
    ButtonText(DetailsBtn, hide ? "SHOW DETAILS" : "HIDE DETAILS");
    if (!m) return;
    // The flag goes to every model, so one brought up later follows the same choice; only the
    // model on show is also told to work from its current position.
    for (auto& w : m->Weapons)
        if (auto* r = w ? w->Get<Rotator>() : nullptr) r->detailsHide = hide;
    // A negative number turns into a huge size_t and fails the bounds test below, so it needs no
    // test of its own.
    const size_t shown = static_cast<size_t>(m->preWeaponNum);
    if (shown < m->Weapons.size() && m->Weapons[shown])
        if (auto* r = m->Weapons[shown]->Get<Rotator>()) r->SetFromCurrentPosRot();
}

void WeaponSelectionMainMenu::OnValueChange() {
    auto* s = scroller.get();
    if (!s) return;
    const float x = s->horizontalNormalizedPosition();
    // Near the ends only the arrow pointing back into the list stays: 0.02 shows the right one,
    // 0.97 the left one and 0.5 both.
    if (x >= 0.95f) {
        Show(rightArrowGuide, false);
        Show(leftArrowGudie, true);
    } else {
        Show(rightArrowGuide, true);
        Show(leftArrowGudie, x > 0.05f);
    }
}

void WeaponSelectionMainMenu::SetSkinPanelWeaponSpecifications() {
    auto* m = MainMenuManager::instance.get();
    if (!m) return;
    const size_t n = static_cast<size_t>(m->preWeaponNum);
    const WeaponStatsUI* s =
        n < m->Weapons.size() && m->Weapons[n] ? m->Weapons[n]->Get<WeaponStatsUI>() : nullptr;
    if (!s) return;
    if (auto* t = weaponNameText.get()) t->SetText(s->weaponName);
    if (auto* t = weaponTypeText.get()) t->SetText(s->weaponType);
    for (size_t i = 0; i < weaponTypeIcons.size(); ++i)
        Show(weaponTypeIcons[i], static_cast<int>(i) == s->weaponTypeIconNum);
    auto image = [](const sv::Ref<sv::SceneObject>& o) { return o ? o->Get<sv::Image>() : nullptr; };
    // Filled by position, so the order must follow the fields of StatBars: damage, fire rate, clip
    // size, refill, then green and orange.
    menus::StatBars bars{image(DamageBar),    image(FireRateBar), image(ClipeSizeBar),
                         image(RefilTimeBar), m->greenColor,      m->orangeColor};
    const sv::Vector4 t = menus::StatBars::Targets(*s);
    bars.SetAtOnce(t);
    bars.Colour(t);
}

void WeaponSelectionMainMenu::ScrollToShownWeapon() {
    auto* m = MainMenuManager::instance.get();
    // The call is delayed by OnEnabled, so the store may have been hidden again by the time it
    // runs.
    if (!m || !Shown(sv::Ref<sv::SceneObject>(&object()))) return;
    activeWeaponNum = m->preWeaponNum;
    // The name has to follow the number, because SelectGuns picks the slot from it. A button
    // without a listener leaves the previous name.
    if (const sv::SceneObject* b = ListButton(activeWeaponNum))
        if (const auto* l = b->Get<BtnListener>()) activeWeaponName = l->gunName;
    const sv::SceneObject* mark =
        activeWeaponNum >= 0 && static_cast<size_t>(activeWeaponNum) < gunsSelecionMarks.size()
            ? gunsSelecionMarks[static_cast<size_t>(activeWeaponNum)].get()
            : nullptr;
    sv::SceneObject* button = ListButton(activeWeaponNum);
    if (!mark || !button) return;
    // Two scrolls running together would pull the content toward different goals, so the earlier
    // one is stopped first.
    if (scroll_.valid()) StopRoutine(scroll_);
    scroll_ = StartRoutine(ScrollTo(button->Get<sv::UiRect>()));
}

sv::Routine WeaponSelectionMainMenu::ScrollTo(sv::Ref<sv::UiRect> target) {
    sv::ScrollView* view = scroller.get();
    sv::UiRect* content = view ? view->content.get() : nullptr;
    sv::UiRect* aim = target.get();
    if (!view || !content || !aim) co_return;
    // Where the content must stand for the button to sit at the view's centre.
    const sv::Vector3 aimAt = view->transform().InverseTransformPoint(aim->transform().position());
    // Content at x -100 with the button 250 right of the view's origin gives a goal of -350. An
    // axis the view does not scroll contributes 0 and stays where it is.
    const sv::Vector2 goal = content->anchoredPosition() -
                             sv::Vector2(view->horizontal ? aimAt.x : 0, view->vertical ? aimAt.y : 0);
    for (;;) {
        // Looked up again on each pass, since the view or its content may be destroyed while the
        // routine waits for the next frame.
        view = scroller.get();
        content = view ? view->content.get() : nullptr;
        if (!view || !content) co_return;
        const sv::Vector2 now = content->anchoredPosition();
        const sv::Vector2 step = goal - now;
        const float length = glm::length(step);
        // Moves at most 100 units a frame, whatever the frame rate: a distance of 250 takes steps
        // of 100, 100 and 50. The short case also avoids dividing by a length of zero.
        content->SetAnchoredPosition(length <= 100 ? goal : now + step / length * 100.0f);
        const float x = view->horizontalNormalizedPosition();
        // The distance is squared, so the limit is about 0.00001 units. A button near either end
        // of the list can't be centred because its goal lies past the edge; reaching 0 or 1
        // therefore also ends the scroll, and the clamp brings back any overshoot.
        if (glm::dot(goal - content->anchoredPosition(), goal - content->anchoredPosition()) < 1e-10f ||
            x >= 1 || x <= 0) {
            view->SetHorizontalNormalizedPosition(std::clamp(x, 0.0f, 1.0f));
            co_return;
        }
        co_await sv::NextFrame();
    }
}
