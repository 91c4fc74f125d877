#pragma once
// The real menu scene on a fresh data folder, with helpers that act as a player's taps do.
#include <gtest/gtest.h>

#include <string>

#include "content/GameData.hpp"
#include "content/SceneRegistry.hpp"
#include "menus/MainMenuManager.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/UiSystem.hpp"
#include "services/Analytics.hpp"
#include "support/TestWorld.hpp"

class MenuFixture : public svtest::TestWorld {
  protected:
    void SetUp() override {
        TestWorld::SetUp();
        static auto data = content::LoadGameData();
        content::RegisterScenes(*engine, data);
        Analytics::ClearEvents();
    }
    void TearDown() override {
        MainMenuManager::otherModNum = 0;
        MainMenuManager::sceneNum = 1;
        MainMenuManager::isBackPressed = MainMenuManager::isNextPressed = MainMenuManager::isWeaponPressed =
            false;
        TestWorld::TearDown();
    }
    // Loads the menu and lets its start-up run.
    MainMenuManager& OpenMenu() {
        engine->scenes.Load(content::kMainMenuScene);
        Frames(3);
        MainMenuManager* m = MainMenuManager::instance.get();
        EXPECT_NE(m, nullptr);
        return *m;
    }
    // A returning player who has named themself and finished the guide.
    void Veteran() {
        engine->prefs.SetString("PlayerName", "Tester");
        engine->prefs.SetInt("GamePlayTutorial", 1);
    }
    sv::SceneObject* Obj(const std::string& name) { return world().Find(name); }
    bool Shown(const sv::Ref<sv::SceneObject>& o) { return o && o->activeInHierarchy(); }
    // A tap on the control's visible centre; false when nothing pressable was there.
    bool Tap(const std::string& name) {
        sv::SceneObject* o = Obj(name);
        if (!o) return false;
        const bool took = engine->System<sv::UiSystem>().Click(*o) != nullptr;
        Frames(1);
        return took;
    }
    bool Interactable(sv::SceneObject* o) {
        auto* s = o ? o->Get<sv::Control>() : nullptr;
        return s && s->interactable();
    }
    bool Fired(const std::string& event) {
        for (auto& e : Analytics::Events())
            if (e.name == event) return true;
        return false;
    }
};
