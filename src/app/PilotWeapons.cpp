#include "app/PilotWeapons.hpp"

#include "app/PilotHands.hpp"
#include "platform/core/Engine.hpp"
#include "platform/input/InputSystem.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiSystem.hpp"

namespace app {
namespace {

constexpr const char* kMainHolder = "GunHolder";
constexpr const char* kSecondHolder = "GunHolder2";

// The weapon a HUD holder shows: the name under its visible picture ("" when none is shown).
std::string HolderShows(sv::Engine& engine, const char* holder) {
    for (sv::Control* c : engine.System<sv::UiSystem>().ScreenControls(holder)) {
        sv::Transform& h = c->object().transform();
        sv::Transform* pictures = h.childCount() > 0 ? h.GetChild(0) : nullptr;
        for (int i = 0; pictures && i < pictures->childCount(); ++i) {
            sv::Transform& pic = *pictures->GetChild(i);
            if (!pic.object().activeSelf()) continue;
            const sv::Transform* name = pic.Find("Name");
            const sv::Text* t = name ? name->object().Get<sv::Text>() : nullptr;
            return t ? t->plainText() : std::string();
        }
    }
    return {};
}

// A number as the panel writes it ("9,600"), digits only; -1 when there are none.
long DigitsOf(const std::string& text) {
    long v = -1;
    for (char c : text)
        if (c >= '0' && c <= '9') v = (v < 0 ? 0 : v * 10) + (c - '0');
    return v;
}

std::string TextUnder(const sv::Transform* t) {
    const sv::Text* text = t ? t->object().Get<sv::Text>() : nullptr;
    return text ? text->plainText() : std::string();
}

// Whether the coins the panel shows cover the price on the weapon's button.
bool Affordable(sv::Engine& engine, const std::string& button) {
    long price = -1, coins = -1;
    for (sv::Control* c : engine.System<sv::UiSystem>().ScreenControls(button))
        price = DigitsOf(TextUnder(c->object().transform().Find("Price")));
    if (const sv::SceneObject* cash = engine.world.Find("CashText"); cash && cash->activeInHierarchy())
        coins = DigitsOf(TextUnder(&cash->transform()));
    return price >= 0 && coins >= price;
}

}  // namespace

PilotWeapons::Kind PilotWeapons::KindOf(std::string_view name) {
    // Only the SRS-A1 counts toward the sniper's star, not any scoped rifle.
    if (name.find("Launcher") != std::string_view::npos) return Kind::Launcher;
    if (name.find("SRS-A1") != std::string_view::npos) return Kind::Sniper;
    return Kind::Other;
}

bool PilotWeapons::Wanted(const PilotHands& hands, const WeaponSituation& s, Kind k) const {
    if (k == Kind::Launcher) return !launcherSpent_ && s.rocketsFired < hands.wantRockets();
    if (k == Kind::Sniper) return !sniperSpent_ && s.sniperKills < hands.wantSniperKills();
    return false;
}

bool PilotWeapons::Change(sv::Engine& engine, PilotHands& hands, const std::string& holder) {
    if (!hands.fingerFree()) return false;
    // The holder on the HUD, as a phone player taps it; with none shown, the slot's key.
    if (!hands.TapIfFree(engine, holder))
        engine.System<sv::InputSystem>().scripted().TapKey(holder == kMainHolder ? sv::KeyCode::Alpha2
                                                                                 : sv::KeyCode::Alpha3);
    sinceChange_ = 0;
    ++changes_;
    return true;
}

void PilotWeapons::Next(Panel step) {
    panel_ = step;
    panelFrames_ = 0;
}

bool PilotWeapons::OnPanel(sv::Engine& engine, PilotHands& hands) {
    if (panel_ == Panel::None) return false;
    // A step that cannot be done (something covers it, it never shows): leave it all as it was.
    if (panel_ != Panel::Leave && ++panelFrames_ > 150) {
        swapFailed_ = true;
        Next(Panel::Leave);
    }
    if (!hands.fingerFree()) return true;
    auto tap = [&](const std::string& control, Panel then) {
        if (hands.TapIfFree(engine, control)) Next(then);
    };
    switch (panel_) {
        case Panel::None:
            break;
        case Panel::Open:
            tap("SelectGun", Panel::Pick);
            break;
        case Panel::Pick:
            // The weapons fill two pages: the other page when it is not on this one.
            if (!PilotHands::CanTap(engine, pick_)) {
                if (!hands.TapIfFree(engine, "GunsNext")) hands.TapIfFree(engine, "GunsPrevious");
                break;
            }
            tap(pick_, Panel::Look);
            break;
        case Panel::Look:
            // The panel shows what the weapon needs: equipping, or buying first.
            if (PilotHands::CanTap(engine, "GunsEquip")) {
                Next(Panel::Equip);
            } else if (PilotHands::CanTap(engine, "GunsBuy")) {
                if (Affordable(engine, pick_)) {
                    Next(Panel::Buy);
                } else if (pick_ != backup_) {
                    pick_ = backup_;
                    Next(Panel::Pick);
                } else {
                    swapFailed_ = true;
                    Next(Panel::Leave);
                }
            }
            break;
        case Panel::Buy:
            tap("GunsBuy", Panel::Confirm);
            break;
        case Panel::Confirm:
            tap("GunsYes", Panel::Look);
            break;
        case Panel::Equip:
            tap("GunsEquip", Panel::Done);
            break;
        case Panel::Done:
            if (hands.TapIfFree(engine, "GunsDone")) {
                // The panel hands over the weapon of the slot it changed; the M4 fights on.
                homeAfterSwap_ = pick_ == "Guns_MP5";
                Next(Panel::None);
                ++swaps_;
                sinceChange_ = 0;
            }
            break;
        case Panel::Leave:
            // Whatever message is up first, then the panel's own way out.
            for (const char* control : {"GunsNotEnoughClose", "GunsNo", "GunsCancel"})
                if (hands.TapIfFree(engine, control)) {
                    if (std::string_view(control) == "GunsCancel") Next(Panel::None);
                    return true;
                }
            Next(Panel::None);  // nothing of the panel is up any more
            break;
    }
    return true;
}

bool PilotWeapons::Act(sv::Engine& engine, PilotHands& hands, const WeaponSituation& s, float dt) {
    sinceChange_ += dt;
    if (!hands.playsChallenges()) return false;
    const Kind inHand = KindOf(s.inHand);
    const bool dry = s.rounds <= 0 && s.reserve <= 0;
    if (dry && inHand == Kind::Launcher) launcherSpent_ = true;
    if (dry && inHand == Kind::Sniper) sniperSpent_ = true;
    if (sinceChange_ < r_.settle) return false;
    if (homeAfterSwap_) {
        homeAfterSwap_ = false;
        return Change(engine, hands, kMainHolder);
    }
    // The star weapon is the second slot's; or, once that slot holds a back-up gun, a star
    // weapon carried as the main gun. The other holder is the one to go back to.
    const std::string mainShows = HolderShows(engine, kMainHolder);
    const Kind first = KindOf(mainShows), second = KindOf(HolderShows(engine, kSecondHolder));
    const char *star = nullptr, *home = nullptr;
    Kind kind = Kind::Other;
    if (second != Kind::Other && second != first)
        star = kSecondHolder, home = kMainHolder, kind = second;
    else if (first != Kind::Other && second == Kind::Other)
        star = kMainHolder, home = kSecondHolder, kind = first;
    if (!star) return false;
    const bool launcher = kind == Kind::Launcher;
    if (inHand == kind) {
        // The slow scope is no weapon to hold while hurt or against a crowd.
        const bool close = s.nearest < (launcher ? r_.launcherClose : r_.sniperClose) ||
                           (!launcher && (s.hurt || s.inSight > r_.sniperCrowd + 1));
        const bool done = dry || !Wanted(hands, s, kind);
        // Done with it for good: a back-up gun takes its slot, as a player re-arms on the panel.
        if (done && star == kSecondHolder && !swapFailed_ && hands.fingerFree()) {
            backup_ = mainShows.find("M4A1") != std::string::npos ? "Guns_MP5" : "Guns_M4A1";
            // After the launcher, the sniper when the level wants its kills too.
            const bool sniperNext = kind == Kind::Launcher && first != Kind::Sniper && !sniperSpent_ &&
                                    s.sniperKills < hands.wantSniperKills();
            pick_ = sniperNext ? "Guns_SRS-A1_snniper" : backup_;
            Next(Panel::Open);
            return OnPanel(engine, hands);
        }
        if (close || done) return Change(engine, hands, home);
        return false;
    }
    if (!s.target || s.hurt || !Wanted(hands, s, kind)) return false;
    // The line to the target is clear (it is in sight), so a target past launcherNear leaves
    // the blast room; nobody else may stand nearer either.
    const bool suits = launcher ? s.targetDistance >= r_.launcherNear && s.targetDistance <= r_.launcherFar &&
                                      s.nearest >= r_.launcherNear
                                : s.targetDistance >= r_.sniperNear && s.nearest >= r_.sniperNear &&
                                      s.inSight <= r_.sniperCrowd;
    return suits && Change(engine, hands, star);
}

}  // namespace app
