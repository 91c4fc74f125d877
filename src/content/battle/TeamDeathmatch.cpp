/*
 * Prepares a battle scene for team deathmatch by filling the mode controller with spawn groups,
 * bot templates, limits and timings, and then having the screens built. Each bot template wraps
 * the ordinary squad soldier and adds a protection look to it after it is built. The player must
 * arrive here complete, with the weapons already under the camera, because their meshes are
 * collected once at the end.
 */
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

void Protection(sv::SceneObject& root, float seconds) {
    // Created on the first call and shared by every bot of both teams, so a change to this
    // material would show on all of them.
    static const std::shared_ptr<sv::Material> shield = Paint("SpawnShield", {0.65f, 0.9f, 1.0f, 1});
    auto& p = root.AddComponent<ProtectionMaterial>();
    p.ProtectoinMat = shield;
    p.protetctionTime = seconds;
    // The body: every part wearing the cloth.
    for (sv::MeshInstance* r : root.GetAllInChildren<sv::MeshInstance>(true)) {
        const auto& m = r->material();
        // Tests whether the material's name ends in "Cloth". The length check comes first because
        // size() - 5 would wrap around on a shorter name. For "RedCloth", 8 letters long, the
        // comparison starts at index 3.
        if (m && m->name.size() >= 5 && m->name.compare(m->name.size() - 5, 5, "Cloth") == 0)
            p.mesh.emplace_back(r);
    }
}

}  // namespace

sv::Prefab TeamBotPrefab(int team, float protectionSeconds) {
    sv::Prefab base = SquadSoldierPrefab(team);
    sv::Prefab p;
    p.name = base.name;
    // The base template is captured by copy because this function's local is gone when a bot is
    // built. Its build must run first, as the protection step searches the meshes it creates. Only
    // the name and the build function carry over.
    p.build = [base, protectionSeconds](sv::SceneObject& root) {
        base.build(root);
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
    // Child 0 is the camera holder made by BuildPlayer. Weapons added later would not be in this
    // list.
    if (sv::Transform* holder = player.transform().GetChild(0))
        for (sv::MeshInstance* r : holder->object().GetAllInChildren<sv::MeshInstance>(true))
            look.meshes.emplace_back(r);
}

}  // namespace content
