#pragma once
// Team deathmatch: the green team (with the player) against the red team of bots. Bots are
// created at their team's spawn points whenever a team is short, the player respawns a few
// seconds after dying and is protected for a while, and the first team whose deaths reach the
// limit loses: end banner, green scoreboard (on a green win), team totals counted up.
#include <vector>

#include "platform/core/Object.hpp"
#include "platform/core/Prefab.hpp"
#include "platform/core/Routine.hpp"

class GameManager;
namespace sv {
class Image;
}

class MultiplayerMode : public sv::Component {
  public:
    // The mode is running; set by the match manager at start, cleared when a team wins.
    bool IshouldFunction = false;
    sv::Ref<GameManager> Gm;
    std::vector<sv::Prefab> GreenTeamChars, RedTeamChars;
    sv::Ref<sv::Transform> GreenTeamPos, redTeamPos;  // their children are the spawn points
    bool isPlayerActive = false;
    int maxPlayersAllowed = 5;         // live members per team, the player included for green
    int maxPlayersAllowedPerTDM = 30;  // team deaths that end the match
    int greenTeamActivePlayers = 0, redTeamActivePlayers = 0;
    int totalGreenPlayersKilled = 0, totalRedPlayersKilled = 0;  // each is the other team's score
    int killsByPlayer = 0;
    bool isPlayerProtectionEnabled = false;
    float playerProtetcionTime = 0;
    // How long the player waits to respawn and is then protected (from the data table).
    float respawnSeconds = 5, protectionSeconds = 5;

    // Respawn countdown display.
    sv::Ref<sv::SceneObject> RevivalUI, revivalCountDown;
    sv::Ref<sv::Image> innerCircle, outerCirlce;
    // HUD texts; the match clock is hidden in this mode.
    sv::Ref<sv::SceneObject> playerKillsTxt, greenKillsTxt, redKillsTxt, timCountTxt;
    // End banners: the text of each one's child 1's child 0 carries the result.
    sv::Ref<sv::SceneObject> preWinBar, preLoseBar;
    // Child 0 the green scoreboard, child 1 the totals of both teams.
    sv::Ref<sv::SceneObject> TdmStatsPanel;
    // Scoreboard rows (child 1 name, child 2 score, child 3 kills): the player's and the bots'.
    sv::Ref<sv::SceneObject> playerUIContainer;
    std::vector<sv::Ref<sv::SceneObject>> TdmUiContainers;
    sv::Ref<sv::SceneObject> redTotalKillsStats, greenTotalKillsStats, redTotalScoreTxt, greenTotalScoreTxt;
    sv::Ref<sv::SceneObject> pausePlayerKillsTxt, pauseRedTeamkillsTxt, pauseGreenTeamKillsTxt;
    sv::Ref<sv::Image> GreenTeamLabel, RedTeamLabel;
    bool greenwin = false;
    bool shouldCheckForPlayerRespawning = false, prepareRespawningOfPlayer = false;
    float playerRespawningTime = 0;
    bool isFinished = false;
    sv::RoutineHandle unsclaedCo, countEffectCo;

    // A bot died: isGreenKill when it was on team 1 (so the red side scored).
    void UpdatePlayerKills(bool isGreenKill, bool KilledByPlayer);
    // The pause panel's figures.
    void updateGamePauseStats();
    // The scoreboard's continue button: on to the team totals, counted up.
    void Continue();

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

  private:
    void MatchStart();
    void PlacePlayer();
    void Respawn();
    void Refill(const std::vector<sv::Prefab>& chars, const sv::Ref<sv::Transform>& points, int& active);
    void FillGreenScoreboard();
    sv::Routine EndDelay();
    sv::Routine CountEffect();
    sv::Transform* PlayerTransform() const;
};
