/*
 * Handles what happens when the player touches a pickup or a supply crate, and how long pickup
 * texts and effects live. CollectMoney applies its effect at once and destroys itself, while
 * AirDropScript stops time and hands its reward to the collect button of the reward panel. The
 * timed components share one pattern: OnCreate exposes a method by name, and OnEnabled schedules
 * it afresh. GameManager and FloatingPoints are reached through their instance pointers, which are
 * checked for null before use.
 */
#include "match/Pickups.hpp"

#include <algorithm>

#include "enemies/LiveEnemy.hpp"
#include "enemies/NPC.hpp"
#include "match/FloatingPoints.hpp"
#include "match/GameManager.hpp"
#include "match/MatchPlatform.hpp"
#include "platform/core/Engine.hpp"
#include "platform/kits/ObjectPool.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/UiRect.hpp"
#include "platform/ui/UiSystem.hpp"
#include "player/PlayerHealth.hpp"
#include "player/PlayerInventory.hpp"
#include "weapons/WeaponReloadSystem.hpp"

namespace {

void Float(const std::string& text, int style) {
    if (auto* f = FloatingPoints::instance.get()) f->floatingPickupTexts(text, style);
}

bool Has(const std::string& s, const char* part) {
    return s.find(part) != std::string::npos;
}

// The medkit's glow around the player, as the medkit button makes it.
void BoostAroundPlayer(GameManager& gm, sv::Transform& player) {
    if (!gm.boostUpParticle.valid()) return;
    const sv::Vector3 at = player.position();
    // The height comes from the prefab, while x and z come from the player, with 0.3 added to z.
    sv::Spawn(gm.boostUpParticle, {at.x, gm.boostUpParticle.position.y, at.z + 0.3f},
              gm.boostUpParticle.rotation, &player);
}

// Passes null through, so lookups can be nested, as the crate does for its panel, without a check
// at each level.
sv::SceneObject* ChildOf(sv::SceneObject* o, int i) {
    sv::Transform* t = o ? o->transform().GetChild(i) : nullptr;
    return t ? &t->object() : nullptr;
}

}  // namespace

// ---- CollectMoney --------------------------------------------------------------------------

void CollectMoney::OnCreate() {
    // The scheduling calls below name the method by this same string, so a rename has to change
    // all of them together.
    Expose("Expire", &CollectMoney::Expire);
}

void CollectMoney::OnStart() {
    if (sv::SceneObject* p = sv::engine().world.FindWithTag("Player")) {
        Player = p;
        inventory = p->Get<PlayerInventory>();
    }
}

void CollectMoney::OnEnabled() {
    // A pickup that is enabled again gets its full timeToDestroy; without the cancel, the earlier
    // timer could still end it too soon.
    if (IsScheduled("Expire")) CancelScheduled("Expire");
    Schedule("Expire", timeToDestroy);
}

void CollectMoney::Expire() {
    sv::Destroy(object());
}

