/*
 * Loads a scene by name in the background and lets a key press open it. SetLevelName has to come
 * before LoadScene, which looks the name up and stores the held load in load_. OnFrame then moves
 * the shown percentage towards 100 at its own pace and polls the key from there on.
 */
#include "match/MenuManager.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Scenes.hpp"
#include "platform/input/InputSystem.hpp"
#include "platform/ui/Format.hpp"
#include "platform/ui/Text.hpp"

namespace {
// Build indices are small; the registry is searched by name up to here.
constexpr int kMaxBuildIndex = 64;
constexpr float kSlowRate = 3;    // shown percent per second while the engine still loads
constexpr float kFastRate = 100;  // once the engine reports the scene ready
}  // namespace

void MenuManager::OnCreate() {
    Expose("SetLevelName", &MenuManager::SetLevelName);
    Expose("LoadScene", &MenuManager::LoadScene);
    Expose("QuitGame", &MenuManager::QuitGame);
    Expose("OpenWeb", &MenuManager::OpenWeb);
}

void MenuManager::LoadScene() {
    sv::Engine& e = sv::engine();
    int index = -1;
    // The search stops at the first match, so the lowest build index wins if a name occurs twice.
    for (int i = 0; i < kMaxBuildIndex && index < 0; ++i)
        if (e.scenes.Has(i) && e.scenes.NameOf(i) == levelName_) index = i;
    if (index < 0) {
        sv::Log::Error("MenuManager: no scene named '" + levelName_ + "'");
        return;
    }
    load_ = e.scenes.LoadAsync(index);
    load_->activationAllowed = false;
    // A second load must start its display from 0 again.
    loadingSceneProgress = 0;
    if (auto* bar = loadingBar.get()) bar->SetActive(true);
}

void MenuManager::OnFrame() {
    if (!load_ || load_->isDone) return;
    sv::Engine& e = sv::engine();
    // Real time, so a paused game still shows its load moving.
    const float dt = e.clock.RealFrameTime();
    // The shown value is not the engine's: two seconds at the slow rate add 6 percent, while the
    // fast rate covers the whole range in one second.
    const float rate = load_->progress == 0.9f ? kFastRate : kSlowRate;
    loadingSceneProgress = std::min(100.0f, loadingSceneProgress + rate * dt);
    // Floored so that 99.6 reads "99%" and not "100%" before the key is accepted; at 100 the text
    // goes blank.
    if (auto* p = progress.get())
        p->SetText(loadingSceneProgress < 100 ? sv::format::F0(std::floor(loadingSceneProgress)) + "%" : "");
    if (loadingSceneProgress >= 100) {
        if (auto* t = loadingText.get()) t->SetText(compliteLoadingText);
        if (e.System<sv::InputSystem>().GetKeyDown(openLoadedSceneKey)) load_->activationAllowed = true;
    }
}

void MenuManager::QuitGame() {
    sv::engine().app.Quit();
}

void MenuManager::OpenWeb(const std::string& action) {
    const std::string* url = nullptr;
    if (action == "Documentation" || action == "Twitter")
        url = &documentationUrl;
    else if (action == "Forum")
        url = &forumUrl;
    if (url && !url->empty()) sv::engine().app.OpenUrl(*url);
}
