/*
 * Switches between registered scenes, either directly or by way of a simulated loading progress.
 * Load and LoadAsync only record a request when the switch can't happen yet; RunPendingLoad and
 * AdvanceAsync carry it out later, and all routes end in Activate. One request of each kind is
 * held, so a newer one replaces the older.
 */
#include "platform/core/Scenes.hpp"

#include <algorithm>

#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"

namespace sv {

void Scenes::Register(int buildIndex, std::string name, Builder builder) {
    registry_[buildIndex] = {std::move(name), std::move(builder)};
}

std::string Scenes::NameOf(int buildIndex) const {
    auto it = registry_.find(buildIndex);
    return it == registry_.end() ? std::string() : it->second.first;
}

bool Scenes::Load(int buildIndex) {
    if (!Has(buildIndex)) {
        Log::Error("no scene with build index " + std::to_string(buildIndex));
        return false;
    }
    if (engine_.inFrame()) {
        pendingSync_ = buildIndex;
        return true;
    }
    Activate(buildIndex);
    return true;
}

std::shared_ptr<AsyncLoad> Scenes::LoadAsync(int buildIndex) {
    auto op = std::make_shared<AsyncLoad>();
    op->sceneIndex = buildIndex;
    if (!Has(buildIndex)) {
        Log::Error("no scene with build index " + std::to_string(buildIndex));
        return op;  // never progresses; the caller's loading screen stays up
    }
    async_ = op;
    return op;
}

void Scenes::AdvanceAsync(float realDelta) {
    if (!async_) return;
    auto op = async_;
    if (op->progress < 0.9f) {
        // With the default 0.5 s, a delta of 0.1 s adds 0.18. The small minimum below keeps
        // progress moving even when the delta is 0.
        const float rate = asyncSeconds_ > 0 ? 0.9f * realDelta / asyncSeconds_ : 0.9f;
        op->progress = std::min(0.9f, op->progress + std::max(rate, 1e-4f));
        return;  // the last step of loading and the activation fall on different frames
    }
    if (!op->activationAllowed) return;
    // Cleared before activation, so an asynchronous load requested by the new scene's builder
    // isn't wiped out afterwards.
    async_.reset();
    Activate(op->sceneIndex);
    op->progress = 1.0f;
    op->isDone = true;
}

void Scenes::RunPendingLoad() {
    if (pendingSync_ < 0) return;
    const int index = pendingSync_;
    // Reset first for the same reason: Activate may record another load.
    pendingSync_ = -1;
    Activate(index);
}

void Scenes::Activate(int buildIndex) {
    auto it = registry_.find(buildIndex);
    if (it == registry_.end()) return;
    engine_.prefs.Flush();
    engine_.world.DestroyAllExceptKept();
    active_ = buildIndex;
    engine_.world.SetCurrentSceneIndex(buildIndex);
    const auto& systems = engine_.systems();  // by index: a hook may add a system
    // Systems hear of the scene after the old objects are told to go and before the builder runs.
    for (size_t i = 0; i < systems.size(); ++i) systems[i]->OnSceneLoaded(buildIndex);
    engine_.world.BeginBatch();
    it->second.second(engine_);
    engine_.world.EndBatch();
}

}  // namespace sv
