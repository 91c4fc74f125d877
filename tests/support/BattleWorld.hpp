#pragma once
// A test world with the game's own scenes registered, for tests that play in a real battle
// scene (its player rig, HUD, weapons and match manager) rather than a hand-built one. It
// starts in campaign mode (set MainMenuManager::otherModNum after SetUp for another).
#include <memory>

#include "support/TestWorld.hpp"

class GameManager;
namespace content {
struct GameData;
}

namespace svtest {

class BattleWorld : public TestWorld {
  protected:
    void SetUp() override;
    // Campaign mode again for whatever runs next in the program.
    void TearDown() override;
    // A second run of the game on the same data folder, with the game's scenes registered again.
    void Restart();
    // The shipped tables, loaded once for the whole test program.
    static std::shared_ptr<const content::GameData> DataPtr();
    static const content::GameData& Data() { return *DataPtr(); }
    // Loads campaign level `globalLevel` into the battle scene of `buildIndex`, runs two frames,
    // turns enemy spawning off and removes the soldiers already placed, so the test decides
    // what happens. Fails the test (and returns null) when the scene has no match manager.
    GameManager* QuietMatch(int globalLevel = 1, int buildIndex = 2);
    // Removes every soldier now in the scene at once.
    void RemoveSoldiers();
};

}  // namespace svtest
