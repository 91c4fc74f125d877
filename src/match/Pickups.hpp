#pragma once
// What the player collects by walking into it: coins, health and ammunition dropped by fallen
// enemies (CollectMoney) and the supply crate (AirDropScript), with the small components that
// give pickup texts and effects their lifetimes.
#include <string>

#include "platform/audio/AudioClip.hpp"
#include "platform/core/Object.hpp"

class PlayerInventory;

class CollectMoney : public sv::Component {
  public:
    sv::Ref<PlayerInventory> inventory;
    sv::Ref<sv::SceneObject> Player;
    float timeToDestroy = 20;
    bool money = false, ammo = false, medKit = false;

    void OnCreate() override;
    void OnStart() override;
    void OnEnabled() override;
    void OnTriggerBegin(sv::Collider& other) override;

  private:
    void Expire();
    bool collected_ = false;
};

// The supply crate: touching it pauses the match and opens the reward panel, whose collect
// button pays this crate's reward and nothing else.
class AirDropScript : public sv::Component {
  public:
    sv::AudioClipPtr sound;

    void OnTriggerBegin(sv::Collider& other) override;

  private:
    bool opened_ = false;
};

// A pickup text: after 0.6 s it climbs the screen each frame; gone 4 s after it came up.
class LerpPickupText : public sv::Component {
  public:
    float time = 0;

    void OnCreate() override;
    void OnEnabled() override;
    void OnFrame() override;

  private:
    void Remove();
};

// Lifetime of effects and warning texts: the medkit's boost and the headshot marker live Time
// seconds, anything else a second. A pooled object goes back to its pool instead of dying.
class DestroyObject : public sv::Component {
  public:
    bool isPoolObject = false;
    float Time = 1.5f;

    void OnCreate() override;
    void OnEnabled() override;
    void OnDisabled() override;

  private:
    void Delay();
};

// Anything that leaves the play area through this volume goes back to its pool.
class DestroyerBoundary : public sv::Component {
  public:
    void OnTriggerBegin(sv::Collider& other) override;
};
