#pragma once
// The one instance of a component type: found in the loaded scene, or made on first use and
// kept across scene loads.
#include <mutex>
#include <string>
#include <type_traits>

#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Object.hpp"

namespace player {
// The readable name of a type ("InputController").
std::string TypeName(const std::type_info& type);
}  // namespace player

template <class T>
class Singleton : public sv::Component {
  public:
    // The instance, or nullptr once the application is quitting or when none exists and the
    // type cannot be made (an abstract type that the scene does not carry).
    static T* Instance();

    void OnDestroyed() override;

  protected:
    static inline sv::Ref<T> _instance;
    static inline std::mutex _lock;
    static inline bool applicationIsQuitting = false;

  private:
    // The engine run the fields above belong to: a new run starts from scratch.
    static inline uint64_t run_ = 0;
    static inline bool reportedMissing_ = false;
    static void FollowRun();
};

template <class T>
void Singleton<T>::FollowRun() {
    const uint64_t run = sv::engine().runNumber();
    if (run_ == run) return;
    run_ = run;
    _instance = nullptr;
    applicationIsQuitting = false;
    reportedMissing_ = false;
}

template <class T>
T* Singleton<T>::Instance() {
    FollowRun();
    const std::string name = player::TypeName(typeid(T));
    if (applicationIsQuitting) {
        sv::Log::Warning("[Singleton] Instance '" + name +
                         "' already destroyed on application quit. Won't create again - returning null.");
        return nullptr;
    }
    std::lock_guard<std::mutex> guard(_lock);
    if (!_instance) {
        const auto found = sv::engine().world.FindAll<T>();
        if (!found.empty()) _instance = found.front();
        if (found.size() > 1) {
            sv::Log::Error(
                "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
                "Reopening "
                "the scene might fix it.");
            return _instance.get();
        }
        if (!_instance) {
            if constexpr (std::is_abstract_v<T>) {
                if (!reportedMissing_)
                    sv::Log::Error("[Singleton] No instance of '" + name +
                                   "' in the scene, and none can be made.");
                reportedMissing_ = true;
            } else {
                sv::SceneObject& obj = sv::CreateObject("");
                T& made = obj.AddComponent<T>();
                _instance = &made;
                obj.SetName("(singleton) " + name);
                sv::KeepAcrossScenes(obj);
            }
        }
    }
    return _instance.get();
}

template <class T>
void Singleton<T>::OnDestroyed() {
    FollowRun();
    // An instance kept across scenes only dies with the application. One that lived in a
    // scene dies with that scene, and the next scene brings its own: forget it and look again.
    if (object().keptAcrossScenes() || sv::engine().app.quitRequested()) applicationIsQuitting = true;
    if (_instance.get() == nullptr || _instance.get() == dynamic_cast<T*>(this)) _instance = nullptr;
}
