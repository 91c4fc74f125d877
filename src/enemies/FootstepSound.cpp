/*
 * Each PlayFootstep call picks a random clip from the list for the current ground tag and plays it
 * on one of two sources. usedByNPC decides which source that is, whether pitch or volume is
 * adjusted, and where OnStart looks for missing references. audioSourceNPC is not looked up here,
 * so a soldier without one set makes no step sound.
 */
#include "enemies/FootstepSound.hpp"

#include <algorithm>

#include "enemies/GetCollisionTag.hpp"
#include "enemies/NPC.hpp"
#include "menus/PrefKeys.hpp"
#include "menus/PrefRead.hpp"
#include "platform/core/Engine.hpp"
#include "platform/nav/NavAgent.hpp"

void FootstepSound::OnCreate() {
    // Calls by name find the method through this string, so it must match the name in the
    // animation's events.
    Expose("PlayFootstep", &FootstepSound::PlayFootstep);
}

void FootstepSound::OnStart() {
    npc = Get<NPC>();
    if (sv::SceneObject* p = sv::engine().world.FindWithTag("Player")) player = p;
    if (!usedByNPC) {
        if (!audioSource) audioSource = Get<sv::AudioSource>();
        if (!collisionTag) collisionTag = GetInParent<GetCollisionTag>();
    } else {
        if (!agent) agent = GetInParent<sv::NavAgent>();
        if (!collisionTag) collisionTag = Get<GetCollisionTag>();
    }
}

const std::vector<sv::AudioClipPtr>& FootstepSound::StepsFor(const std::string& tag) const {
    if (tag == "Wood") return woodSteps;
    if (tag == "Concrete") return concreteSteps;
    if (tag == "Metal") return metalSteps;
    return dirtSteps;
}

void FootstepSound::PlayFootstep() {
    static const std::string none;
    const GetCollisionTag* ground = collisionTag.get();
    const auto& clips = StepsFor(ground ? ground->contactTag : none);
    // Without this return an empty list would leave no valid index to draw.
    if (clips.empty()) return;
    auto& rng = sv::Rng();
    const sv::AudioClipPtr& clip = clips[static_cast<size_t>(rng.Range(0, static_cast<int>(clips.size())))];
    if (!usedByNPC) {
        sv::AudioSource* s = audioSource.get();
        if (!s) return;
        s->SetPitch(rng.Range(0.8f, 1.0f));
        s->PlayOnce(clip);
        return;
    }
    sv::AudioSource* s = audioSourceNPC.get();
    if (!s) return;
    float distance = 0;
    // NPC::OnFrame keeps Distance current, so measuring is needed only without an NPC. With
    // neither NPC nor player the distance stays 0.
    if (const NPC* n = npc.get()) {
        distance = n->Distance;
    } else if (const sv::SceneObject* p = player.get()) {
        distance = sv::math::Distance(p->transform().position(), transform().position());
    }
    const float sound = menus::ReadSoundVolume(sv::Preferences());
    // Silent beyond 10 m; a distance of 0 would be unbounded, the cap keeps it at 0.2.
    const float near = distance > 0 ? sound / distance : (sound > 0 ? 0.2f : 0.0f);
    // With a sound setting of 1, a step at 4 m gives 0.25, capped to 0.2 below; 8 m gives 0.125,
    // and 10 m still gives 0.1.
    const float volume = distance <= 10.0f ? near : 0.0f;
    s->SetVolume(std::min(volume, 0.2f));
    s->PlayOnce(clip);
}