void CollectMoney::OnTriggerBegin(sv::Collider& other) {
    // The player's controller and his hit capsule may both touch it in one step.
    if (collected_ || !other.object().HasTag("Player")) return;
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    // Set only once the manager is known to exist, so a touch without one does not use the pickup
    // up. Destroy at the end of the method does not replace this flag, as a second contact may
    // arrive in the same step.
    collected_ = true;
    sv::Transform& player = other.object().transform();
    // The flags are tested in the order money, medKit, ammo, and only the first one set takes
    // effect.
    if (money) {
        gm->CashPickupUpdate();
        gm->PlayPickupSound("Money");
        Float(" + 300 Coins", 2);
    } else if (medKit) {
        gm->PlayPickupSound("MedKit");
        BoostAroundPlayer(*gm, player);
        static constexpr int kHeal[] = {10, 12, 15};
        // The upper bound of Range has to be exclusive here, since kHeal has just the indexes 0 to
        // 2.
        const int n = kHeal[sv::Rng().Range(0, 3)];
        PlayerHealth* health = other.object().Get<PlayerHealth>();
        // At full health the medkit is still consumed and only the text differs. Below that the
        // result is capped at 100: 95 with a roll of 12 ends on 100, although the text reads + 12.
        if (!health || health->health >= 100) {
            Float(" Health is Full", 1);
        } else {
            Float(" + " + std::to_string(n) + " Health", 1);
            health->health = std::min(health->health + n, 100);
        }
    } else if (ammo) {
        gm->PlayPickupSound("Ammo");
        PlayerInventory* inv = inventory.get();
        // The inventory found in OnStart may be unset, so the object that was touched is asked as
        // well.
        if (!inv) inv = other.object().Get<PlayerInventory>();
        sv::Transform* weapon = inv ? inv->GetActiveWeapon() : nullptr;
        WeaponReloadSystem* reload = weapon ? weapon->object().Get<WeaponReloadSystem>() : nullptr;
        if (reload) {
            const std::string& name = weapon->object().name();
            int n;
            // The weapon class is read from the object's name, with upper and lower case
            // mattering. Launchers get 2 to 5 rounds, snipers and shotguns 6 to 12, anything else
            // 10, 20 or 30, so a renamed weapon may fall into another group. Both spellings of the
            // sniper name are matched.
            if (Has(name, "Launcher")) {
                n = sv::Rng().Range(2, 6);
            } else if (Has(name, "Sniper") || Has(name, "snniper") || Has(name, "Shotgun")) {
                n = sv::Rng().Range(6, 13);
            } else {
                static constexpr int kRounds[] = {10, 20, 30};
                n = kRounds[sv::Rng().Range(0, 3)];
            }
            Float(" + " + std::to_string(n) + " Ammo", 0);
            reload->SetClipCount(reload->clipCount + n);
        }
    }
    sv::Destroy(object());
}

// ---- AirDropScript -------------------------------------------------------------------------

void AirDropScript::OnTriggerBegin(sv::Collider& other) {
    if (opened_) return;
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    sv::SceneObject& root = other.transform().root().object();
    // An enemy that has just been spawned inside the crate: it goes, and the next one comes at
    // once somewhere else. Our soldiers' spine collider is their "Upper" body part.
    if (root.HasTag("AI") && !other.object().HasTag("AIBox") &&
        (other.object().name() == "Spine" || other.object().name() == "Upper")) {
        NPC* npc = root.Get<NPC>();
        // Only an enemy with this flag still set is replaced; others pass without effect. Its live
        // count is released before the replacement is requested. In either case the return keeps
        // the crate closed for the player.
        if (npc && npc->airDropCollisionCheck) {
            enemies::ReleaseLiveCount(root);
            sv::Destroy(root);
            gm->EnemySpawnAtRightPlace();
        }
        return;
    }
    if (!root.HasTag("Player")) return;
    // Reached as the level is decided: the results own the screen, and a reward panel over them
    // would stop the clock they count on.
    if (gm->levelFinished) return;
    opened_ = true;
    // 1, 2.
    sv::Time().SetTimeScale(0);
    // The type is also the index of the picture under the panel's content: 3 is coins, 4 a medkit,
    // 5 grenades. Coins come as 500, 1000, 1500 or 2000, grenades as 2 or 3, and a medkit keeps
    // the value 1. Reordering the panel's children would break this link.
    const int rewardType = sv::Rng().Range(3, 6);
    int value = 1;
    if (rewardType == 3)
        value = 500 * sv::Rng().Range(1, 5);
    else if (rewardType == 5)
        value = sv::Rng().Range(2, 4);
    // 3.
    gm->PlayUISound(sound);
    // 4. The collect button pays this crate only.
    sv::SceneObject* panel = gm->RewardPanel.get();
    sv::SceneObject* content = ChildOf(panel, 1);
    if (sv::SceneObject* collect = ChildOf(content, 6))
        if (auto* button = collect->Get<sv::Button>()) {
            // The panel's button is shared between crates, so a listener left by an earlier one
            // would pay its reward again. The new listener copies type and value because this
            // crate is destroyed at the end of the method, before the click.
            button->onClick.RemoveAllListeners();
            button->onClick.AddListener([rewardType, value] {
                if (auto* m = GameManager::instance.get()) m->CollectReward(rewardType, value);
            });
        }
    for (int i = 3; i <= 5; ++i)
        if (sv::SceneObject* picture = ChildOf(content, i)) picture->SetActive(i == rewardType);
    static const char* kKinds[] = {"</color> COINS", "</color> MEDKIT", "</color> GRENADES"};
    // For type 3 and value 1500 the text is an orange 1500 followed by COINS in the normal colour;
    // the closing tag is part of each kKinds entry. Subtracting 3 turns the child index into an
    // array index.
    SetText(ChildOf(ChildOf(content, rewardType), 0),
            "<color=orange>" + std::to_string(value) + kKinds[rewardType - 3]);
    if (panel) panel->SetActive(true);
    // 5.
    sv::Destroy(object());
}

