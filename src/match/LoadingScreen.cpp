/*
 * Picks the next scene when the loading panel becomes active, then loads it in a routine that also
 * drives the bar. OnEnabled decides the build index and StartLoad replaces a running routine with
 * a new LoadAsync. That routine holds the scene back until it is ready and then allows activation.
 */
#include "match/LoadingScreen.hpp"

#include <algorithm>
#include <cmath>

#include "match/GameManager.hpp"
#include "match/PracticeArena.hpp"
#include "menus/MainMenuManager.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Scenes.hpp"
#include "platform/ui/Format.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Text.hpp"

namespace {
constexpr int kStartupIndex = 0;
constexpr int kMenuIndex = 1;
// Where the engine's loader stops while activation is held: the scene is ready.
constexpr float kLoadedProgress = 0.9f;
constexpr double kTdmHoldSeconds = 4.0;
}  // namespace

// The first environment not below sceneNum wins, so a fraction goes up: 2.5 stops at environment 3
// and gives index 4.
int LoadingScreen::BuildIndexFor(float sceneNum, int current) {
    for (int env = 1; env <= 5; ++env)
        if (sceneNum <= static_cast<float>(env)) return env + 1;
    return current;
}

// An engine progress of 0.45 shows as "50%"; the clamp keeps values past 0.9 at full.
void LoadingScreen::ShowProgress(float progress) {
    const float shown = std::clamp(progress / kLoadedProgress, 0.0f, 1.0f);
    if (auto* bar = barSlider.get()) bar->SetValue(shown);
    if (auto* text = percentageText.get()) text->SetText(sv::format::F0(shown * 100.0) + "%");
}

void LoadingScreen::OnStart() {
    if (!instance) instance = this;
}

// Clears the shared reference only if it points here, so destroying a later screen leaves the
// first one registered.
void LoadingScreen::OnDestroyed() {
    if (instance.get() == this) instance = nullptr;
}

void LoadingScreen::OnEnabled() {
    // A tip for the wait.
    if (!tips.empty()) {
        if (auto* t = TipsText.get())
            t->SetText(tips[static_cast<size_t>(sv::Rng().Range(0, static_cast<int>(tips.size())))]);
    }
    sv::Engine& e = sv::engine();
    const int active = e.scenes.ActiveIndex();
    if (!isBackPressed && active != kStartupIndex) {
        if (active == kMenuIndex)
            sceneNum = MainMenuManager::sceneNum;
        else if (auto* gm = GameManager::instance.get())
            sceneNum = gm->sceneNum;
        sceneToload = BuildIndexFor(sceneNum, sceneToload);
        // Practice has its own scene (it builds the arena chosen in the menu).
        if (active == kMenuIndex && MainMenuManager::otherModNum == kPracticeModeNum)
            sceneToload = kPracticeSceneIndex;
    } else {
        sceneToload = kMenuIndex;
        // Used up here, so the next showing decides its target afresh.
        isBackPressed = false;
    }
    StartLoad(sceneToload);
}

void LoadingScreen::startCoroutine() {
    StartLoad(sceneToload);
}

void LoadingScreen::StartLoad(int index) {
    // Two routines at once would both write the bar and the percentage.
    if (routine_.valid()) StopRoutine(routine_);
    routine_ = StartRoutine(LoadAsync(index));
}

sv::Routine LoadingScreen::LoadAsync(int index) {
    auto op = sv::engine().scenes.LoadAsync(index);
    op->activationAllowed = false;
    load_ = op;
    while (!op->isDone) {
        ShowProgress(op->progress);
        // Testing activationAllowed as well makes this step, with its hold, run once per load;
        // later passes just wait for isDone.
        if (op->progress >= kLoadedProgress && !op->activationAllowed) {
            if (isTdmLoading) {
                co_await sv::Seconds(kTdmHoldSeconds);
                isTdmLoading = false;
            }
            op->activationAllowed = true;
        }
        co_await sv::NextFrame();
    }
}
