#pragma once
// What the match pilot does with the interface, as a player does with a finger: it closes the
// first match's guide, pauses once early on to read the objectives (and checks that the clock
// stands still meanwhile), collects a supply crate's reward, uses a medkit when hurt (or when
// the level asks for medkits) and throws grenades at groups (or when the level asks for
// grenades), always by tapping the buttons on the screen, and changes weapons by tapping the
// weapon holders (PilotWeapons decides when). It reads what the screen shows: the buttons'
// counts, the clock, the pause panel's objective lines.
#include <string>

#include "platform/core/Random.hpp"

namespace sv {
class Engine;
}

namespace app {

// How the pilot uses its items: a skill level's tactics. A steady player heals before the next
// hit could finish it and throws as soon as a group stands together; a beginner waits too long,
// needs a bigger crowd and plays for the win rather than the item stars.
struct ItemTactics {
    float healBelow = 40.0f;                   // health under which it reaches for a medkit
    int groupSize = 2;                         // enemies in clear sight worth a grenade
    float itemDelay = 0;                       // seconds the need must last before it acts on it
    bool playsChallenges = true;               // uses items toward the level's grenade and medkit stars
    float throwNear = 7.0f, throwFar = 24.0f;  // metres to the target a throw is sensible at
};

class PilotHands {
  public:
    explicit PilotHands(uint64_t seed, ItemTactics tactics = {})
        : rng_(seed ^ 0x51ED2701F3A5ull), tactics_(tactics) {}

    // The interface's turn this frame; true when it took the frame (a panel is up, a button was
    // tapped), so the pilot does not also move and shoot.
    bool Act(sv::Engine& engine);
    // Asked by the pilot with an enemy on the crosshair: throws a grenade when it is worth it.
    bool MaybeThrow(sv::Engine& engine, int enemiesInSight, float targetDistance);

    int grenadesThrown() const { return grenades_; }
    int medkitsUsed() const { return medkits_; }
    bool crateCollected() const { return crate_; }
    // Paused once and saw the clock stand still; false until then (or if it moved).
    bool pauseChecked() const { return pauseChecked_; }
    int wantGrenades() const { return wantGrenades_; }
    int wantMedkits() const { return wantMedkits_; }
    // The launcher's and the sniper's stars as the objectives read: rockets to launch, kills to
    // make with the SRS-A1 (0 when the level does not ask).
    int wantRockets() const { return wantRockets_; }
    int wantSniperKills() const { return wantSniperKills_; }
    bool playsChallenges() const { return tactics_.playsChallenges; }
    // Taps the named control (a weapon holder) when it is shown and free to press; false when
    // the finger is still busy or the control cannot be pressed.
    bool TapIfFree(sv::Engine& engine, const std::string& name) { return fingerFree() && Tap(engine, name); }
    bool fingerFree() const { return cooldown_ <= 0; }
    // Whether the named control is shown, pressable and not covered.
    static bool CanTap(sv::Engine& engine, const std::string& name);

  private:
    bool Tap(sv::Engine& engine, const std::string& name);
    void ReadObjectives(sv::Engine& engine);

    sv::Random rng_;
    ItemTactics tactics_;
    float hurtFor_ = 0;   // seconds its health has been under tactics_.healBelow
    float groupFor_ = 0;  // seconds a group worth a grenade has been on the crosshair
    int cooldown_ = 0;
    int grenades_ = 0, medkits_ = 0;
    bool crate_ = false;
    int wantGrenades_ = 0, wantMedkits_ = 0, wantRockets_ = 0, wantSniperKills_ = 0;
    // The pause check: 0 not yet, 1 paused and watching, 2 done.
    int pauseStep_ = 0;
    int pauseFrames_ = 0;
    int playFrames_ = 0;
    std::string clockAtPause_;
    bool pauseChecked_ = false;
    int grenadeWait_ = 0;
};

}  // namespace app
