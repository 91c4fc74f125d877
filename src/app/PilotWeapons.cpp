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

bool PilotWeapons::OnPanel(sv::Engine& engine, PilotHands& hands) {
    if (swapStep_ == 0) return false;
    static const char* const kSteps[] = {"SelectGun", "", "GunsEquip", "GunsDone"};
    const std::string control = swapStep_ == 2 ? swapButton_ : kSteps[swapStep_ - 1];
    if (hands.TapIfFree(engine, control)) {
        swapFrames_ = 0;
        if (++swapStep_ > 4) {
            swapStep_ = 0;
            ++swaps_;
            sinceChange_ = 0;
        }
        return true;
    }
    // Something covers it or it never shows: leave the panel as it was and play on.
    if (++swapFrames_ > 120) {
        if (swapStep_ > 1) hands.TapIfFree(engine, "GunsCancel");
        swapStep_ = 0;
        swapFailed_ = true;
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
        const bool close = s.nearest < (launcher ? r_.launcherClose : r_.sniperClose);
        const bool done = dry || !Wanted(hands, s, kind);
        // Done with it for good: a back-up gun takes its slot, as a player re-arms on the panel.
        if (done && star == kSecondHolder && !swapFailed_ && hands.fingerFree()) {
            swapButton_ = mainShows.find("M4A1") != std::string::npos ? "Guns_MP5" : "Guns_M4A1";
            swapStep_ = 1;
            swapFrames_ = 0;
            return OnPanel(engine, hands);
        }
        if (close || done) return Change(engine, hands, home);
        return false;
    }
    if (!s.target || !Wanted(hands, s, kind)) return false;
    // The line to the target is clear (it is in sight), so a target past launcherNear leaves
    // the blast room; nobody else may stand nearer either.
    const bool suits = launcher ? s.targetDistance >= r_.launcherNear && s.targetDistance <= r_.launcherFar &&
                                      s.nearest >= r_.launcherNear
                                : s.targetDistance >= r_.sniperNear && s.nearest >= r_.sniperNear;
    return suits && Change(engine, hands, star);
}

}  // namespace app
