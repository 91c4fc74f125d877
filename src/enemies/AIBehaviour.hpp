#pragma once
// The basic agent's mind: patrols until something comes into view, then follows it, stops at
// shooting distance and fires, backs off while firing when it is too close, and drops it
// beyond the follow distance. Out of health it falls as a rag doll and is removed later.
#include <functional>

#include "enemies/AIAttack.hpp"
#include "enemies/PatrolController.hpp"
#include "platform/core/Object.hpp"

class IHealth;
class FieldOfView;
class AIAnimatorHandler;
namespace sv {
class AudioSource;
class Collider;
class NavAgent;
}  // namespace sv

class AIBehaviour : public sv::Component {
  public:
    float shootDistance = 0;
    float maxFollowDistance = 0;
    float timeBeforeDestory = 0;
    PatrolController patrol;
    AIAttack attack;
    sv::Ref<sv::Transform> target;
    sv::Ref<IHealth> health;
    sv::Ref<::FieldOfView> fieldOfView;
    sv::Ref<AIAnimatorHandler> animatorHandler;
    sv::Ref<sv::NavAgent> navMeshAgent;
    sv::Ref<sv::AudioSource> audioSource;
    sv::Ref<sv::Collider> _collider;
    float lastHealth = 0;
    bool c_Bool = false;
    // Called once, when the death steps run (the scene counts its fallen agents with it).
    std::function<void(AIBehaviour&)> onDied;

    sv::Transform* Target() const { return target.get(); }
    float ShootDistance() const { return shootDistance; }
    void SetShootDistance(float v) { shootDistance = v; }
    float MaxFollowDistance() const { return maxFollowDistance; }
    void SetMaxFollowDistance(float v) { maxFollowDistance = v; }
    float TimeBeforeDestory() const { return timeBeforeDestory; }
    void SetTimeBeforeDestory(float v) { timeBeforeDestory = v; }
    AIAttack& Attack() { return attack; }
    IHealth* Health() const { return health.get(); }
    ::FieldOfView* FieldOfView() const { return fieldOfView.get(); }
    AIAnimatorHandler* AnimatorHandler() const { return animatorHandler.get(); }
    sv::NavAgent* NavMeshAgent() const { return navMeshAgent.get(); }
    sv::AudioSource* AudioSource() const { return audioSource.get(); }
    sv::Collider* Collider() const { return _collider.get(); }
    PatrolController& Patrol() { return patrol; }

    virtual void AIHandler();
    virtual void LookBehindByHit();
    void StartRagdoll();
    void SetBoneKinematic(bool active);
    void LootAt(const sv::Vector3& target, float damping);

    void OnStart() override;
    void OnFrame() override { AIHandler(); }

  private:
    void Engage(sv::Transform& target);
    void Die();
};
