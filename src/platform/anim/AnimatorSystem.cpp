/*
 * Keeps one reference per registered animator and updates them once a frame. References that no
 * longer resolve are dropped before the frame's walk and after a scene load. The walk runs over a
 * member vector that is emptied afterwards, so no references linger there between frames.
 */
#include "platform/anim/AnimatorSystem.hpp"

#include <algorithm>

#include "platform/anim/Animator.hpp"
#include "platform/core/Engine.hpp"

namespace sv {

void AnimatorSystem::Add(Animator& animator) {
    // A second entry for the same animator would advance it twice a frame.
    for (auto& a : animators_)
        if (a.get() == &animator) return;
    animators_.emplace_back(&animator);
}

size_t AnimatorSystem::count() const {
    return static_cast<size_t>(std::count_if(animators_.begin(), animators_.end(),
                                             [](const Ref<Animator>& a) { return a.get() != nullptr; }));
}

void AnimatorSystem::Prune() {
    std::erase_if(animators_, [](const Ref<Animator>& a) { return !a.get(); });
}

void AnimatorSystem::OnAnimate(float dt) {
    Prune();
    // Events may create or destroy animators: walk a copy; new ones start next frame.
    snapshot_ = animators_;
    const float realDt = Engine::Current().clock.RealFrameTime();
    for (auto& ref : snapshot_) {
        Animator* a = ref.get();
        if (!a || !a->isActiveAndEnabled()) continue;
        a->Update(a->updateMode == AnimatorUpdateMode::UnscaledTime ? realDt : dt);
    }
    snapshot_.clear();
}

void AnimatorSystem::OnSceneLoaded(int) {
    Prune();
}

}  // namespace sv
