#pragma once
// One step sound per footstep event of the walking animation, chosen by the ground under the
// feet. The player's steps vary in pitch; a soldier's steps fade with its distance to the player.
#include <vector>

#include "platform/audio/AudioSource.hpp"
#include "platform/core/Object.hpp"

class GetCollisionTag;
class NPC;
namespace sv {
class NavAgent;
}

class FootstepSound : public sv::Component {
  public:
    sv::Ref<sv::AudioSource> audioSource;
    std::vector<sv::AudioClipPtr> woodSteps, dirtSteps, concreteSteps, metalSteps;
    sv::Ref<GetCollisionTag> collisionTag;
    bool usedByNPC = false;
    sv::Ref<sv::NavAgent> agent;
    sv::Ref<sv::AudioSource> audioSourceNPC;
    sv::Ref<sv::SceneObject> player;
    sv::Ref<NPC> npc;

    void PlayFootstep();
    // The clips for a ground tag; dirt for none or an unknown tag.
    const std::vector<sv::AudioClipPtr>& StepsFor(const std::string& tag) const;

    void OnCreate() override;
    void OnStart() override;
};
