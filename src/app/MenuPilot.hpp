#pragma once
// The built-in player on the menus. It knows the menu only as a person does: controls with
// names on the screen. It finds the control it wants by its object name, checks that it is
// shown, pressable and not covered by something else, and taps the centre of its on-screen
// rectangle with a finger through the input layer, with a short human pause between taps. It
// follows the first-run guide's pointers when they are up, writes a name into the name entry,
// closes message panels, scrolls a level list when the level it wants lies outside the view,
// and otherwise walks the campaign route: play, the chapter, the level, combat, start.
// Between matches it also shops (MenuPilotShop.cpp): the dearest weapon its coins can pay for,
// bought in the weapon store and put in the primary slot from the pre-combat card, and two
// medkits when it has none.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Random.hpp"
#include "platform/math/Math.hpp"

namespace sv {
class Engine;
class SceneObject;
class ScrollView;
}  // namespace sv

namespace app {

class MenuPilot {
  public:
    explicit MenuPilot(uint64_t seed);

    // The campaign level to reach, global 1..100; a new menu visit starts its route again.
    void SetCampaignTarget(int globalLevel);
    int campaignTarget() const { return target_; }
    // Team deathmatch in that environment (1..5) instead: play, the mode, the environment,
    // then the lobby fills by itself and the pre-combat panel's start.
    void SetTeamDeathmatchTarget(int environment);

    // This frame's move in the menu; call before each Step while the menu is the active scene.
    // True once it has pressed the start of the match.
    bool ActInMenu(sv::Engine& engine);

    // The start-up scene's part: answers the consent form (refusing unless told to allow, which
    // keeps a run free of advertisements) and closes a house advertisement once it may be
    // closed. Call before each Step while the start-up scene is the active one.
    void ActAtStartup(sv::Engine& engine);
    void SetConsentAnswer(bool allow) { allowAds_ = allow; }

    // Taps the shown, pressable control of that name (results panels); false when there is
    // none free to press right now.
    bool Press(sv::Engine& engine, const std::string& name);

    // Names of the controls it pressed, in order.
    const std::vector<std::string>& pressed() const { return pressed_; }
    // What it is doing or waiting for, for error messages.
    const std::string& state() const { return state_; }

  private:
    struct Control {
        sv::SceneObject* object = nullptr;
        sv::Vector2 point{0};              // centre of the visible part of its rectangle
        bool visible = false;              // some part of it is on screen, inside its clip
        bool free = false;                 // pressable and the topmost thing at that point
        sv::ScrollView* scroll = nullptr;  // the scroll view it lies in, if any
    };
    std::optional<Control> Find(sv::Engine& engine, const std::string& name) const;
    bool TextShown(sv::Engine& engine, const std::string& text) const;
    void Tap(sv::Engine& engine, const Control& c, const std::string& name);
    void ScrollTowards(sv::Engine& engine, const Control& c);
    void Pause(int minFrames, int maxFrames);
    // Playing a tape back, the tape's input does the pressing; the pilot only takes over what
    // it noted it pressed in this frame, so its record reads as it did. True when `name` was one.
    bool FollowTape(sv::Engine& engine, const std::string& name);
    bool NameEntry(sv::Engine& engine);
    // One step of shopping; true when it acted (or waits on a shop step) this frame.
    bool Shop(sv::Engine& engine);
    bool ShopPress(sv::Engine& engine, const std::string& name, int nextStep);
    // The coins in the header, as the screen shows them.
    int CoinsShown(sv::Engine& engine) const;

    sv::Random rng_;
    int target_ = 1;
    int cooldown_ = 0;
    int idleFrames_ = 0;
    bool chapterChosen_ = false;
    bool levelChosen_ = false;
    bool started_ = false;
    bool allowAds_ = false;
    bool tdm_ = false;
    int nameStep_ = 0;
    // Shopping: the step under way (0 none), how long it has waited, the weapon bought to go
    // into the primary slot, whether this menu visit has shopped.
    int shopStep_ = 0;
    int shopWait_ = 0;
    std::string shopWeapon_;
    bool shopped_ = false, medkitsTried_ = false;
    std::vector<std::string> bought_;
    std::vector<std::string> pressed_;
    std::string state_ = "waiting for the menu";
    uint64_t tapeFrameTaken_ = UINT64_MAX;  // the frame whose notes were last taken over
};

}  // namespace app
