/*
 * Describes a soldier as a prefab whose build function fills in an empty root: health, squad
 * agent, nav agent, then four body parts. Each part is a child with its own collider, damage
 * multiplier and mesh. A death goes from the squad agent through a callback to the running match.
 */
#include "content/battle/BasicSoldier.hpp"

#include "content/battle/Arena.hpp"
#include "match/GameManager.hpp"
#include "platform/core/Engine.hpp"
#include "platform/kits/squad/HitBox.hpp"
#include "platform/kits/squad/SquadAgent.hpp"
#include "platform/nav/NavAgent.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/Renderer.hpp"

namespace content {
namespace {
// The centre is measured from the soldier's root and the size is the full extent. Lower spans
// heights 0 to 0.9, Upper 0.9 to 1.4, Chest 1.35 to 1.55 and Head 1.55 to 1.85.
struct BodyPart {
    const char* name;
    sv::Vector3 center;
    sv::Vector3 size;
    float multiplier;
};
// Body parts from the feet up; a head hit counts most.
const BodyPart kParts[] = {
    {"Lower", {0, 0.45f, 0}, {0.45f, 0.9f, 0.35f}, 0.75f},
    {"Upper", {0, 1.15f, 0}, {0.5f, 0.5f, 0.35f}, 1.0f},
    {"Chest", {0, 1.45f, 0}, {0.5f, 0.2f, 0.35f}, 1.2f},
    {"Head", {0, 1.7f, 0}, {0.28f, 0.3f, 0.28f}, 3.0f},
};
}  // namespace

sv::Prefab BasicSoldierPrefab(int team) {
    sv::Prefab p;
    p.name = team == 0 ? "Soldier" : (team == 1 ? "GreenSoldier" : "RedSoldier");
    // Captures just the team number, so the prefab can be copied and built long after this
    // function returns.
    p.build = [team](sv::SceneObject& root) {
        root.SetTag("AI");
        root.SetLayer(kLayerEnemy);
        auto& health = root.AddComponent<sv::squad::SoldierHealth>();
        health.health = health.maxHealth = 100;
        auto& agent = root.AddComponent<sv::squad::SquadAgent>();
        agent.team = team;
        agent.reportDeath = [](int t, bool byPlayer) {
            // Looked up at the moment of death and not captured, so a death with no match running
            // is simply not reported.
            if (auto* gm = GameManager::instance.get()) {
                gm->OnEnemyDestroy(t, byPlayer);
                // The count drops after the match has handled the death, whoever made the kill,
                // and stops at zero.
                if (gm->enemiesCount > 0) --gm->enemiesCount;
            }
        };
        auto& nav = root.AddComponent<sv::NavAgent>();
        nav.speed = 3.0f;
        nav.radius = 0.35f;
        nav.height = 1.8f;
        // One material per soldier, shared by the four parts: tinting it recolours this soldier
        // and no other.
        auto mat = std::make_shared<sv::Material>("SoldierCloth");
        mat->color = team == 2 ? sv::Color{0.6f, 0.2f, 0.2f, 1} : (team == 1 ? sv::Color{0.25f, 0.5f, 0.25f, 1}
                                                                              : sv::Color{0.35f, 0.38f, 0.3f, 1});
        for (const BodyPart& part : kParts) {
            auto& o = sv::CreateObject(part.name, &root.transform());
            // Part names double as tags, so whatever hits a collider can tell a head from a chest
            // by its tag.
            o.SetTag(part.name);
            o.SetLayer(kLayerEnemy);
            o.transform().SetLocalPosition(part.center);
            // A unit box scaled to the part: the collider and the drawn box agree.
            o.transform().SetLocalScale(part.size);
            o.AddComponent<sv::BoxCollider>();
            o.AddComponent<sv::squad::HitBox>().multiplier = part.multiplier;
            o.AddComponent<sv::MeshInstance>(std::string(part.name) == "Head" ? "Sphere" : "Cube", mat);
        }
    };
    return p;
}

}  // namespace content
