#pragma once
// The engine: owns the clock, the world, the schedulers, scenes, prefs and the systems, and
// runs one frame per Step() in a fixed order.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/App.hpp"
#include "platform/core/Clock.hpp"
#include "platform/core/EngineSystem.hpp"
#include "platform/core/Prefs.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/Routine.hpp"
#include "platform/core/Scenes.hpp"
#include "platform/core/TimedCalls.hpp"
#include "platform/core/World.hpp"

namespace sv {

struct EngineOptions {
    uint64_t seed = 1;
    bool headless = true;
    // Empty: no saved data (prefs stay in memory).
    std::filesystem::path dataFolder;
    float frameSeconds = 1.0f / 60.0f;
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The running engine. There is one at a time.
    static Engine& Current();
    static Engine* TryCurrent() { return current_; }

    // One frame, in this order:
    //  1 activate an allowed asynchronous load   2 OnStart of newly enabled components
    //  3 fixed steps: OnPhysicsStep, systems (physics and contacts), fixed-step routines
    //  4 input edges   5 OnFrame   6 timed calls and routines, then systems' after-frame work
    //  7 animators   8 OnLateFrame   9 drawing, end-of-frame routines
    //  10 deferred destroys, pending scene load, prefs flush
    void Step();
    void Run(uint64_t frames);
    bool inFrame() const { return inFrame_; }

    // Application pause and resume: components hear OnAppPause and prefs are saved.
    void SetAppPaused(bool paused);
    // Saves prefs and marks the run as finished.
    void Quit();

    const std::filesystem::path& dataFolder() const { return options_.dataFolder; }
    // Which engine of this process this is (1 for the first): class-wide game state that
    // belongs to one run of the engine compares it to notice a fresh start.
    uint64_t runNumber() const { return runNumber_; }
    const EngineOptions& options() const { return options_; }

    template <class T, class... Args>
    T& AddSystem(Args&&... args);
    template <class T>
    T* FindSystem() const;
    template <class T>
    T& System();  // the system of type T, created on first use
    const std::vector<EngineSystem*>& systems() const { return order_; }

    Clock clock;
    Random random;
    Routines routines;
    TimedCalls timedCalls;
    App app;
    Prefs prefs;
    Scenes scenes;
    World world;

private:
    template <class Fn>
    void ForEachSystem(Fn&& fn);

    static Engine* current_;
    static uint64_t runs_;
    EngineOptions options_;
    uint64_t runNumber_ = 0;
    Engine* previous_ = nullptr;
    bool inFrame_ = false;
    std::unordered_map<std::type_index, std::unique_ptr<EngineSystem>> systems_;
    std::vector<EngineSystem*> order_;
};

template <class T, class... Args>
T& Engine::AddSystem(Args&&... args) {
    auto sys = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *sys;
    order_.push_back(sys.get());
    systems_[std::type_index(typeid(T))] = std::move(sys);
    return ref;
}

template <class T>
T* Engine::FindSystem() const {
    auto it = systems_.find(std::type_index(typeid(T)));
    return it == systems_.end() ? nullptr : static_cast<T*>(it->second.get());
}

template <class T>
T& Engine::System() {
    if (T* s = FindSystem<T>()) return *s;
    return AddSystem<T>();
}

// Shorthands for game code.
inline Engine& engine() { return Engine::Current(); }
inline Clock& Time() { return Engine::Current().clock; }
inline Random& Rng() { return Engine::Current().random; }
inline Prefs& Preferences() { return Engine::Current().prefs; }
inline SceneObject& CreateObject(std::string name, Transform* parent = nullptr) {
    return Engine::Current().world.Create(std::move(name), parent);
}
inline SceneObject& Spawn(const Prefab& p, const Vector3& pos, const Quaternion& rot, Transform* parent = nullptr) {
    return Engine::Current().world.Spawn(p, pos, rot, parent);
}
inline SceneObject& Spawn(const Prefab& p, Transform* parent = nullptr) {
    return Engine::Current().world.Spawn(p, parent);
}
inline void Destroy(SceneObject& obj, float delay = 0) { Engine::Current().world.Destroy(obj, delay); }
inline void Destroy(Component& c, float delay = 0) { Engine::Current().world.Destroy(c, delay); }
inline void KeepAcrossScenes(SceneObject& obj) { Engine::Current().world.KeepAcrossScenes(obj); }

}  // namespace sv
