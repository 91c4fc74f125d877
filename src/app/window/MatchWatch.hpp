#pragma once
// The summary of a run nobody scripted (a person in the window, or a replay of one): watches
// the game after every frame and keeps a record of each match it went through - what the
// game itself shows (mode, level, result, kills, stars, coins, the star challenges) - then
// gives the one JSON line the headless runs print, with "route": "window".
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "match/GameManager.hpp"
#include "platform/core/Ref.hpp"

namespace sv {
class Engine;
}

namespace app {

class MatchWatch {
  public:
    // Call after every frame.
    void AfterFrame(sv::Engine& engine);
    // The run so far as one JSON line (wall_seconds is the only field a replay does not repeat).
    std::string Summary(sv::Engine& engine, uint64_t seed, double wallSeconds);
    size_t matchesSeen() const { return done_.size() + (inMatch_ ? 1 : 0); }

  private:
    void Begin(sv::Engine& engine, GameManager& gm);
    void Follow(sv::Engine& engine, GameManager& gm);
    void End(sv::Engine& engine);

    bool inMatch_ = false;
    sv::Ref<GameManager> match_;
    nlohmann::json current_;
    double startTime_ = 0;
    uint64_t startFrame_ = 0;
    bool wasDown_ = false;
    std::vector<nlohmann::json> done_;
};

}  // namespace app
