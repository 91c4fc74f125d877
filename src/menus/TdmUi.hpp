#pragma once
// The team deathmatch lobby of the menu: four green and four red slots fill one by one with
// made-up names and levels (each with a whoosh), the green names are saved for the match's
// scoreboard, and once every player is "ready" the lobby hands over to the pre-combat panel.
#include <string>
#include <vector>

#include "platform/audio/AudioSource.hpp"
#include "platform/core/Object.hpp"

class TdmUi : public sv::Component {
  public:
    // Four slots each; a slot's child 0 holds, under its child 1, the name text (child 0) and
    // the level text (child 1).
    std::vector<sv::Ref<sv::SceneObject>> greenTeam, redTeam;
    float totalTimeToStartTDM = 6;
    float maxTimeToSpawn = 4;
    sv::Ref<sv::AudioSource> soundAS;
    sv::AudioClipPtr woosh;
    std::vector<std::string> names;
    int maxlevel = 40;
    std::vector<std::string> FilterNames;  // names not given out yet
    sv::Ref<sv::SceneObject> preCombatPanel;
    std::vector<sv::Vector3> startPosGreen, startPosRed;

    void OnCreate() override;
    void OnEnabled() override;
    void AllPalyersReady();

  private:
    void Fill(std::vector<sv::Ref<sv::SceneObject>>& team, bool green);
    void Activate(bool green, int slot);
};
