#pragma once
// The enemy side of hits: gives each soldier one of its guns at random (with that gun's muzzle,
// flash, sound and grip), holds the surface effects its shots leave, and drops its loot when
// it dies.
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Prefab.hpp"

class AgentRefHolder;
class IK;
namespace sv {
class ParticleSystem;
}

class HitFxManager : public sv::Component {
  public:
    sv::Prefab WoodEffect, SandEffect, MetalEffect, StoneEffect;
    sv::Ref<IK> ik;
    std::vector<sv::Ref<sv::SceneObject>> guns;
    // Parallel to guns.
    std::vector<sv::AudioClipPtr> fireSounds;
    std::vector<sv::Ref<sv::ParticleSystem>> muzzleFlashes;
    std::vector<sv::Ref<sv::ParticleSystem>> cartridgeEffets;
    std::vector<sv::Ref<sv::Transform>> shootPoints;
    std::vector<sv::Ref<sv::Transform>> IKPoints;
    int num = 0;
    // The pickup dropped for each gun (parallel to guns), and the other pickups.
    std::vector<sv::Prefab> LootGuns;
    std::vector<sv::Prefab> LootItems;
    // Height at which the loot appears; the owner sets it when it dies.
    float yPos = 0;
    sv::Ref<AgentRefHolder> agentRefHolder;
    bool generateObjAfterEnemyDied = false;

    // The impact effect for a surface ("Wood", "Sand", "Stone", "Metal"); nullptr for others.
    const sv::Prefab* EffectFor(std::string_view surface) const;
    // Drops the loot now.
    void GenerateObject();
    // Drops it after delay seconds; the flag makes the drop also count the enemy as gone.
    void GenerateObject(float delay, bool generateObjAfterEnemyDie);

    void OnCreate() override;
    void OnStart() override;
};
