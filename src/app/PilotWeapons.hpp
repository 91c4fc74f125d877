#pragma once
// How the pilot plays for the launcher's and the sniper's stars, as a player who brought them
// does: the main gun stays in hand, and the star's weapon comes out only while the level still
// wants that star and the fight suits it - the launcher at a target with room for the blast,
// the sniper at one far off - and goes away again when the star is met, when it is dry or
// when an enemy comes close. Once a star weapon in the second slot has done its part it is
// swapped, on the match's weapon panel, for the next one the level wants (the sniper after the
// launcher, bought with the match's coins when they cover it) or a back-up gun (the MP5 beside
// the M4, the M4 beside a sniper carried as the main gun), so a long level is not fought out
// with the pistol when the main gun runs dry. It tells the weapons apart by the names the HUD's holders show
// and changes them by tapping a holder (or, with no holder to tap, the slot's key) and the
// panel's buttons, so a change goes through the same input a person's would. A change takes a
// moment, so after one it keeps what it took out a while before it decides again.
#include <limits>
#include <string>
#include <string_view>

namespace sv {
class Engine;
}

namespace app {

class PilotHands;

// What the pilot sees this frame that matters for the choice.
struct WeaponSituation {
    bool target = false;                                     // an enemy on the crosshair's way
    float targetDistance = 0;                                // metres to it
    float nearest = std::numeric_limits<float>::infinity();  // metres to the nearest enemy in sight
    int inSight = 0;                                         // enemies in clear sight
    bool hurt = false;                                       // low enough to back off to cover
    std::string_view inHand;                                 // the weapon in hand's object name
    int rounds = 0, reserve = 0;                             // its magazine and reserve
    int rocketsFired = 0;                                    // launcher rounds it has fired
    int sniperKills = 0;                                     // kills while the SRS-A1 was in hand
};

class PilotWeapons {
  public:
    enum class Kind { Other, Launcher, Sniper };

    // Ranges in metres. Taking a weapon out asks for more room than keeping it, so a fight at
    // the edge does not flip the choice every frame.
    struct Ranges {
        float launcherNear = 12, launcherFar = 45;  // a target worth a rocket
        float launcherClose = 8;                    // an enemy this near: the rifle again
        float sniperNear = 25;                      // a target far enough for the scope
        float sniperClose = 8;                      // an enemy this near: the rifle again
        int sniperCrowd = 2;                        // enemies in sight the scope can take on
        float settle = 1.2f;                        // seconds after a change before the next
    };

    PilotWeapons() = default;
    explicit PilotWeapons(Ranges r) : r_(r) {}

    // Decides this frame's weapon; true when it tapped a holder (no shot this frame).
    bool Act(sv::Engine& engine, PilotHands& hands, const WeaponSituation& s, float dt);
    // The weapon panel's turn, first in the frame: true while a swap on it is under way (the
    // game stands still meanwhile, so the pilot does nothing else).
    bool OnPanel(sv::Engine& engine, PilotHands& hands);

    // Which of the two star weapons an object or HUD name is.
    static Kind KindOf(std::string_view name);
    int changes() const { return changes_; }
    int swaps() const { return swaps_; }

  private:
    bool Wanted(const PilotHands& hands, const WeaponSituation& s, Kind k) const;
    bool Change(sv::Engine& engine, PilotHands& hands, const std::string& holder);

    // The swap on the panel: open it, tap the weapon's button, look whether it is owned (buy
    // it when the coins shown cover the price shown, or take the back-up gun instead), equip,
    // done; or leave the panel as it was.
    enum class Panel { None, Open, Pick, Look, Buy, Confirm, Equip, Done, Leave };
    void Next(Panel step);
    Panel panel_ = Panel::None;
    std::string pick_;     // the weapon's button on the panel
    std::string backup_;   // the back-up gun's, when the pick cannot be had
    int panelFrames_ = 0;  // frames on the current step (one that cannot be done gives up)
    int swaps_ = 0;
    bool swapFailed_ = false;     // the panel would not do it: the holders alone from then on
    bool homeAfterSwap_ = false;  // the back-up gun came in hand: back to the main gun

    Ranges r_;
    float sinceChange_ = std::numeric_limits<float>::infinity();
    bool launcherSpent_ = false, sniperSpent_ = false;  // emptied: not taken out again
    int changes_ = 0;
};

}  // namespace app
