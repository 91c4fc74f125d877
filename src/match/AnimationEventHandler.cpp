/*
 * StarsReveal hides the stars when enabled, then its routine raises one named event per star and
 * pops it to full size. AnimationEventHandler exposes its methods under those same names, looks
 * the clip up by name and plays it through the GameManager.
 */
#include "match/AnimationEventHandler.hpp"

#include "match/GameManager.hpp"
#include "platform/core/Engine.hpp"

void AnimationEventHandler::OnCreate() {
    Expose("PlaySound", &AnimationEventHandler::PlaySound);
    Expose("PlayStar2Sound", &AnimationEventHandler::PlayStar2Sound);
    Expose("PlayStar3Sound", &AnimationEventHandler::PlayStar3Sound);
}

// The first entry with the name wins; an unknown name gives null.
sv::AudioClipPtr AnimationEventHandler::Find(const std::string& name) const {
    for (const auto& [n, c] : clips)
        if (n == name) return c;
    return nullptr;
}

void AnimationEventHandler::PlaySound(const std::string& clip) {
    if (auto* gm = GameManager::instance.get()) gm->PlayUISound(Find(clip));
}

void AnimationEventHandler::PlayStar2Sound(const std::string& clip) {
    if (auto* gm = GameManager::instance.get(); gm && gm->TotalStars > 1) gm->PlayUISound(Find(clip));
}

void AnimationEventHandler::PlayStar3Sound(const std::string& clip) {
    if (auto* gm = GameManager::instance.get(); gm && gm->TotalStars > 2) gm->PlayUISound(Find(clip));
}

void StarsReveal::OnEnabled() {
    for (auto& s : stars)
        if (sv::Transform* t = s.get()) t->SetLocalScale(sv::Vector3(0));
    StartRoutine(Reveal());
}

sv::Routine StarsReveal::Reveal() {
    const float at[3] = {0.3f, 0.65f, 1.0f};
    const char* events[3] = {"PlaySound", "PlayStar2Sound", "PlayStar3Sound"};
    const std::string* names[3] = {&clip1, &clip2, &clip3};
    float shown = 0;
    for (size_t i = 0; i < stars.size() && i < 3; ++i) {
        co_await sv::Seconds(at[i] - shown);
        shown = at[i];
        object().CallNamed(events[i], sv::NamedArg(*names[i]));
        sv::Ref<sv::Transform> star = stars[i];
        // A quick pop: large, then settling to its size.
        for (float t = 0; t < 0.15f; t += sv::Time().FrameTime()) {
            // Shrinks linearly from 1.5 to 1 over 0.15 s: 1.25 at 0.075 s. The reference is
            // resolved again each frame because the star may go away between frames.
            if (sv::Transform* s = star.get()) s->SetLocalScale(sv::Vector3(1.5f - 0.5f * t / 0.15f));
            co_await sv::NextFrame();
        }
        // The loop ends before t gives exactly 1, so the final size is set here.
        if (sv::Transform* s = star.get()) s->SetLocalScale(sv::Vector3(1));
    }
}
