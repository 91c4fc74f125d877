#pragma once
// A campaign match in miniature for the soldier tests: floor and nav mesh, a player with hit
// points, the match manager with one level record, and soldiers from the real templates.
#include "EnemyFixture.hpp"
#include "content/battle/EnemyPrefabs.hpp"
#include "enemies/AIControl.hpp"
#include "enemies/LiveEnemy.hpp"
#include "enemies/NPC.hpp"
#include "enemies/NPCStates.hpp"
#include "enemies/NPCVision.hpp"
#include "match/GameManager.hpp"
#include "match/LevelStats.hpp"
#include "menus/MainMenuManager.hpp"
#include "menus/PrefKeys.hpp"
#include "platform/kits/squad/HitBox.hpp"
#include "platform/nav/NavAgent.hpp"
#include "platform/ui/Text.hpp"
#include "player/PlayerHealth.hpp"

namespace svtest {

struct Shooting {
    float accuracy = 0.0f;
    int mode = 3;
    float rate = 1.0f;
};

class SoldierFixture : public EnemyFixture {
  protected:
    void SetUp() override {
        EnemyFixture::SetUp();
        MainMenuManager::otherModNum = 0;
    }
    // The arena, the player at `at` and the match manager; call before spawning soldiers.
    void Arena(sv::Vector3 at, Shooting s = {}, float half = 30) {
        engine->prefs.SetInt(menus::prefkey::LastPlayedLevel, 1);
        engine->prefs.SetFloat(menus::prefkey::SoundVolume, 1.0f);
        Floor(half);
        for (auto& w : walls) Wall(w.name, w.center, w.size, w.material);
        Bake();
        auto& p = Player(at);
        playerHealth = &p.AddComponent<PlayerHealth>();
        playerHealth->useRegeniration = false;
        auto& gmObj = sv::CreateObject("GameManager");
        gm = &gmObj.AddComponent<GameManager>();
        gm->Player = &p.transform();
        auto& spawns = sv::CreateObject("PlayerSpawns");
        auto& level = sv::CreateObject("Level1", &spawns.transform());
        level.transform().SetPosition(at);
        auto& stats = level.AddComponent<LevelStats>();
        stats.LevelTotalTime = 600;
        stats.LevelTotalEnemies = 10;
        stats.EnemyBulletAccuracy = s.accuracy;
        stats.BulletMode = s.mode;
        stats.FireRate = s.rate;
        gm->playerSpawnPositions = &spawns.transform();
        auto& kills = sv::CreateObject("Kills");
        kills.AddComponent<sv::Text>();
        gm->enemiesCountText = &kills;
        Frames(1);  // the match starts
    }
    NPC& Soldier(sv::Vector3 at, NPCType type = NPCType::Human, float yaw = 0) {
        auto& o = sv::Spawn(content::SoldierNPCPrefab(type), at, sv::math::Euler(0, yaw, 0));
        return *o.Get<NPC>();
    }
    // A soldier counted among the match's live enemies, as the match's own spawns are.
    NPC& CountedSoldier(sv::Vector3 at, NPCType type = NPCType::Human) {
        NPC& n = Soldier(at, type);
        enemies::MarkLiveEnemy(n.object());
        gm->enemiesCount += 1;
        return n;
    }
    std::string KillText() const { return gm->enemiesCountText->Get<sv::Text>()->text(); }
    // Damage through a body part's hit box, as the player's weapons do.
    void Shoot(NPC& n, const char* part, float amount) {
        for (auto* box : n.GetAllInChildren<sv::squad::HitBox>())
            if (box->object().name() == part) box->ApplyDamage(amount, 2.0f, {0, 0, 1}, true);
    }

    struct WallSpec {
        std::string name;
        sv::Vector3 center, size;
        const char* material = nullptr;
    };
    std::vector<WallSpec> walls;
    GameManager* gm = nullptr;
    PlayerHealth* playerHealth = nullptr;
};

}  // namespace svtest
