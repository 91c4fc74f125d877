/*
 * Adds the game's own scenes to the plain test engine and quiets a chosen campaign level for a
 * test. Scenes are registered on one engine object, so SetUp and Restart both register them after
 * the base class has built a new one.
 */
#include "support/BattleWorld.hpp"

#include <gtest/gtest.h>

#include "content/GameData.hpp"
#include "content/SceneRegistry.hpp"
#include "match/GameManager.hpp"
#include "menus/MainMenuManager.hpp"
#include "menus/PrefKeys.hpp"
#include "platform/core/Engine.hpp"
#include "platform/kits/squad/SquadAgent.hpp"

namespace svtest {

void BattleWorld::SetUp() {
    TestWorld::SetUp();
    // TestWorld::SetUp calls its own Restart, which is not virtual, so the scenes have to be
    // registered here as well.
    content::RegisterScenes(*engine, DataPtr());
    MainMenuManager::otherModNum = 0;
    // A player past the first match's guide: it would pause every match the tests play.
    engine->prefs.SetInt(menus::prefkey::GamePlayTutorial, 1);
}

void BattleWorld::TearDown() {
    MainMenuManager::otherModNum = 0;
    TestWorld::TearDown();
}

void BattleWorld::Restart() {
    TestWorld::Restart();
    content::RegisterScenes(*engine, DataPtr());
}

std::shared_ptr<const content::GameData> BattleWorld::DataPtr() {
    static auto data = content::LoadGameData();
    return data;
}

void BattleWorld::RemoveSoldiers() {
    // A tagged object without a SquadAgent is left alone.
    for (sv::SceneObject* ai : world().FindAllWithTag("AI"))
        if (auto* a = ai->Get<sv::squad::SquadAgent>()) a->DestroyNow();
}

GameManager* BattleWorld::QuietMatch(int globalLevel, int buildIndex) {
    engine->prefs.SetInt(menus::prefkey::LastPlayedLevel, globalLevel);
    engine->scenes.Load(buildIndex);
    Frames(2);
    GameManager* gm = GameManager::instance.get();
    EXPECT_NE(gm, nullptr) << "no match manager in build index " << buildIndex;
    if (!gm) return nullptr;
    // Turned off only after the two frames, so the next line also clears soldiers those frames
    // brought in.
    gm->SpawnEnemies = false;
    RemoveSoldiers();
    return gm;
}

}  // namespace svtest
