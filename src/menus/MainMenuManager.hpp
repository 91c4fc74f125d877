#pragma once
// The main menu. Its class-wide fields carry the next match's set-up across the scene change.
#include "platform/core/Object.hpp"

class MainMenuManager : public sv::Component {
public:
    // 0 campaign, 1 team deathmatch, 2 endless.
    static inline int otherModNum = 0;
    // Environment for the loading panel: campaign level / 20, or the chosen environment.
    static inline float sceneNum = 1;
    // Which panel the menu opens after a match.
    static inline bool isBackPressed = false;
    static inline bool isNextPressed = false;
    static inline bool isWeaponPressed = false;

    static inline sv::Ref<MainMenuManager> instance;
};
