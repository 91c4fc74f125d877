#pragma once
// The loading panel's controller. Showing the panel (this component's object becoming
// active) starts an asynchronous load with activation held back, fills the bar and the
// percentage every frame and lets the new scene in once it is loaded: at once, or after a 4 s
// hold of scaled time for team deathmatch. Which scene it loads follows from where it is shown:
// the menu loads a battle from MainMenuManager.sceneNum, a match or the start-up scene loads the
// menu.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.hpp"
#include "platform/core/Routine.hpp"

namespace sv {
class Slider;
class Text;
struct AsyncLoad;
}  // namespace sv

class LoadingScreen : public sv::Component {
  public:
    // The first loading screen created; set at start if empty.
    static inline sv::Ref<LoadingScreen> instance;

    sv::Ref<sv::Slider> barSlider;
    sv::Ref<sv::Text> percentageText;
    sv::Ref<sv::Text> TipsText;
    std::vector<std::string> tips;
    // The environment number read when loading a battle.
    float sceneNum = 1;
    // The build index being loaded.
    int sceneToload = 0;
    // Load the main menu instead of a battle; set by the match's commands before they show the panel.
    bool isBackPressed = false;
    // Hold the loaded scene 4 s (scaled time) before activating it.
    bool isTdmLoading = false;

    // Starts a load of sceneToload again (bound to a scene control).
    void startCoroutine();

    // The environment number -> battle build index: <= 1 gives 2 (0 and below too), <= 2 gives
    // 3, ... <= 5 gives 6; above 5 (or not a number) keeps `current`.
    static int BuildIndexFor(float sceneNum, int current);
    // The bar and the percentage for an engine progress of 0..0.9 (0.9 reads as full).
    void ShowProgress(float progress);

    // The load under way, for the loading bench and tests; empty before the panel is shown.
    const std::shared_ptr<sv::AsyncLoad>& currentLoad() const { return load_; }

    void OnStart() override;
    void OnEnabled() override;
    void OnDestroyed() override;

  private:
    void StartLoad(int index);
    sv::Routine LoadAsync(int index);

    sv::RoutineHandle routine_;
    std::shared_ptr<sv::AsyncLoad> load_;
};
