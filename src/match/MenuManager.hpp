#pragma once
// A general scene loader for scene controls: a scene chosen by name, loaded in the background
// while a bar shows a smoothed percentage, and let in when the player presses a key once it is
// ready. Also quits the game and opens the documentation and forum pages. Nothing in the game's
// own flow uses it; the loading panel (LoadingScreen) moves between the menu and the battles.
#include <memory>
#include <string>

#include "platform/core/Object.hpp"
#include "platform/input/KeyCode.hpp"

namespace sv {
class Text;
struct AsyncLoad;
}  // namespace sv

class MenuManager : public sv::Component {
  public:
    sv::Ref<sv::SceneObject> loadingBar;
    sv::Ref<sv::Text> progress;
    sv::Ref<sv::Text> loadingText;
    std::string compliteLoadingText = "Press any key to continue";
    sv::KeyCode openLoadedSceneKey = sv::KeyCode::Space;
    // Deployment settings: the pages OpenWeb opens.
    std::string documentationUrl;
    std::string forumUrl;

    // The shown progress, 0..100.
    float loadingSceneProgress = 0;

    void SetLevelName(const std::string& levelName) { levelName_ = levelName; }
    // Starts loading the named scene; an unknown name is reported and nothing starts.
    void LoadScene();
    float GetLoadingProgress() const { return loadingSceneProgress; }
    void QuitGame();
    // "Documentation" and "Twitter" open the documentation page, "Forum" the forum page;
    // anything else is ignored.
    void OpenWeb(const std::string& action);

    void OnCreate() override;
    void OnFrame() override;

  private:
    std::string levelName_;
    std::shared_ptr<sv::AsyncLoad> load_;
};
