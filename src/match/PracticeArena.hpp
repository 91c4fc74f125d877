#pragma once
// The practice arena's keeper: basic agents keep coming and the player comes back after every
// death, so it only keeps the score (agents down, deaths, respawns, time) on the HUD. Nothing
// of it is paid or recorded: no coins, no stars, no totals.
#include <string>

#include "platform/core/Object.hpp"

class IHealth;
namespace sv {
class Text;
}

// The game mode number of practice (beside 0 campaign, 1 team deathmatch, 2 endless) and its
// scene, after the five battle scenes.
inline constexpr int kPracticeModeNum = 3;
inline constexpr int kPracticeSceneIndex = 7;

class PracticeArena : public sv::Component {
  public:
    static inline sv::Ref<PracticeArena> instance;

    sv::Ref<sv::Transform> player;
    sv::Ref<sv::Text> killsText, clockText;

    int kills = 0, deaths = 0, respawns = 0;
    float seconds = 0;

    // A basic agent went down.
    void AgentDown();

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroyed() override;

    // The HUD's kill counter line.
    std::string KillsLine() const;

  private:
    void WriteKills();
    sv::Ref<IHealth> health_;
    bool wasAlive_ = true;
    int shownSecond_ = -1;
};
