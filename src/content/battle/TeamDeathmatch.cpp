#include "content/battle/TeamDeathmatch.hpp"

#include <memory>
#include <string>

#include "content/art/GameAudio.hpp"
#include "content/battle/EnemyPrefabs.hpp"
#include "content/battle/TdmScreens.hpp"
#include "content/battle/TeamLook.hpp"
#include "content/battle/TeamSpawns.hpp"
#include "match/GameManager.hpp"
#include "match/MultiplayerMode.hpp"
#include "match/ProtectionMatPlayer.hpp"
#include "match/ProtectionMaterial.hpp"
#include "platform/core/Engine.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/Renderer.hpp"

namespace content {
namespace {

std::shared_ptr<sv::Material> Paint(const std::string& name, sv::Color c) {
    auto m = std::make_shared<sv::Material>(name);
    m->color = c;
    return m;
}

void Piece(sv::Transform& on, const char* name, const char* mesh, sv::Vector3 at, sv::Vector3 size,
           const std::shared_ptr<sv::Material>& mat) {
    auto& o = sv::CreateObject(name, &on);
    o.SetLayer(on.object().layer());
    o.transform().SetLocalPosition(at);
    o.transform().SetLocalScale(size);
    o.AddComponent<sv::MeshInstance>(mesh, mat);
}

// The shapes that tell the teams apart without their colours.
void TeamShapes(sv::SceneObject& root, int team) {
    sv::Transform* head = root.transform().Find("Model/Hips/Spine/Chest/Neck/Head");
    sv::Transform* chest = root.transform().Find("Model/Hips/Spine/Chest");
    if (!head || !chest) return;
    if (team == kGreenTeam) {
        auto helmet = Paint("GreenHelmet", {0.30f, 0.48f, 0.30f, 1});
        auto band = Paint("GreenBand", {0.95f, 0.95f, 0.92f, 1});
        Piece(*head, "RoundHelmet", "Sphere", {0, 0.08f, 0}, {0.32f, 0.2f, 0.32f}, helmet);
        Piece(*chest, "LeftBand", "Cube", {-0.27f, 0.06f, 0}, {0.08f, 0.2f, 0.32f}, band);
        Piece(*chest, "RightBand", "Cube", {0.27f, 0.06f, 0}, {0.08f, 0.2f, 0.32f}, band);
    } else {
        auto helmet = Paint("RedHelmet", {0.12f, 0.05f, 0.05f, 1});
        auto strap = Paint("RedStrap", {0.05f, 0.05f, 0.05f, 1});
        Piece(*head, "SquareHelmet", "Cube", {0, 0.1f, 0}, {0.32f, 0.14f, 0.32f}, helmet);
        Piece(*head, "Crest", "Cube", {0, 0.22f, 0}, {0.05f, 0.12f, 0.34f}, helmet);
        Piece(*chest, "CrossStrap", "Cube", {0, 0, 0.16f}, {0.1f, 0.34f, 0.02f}, strap);
    }
}

void Protection(sv::SceneObject& root, float seconds) {
    static const std::shared_ptr<sv::Material> shield = Paint("SpawnShield", {0.65f, 0.9f, 1.0f, 1});
    auto& p = root.AddComponent<ProtectionMaterial>();
    p.ProtectoinMat = shield;
    p.protetctionTime = seconds;
    // The body: every part wearing the cloth.
    for (sv::MeshInstance* r : root.GetAllInChildren<sv::MeshInstance>(true)) {
        const auto& m = r->material();
        if (m && m->name.size() >= 5 && m->name.compare(m->name.size() - 5, 5, "Cloth") == 0)
            p.mesh.emplace_back(r);
    }
}

}  // namespace

sv::Prefab TeamBotPrefab(int team, float protectionSeconds) {
    sv::Prefab base = SquadSoldierPrefab(team);
    sv::Prefab p;
    p.name = base.name;
    p.build = [base, team, protectionSeconds](sv::SceneObject& root) {
        base.build(root);
        TeamShapes(root, team);
        Protection(root, protectionSeconds);
    };
    return p;
}

void SetUpTeamDeathmatch(const Environment& env, const GameData& data, battle::Hud& hud, GameManager& gm,
                         MultiplayerMode& mm, sv::SceneObject& player) {
    const TdmTable& t = data.tdm;
    const TeamSpawnGroups groups = BuildTeamSpawnGroups(env);
    mm.GreenTeamPos = &groups.green->transform();
    mm.redTeamPos = &groups.red->transform();
    mm.GreenTeamChars = {TeamBotPrefab(kGreenTeam, t.botProtectionSeconds)};
    mm.RedTeamChars = {TeamBotPrefab(kRedTeam, t.botProtectionSeconds)};
    mm.maxPlayersAllowed = t.maxPlayersAllowed;
    mm.maxPlayersAllowedPerTDM = t.maxPlayersAllowedPerTDM;
    mm.respawnSeconds = t.playerRespawnSeconds;
    mm.protectionSeconds = t.playerProtectionSeconds;
    battle::BuildTdmScreens(hud, gm, mm);
    // The tick of the team totals counting up (the results screen may have set it already).
    if (!gm.progressBarClip) gm.progressBarClip = GameClip("ui_progress_tick");

    // The player's protection look on what he sees of himself: the weapons in hand.
    auto& look = player.AddComponent<ProtectionMatPlayer>();
    look.protectionMat = Paint("PlayerSpawnShield", look.greenColor);
    if (sv::Transform* holder = player.transform().GetChild(0))
        for (sv::MeshInstance* r : holder->object().GetAllInChildren<sv::MeshInstance>(true))
            look.meshes.emplace_back(r);
}

}  // namespace content