// ---- LerpPickupText ------------------------------------------------------------------------

void LerpPickupText::OnCreate() {
    Expose("Remove", &LerpPickupText::Remove);
}

void LerpPickupText::OnEnabled() {
    // Enabling the text again restarts both the 0.6 s wait and the removal timer.
    time = 0;
    if (IsScheduled("Remove")) CancelScheduled("Remove");
    Schedule("Remove", 4.0f);
}

void LerpPickupText::Remove() {
    sv::Destroy(object());
}

void LerpPickupText::OnFrame() {
    time += sv::Time().FrameTime();
    if (time < 0.6f) return;
    // A step a frame, a tenth of half the screen's height in pixels, in canvas units.
    const int half = sv::engine().System<sv::UiSystem>().screenHeight() / 2;
    float scale = 1;
    // On a screen 1080 pixels high half is 540, so a step is 54 pixels, or 27 canvas units at a
    // scale factor of 2. The lower limit of 0.01 keeps the division below from dividing by zero.
    if (auto* canvas = GetInParent<sv::Canvas>()) scale = std::max(canvas->ScaleFactor(), 0.01f);
    if (auto* r = Get<sv::UiRect>())
        r->SetAnchoredPosition(r->anchoredPosition() +
                               sv::Vector2(0, 0.1f * static_cast<float>(half) / scale));
}

// ---- DestroyObject -------------------------------------------------------------------------

void DestroyObject::OnCreate() {
    Expose("Delay", &DestroyObject::Delay);
}

// The lifetime depends on the object's name, so renaming an effect can change how long it stays.
void DestroyObject::OnEnabled() {
    const std::string& name = object().name();
    const float life = Has(name, "PlayerBoost") || Has(name, "Head") ? Time : 1.0f;
    if (IsScheduled("Delay")) CancelScheduled("Delay");
    Schedule("Delay", life);
}

void DestroyObject::Delay() {
    if (isPoolObject) {
        // Without a pool, or when the pool's Return gives false, control falls through to Destroy,
        // so the object does not stay in the scene.
        if (auto* pool = sv::engine().FindSystem<sv::ObjectPool>(); pool && pool->Return(object())) return;
    }
    sv::Destroy(object());
}

// Clears the matching once-only flag on FloatingPoints when a warning text goes away. Health is
// tested first, so a name holding both words clears only the medkit flag.
void DestroyObject::OnDisabled() {
    auto* f = FloatingPoints::instance.get();
    if (!f) return;
    const std::string& name = object().name();
    if (Has(name, "Health"))
        f->InstantiateOnceMedkit = false;
    else if (Has(name, "Grenade"))
        f->InstantiateOnceGrenade = false;
}

// ---- DestroyerBoundary ---------------------------------------------------------------------

void DestroyerBoundary::OnTriggerBegin(sv::Collider& other) {
    // The result of Return is not used here: unlike DestroyObject::Delay, this volume does not
    // destroy what the pool refuses.
    if (auto* pool = sv::engine().FindSystem<sv::ObjectPool>()) pool->Return(other.object());
}
