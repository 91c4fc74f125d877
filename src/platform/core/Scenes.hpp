#pragma once
// The scene registry: build index -> builder, with synchronous and asynchronous loads.
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace sv {

class Engine;

// Progress of an asynchronous load: 0 to 0.9 while loading, held at 0.9 until activation is
// allowed, then 1 once the scene is active.
struct AsyncLoad {
    int sceneIndex = -1;
    float progress = 0;
    bool activationAllowed = true;
    bool isDone = false;
};

class Scenes {
public:
    using Builder = std::function<void(Engine&)>;
    explicit Scenes(Engine& engine) : engine_(engine) {}

    void Register(int buildIndex, std::string name, Builder builder);
    bool Has(int buildIndex) const { return registry_.count(buildIndex) != 0; }
    std::string NameOf(int buildIndex) const;
    int Count() const { return static_cast<int>(registry_.size()); }
    int ActiveIndex() const { return active_; }
    std::string ActiveName() const { return NameOf(active_); }

    // Replaces the scene: every object not kept across scenes is destroyed, then the builder
    // runs. Inside a frame this happens at the frame's end; outside one, at once.
    // Returns false for an index that is not registered.
    bool Load(int buildIndex);
    std::shared_ptr<AsyncLoad> LoadAsync(int buildIndex);
    // Seconds of real time an asynchronous load takes to reach 0.9.
    void SetAsyncLoadSeconds(float s) { asyncSeconds_ = s; }
    bool loading() const { return pendingSync_ >= 0 || static_cast<bool>(async_); }

    // Engine side.
    void AdvanceAsync(float realDelta);  // start of frame: progress and activation
    void RunPendingLoad();               // end of frame

private:
    void Activate(int buildIndex);

    Engine& engine_;
    std::map<int, std::pair<std::string, Builder>> registry_;
    int active_ = -1;
    int pendingSync_ = -1;
    std::shared_ptr<AsyncLoad> async_;
    float asyncSeconds_ = 0.5f;
};

}  // namespace sv
