#pragma once
// What the match pilot does with the interface, as a player does with a finger: it closes the
// first match's guide, pauses once early on to read the objectives (and checks that the clock
// stands still meanwhile), collects a supply crate's reward, uses a medkit when hurt (or when
// the level asks for medkits) and throws grenades at groups (or when the level asks for
// grenades), always by tapping the buttons on the screen. It reads what the screen shows: the
// buttons' counts, the clock, the pause panel's objective lines.
#include <string>

#include "platform/core/Random.hpp"

namespace sv {
class Engine;
}

namespace app {

class PilotHands {
  public:
    explicit PilotHands(uint64_t seed) : rng_(seed ^ 0x51ED2701F3A5ull) {}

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

  private:
    bool Tap(sv::Engine& engine, const std::string& name);
    void ReadObjectives(sv::Engine& engine);

    sv::Random rng_;
    int cooldown_ = 0;
    int grenades_ = 0, medkits_ = 0;
    bool crate_ = false;
    int wantGrenades_ = 0, wantMedkits_ = 0;
    // The pause check: 0 not yet, 1 paused and watching, 2 done.
    int pauseStep_ = 0;
    int pauseFrames_ = 0;
    int playFrames_ = 0;
    std::string clockAtPause_;
    bool pauseChecked_ = false;
    int grenadeWait_ = 0;
};

}  // namespace app
