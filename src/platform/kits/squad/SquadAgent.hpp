#pragma once
// A squad-AI soldier: its team, its health, what happens when it dies, and removal at once.
// The kit knows nothing of the game: the match and the loot drop are reached through hooks
// that the scene wires when it builds the soldier.
#include <functional>

#include "platform/core/Object.hpp"
#include "platform/kits/squad/SoldierHealth.hpp"

namespace sv::squad {

class SquadAgent : public Component {
  public:
    // 0 mission enemy, 1 green team, 2 red team.
    int team = 0;
    // The player fights on the green team.
    static constexpr int kPlayerTeam = 1;
    Ref<SoldierHealth> health;
    // Seconds the body stays after death before the object is removed.
    float corpseSeconds = 5.0f;
    // Height of the middle of the body above the object, where others look and shoot.
    float bodyCentreHeight = 1.1f;
    // A richer soldier that does its own death (fall, accounting, removal): the agent then only
    // records that it died.
    bool ownerHandlesDeath = false;

    // Reports the death to the match: (team, killedByPlayer).
    std::function<void(int team, bool killedByPlayer)> reportDeath;
    // Drops the soldier's loot (wired to the enemy's hit-effects component).
    std::function<void()> dropLoot;
    // Extra death work of richer soldiers (rag doll, stopping guns and legs).
    std::function<void()> onDeath;

    bool dead() const { return dead_; }
    bool IsHostileTo(int otherTeam) const { return otherTeam != team; }
    bool hostileToPlayer() const { return team != kPlayerTeam; }
    Vector3 BodyCentre() const { return transform().position() + math::kUp * bodyCentreHeight; }
    // Removes the soldier at once, without death report or loot (a decided match).
    void DestroyNow();
    // Shows or hides the aim-assist box of a living soldier.
    void SetAimAssist(bool on);

    void OnCreate() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

  private:
    void Die(bool killedByPlayer);
    bool dead_ = false;
};

}  // namespace sv::squad
