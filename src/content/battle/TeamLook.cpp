/*
 * Chooses colours and mark shapes from a team number, with the interface, uniform and vest colours
 * derived from one another where they can be. Just the uniform, and the vest through it, follows
 * the colour-blind option.
 */
#include "content/battle/TeamLook.hpp"

#include <algorithm>

#include "menus/DisplayOptions.hpp"

namespace content {

sv::Color TeamColour(int team) {
    switch (team) {
        case kGreenTeam:
            return {0.55f, 0.82f, 0.52f, 1};  // light
        case kRedTeam:
            return {0.45f, 0.10f, 0.08f, 1};  // dark
        default:
            return {0.35f, 0.38f, 0.3f, 1};
    }
}

sv::Color TeamUiColour(int team) {
    if (team == kRedTeam) return {1.0f, 0.5f, 0.45f, 1};
    return TeamColour(team);
}

sv::Color TeamUniformColour(int team) {
    if (team != kGreenTeam && team != kRedTeam) return TeamColour(team);
    if (menus::ColorBlindModeOn()) {
        // The option is read at each call, so a colour already handed out does not change with it.
        // A channel of 0.5 becomes 0.59, while 0.9 would reach 1.03 and is held at 1.
        const sv::Color c = menus::TeamColor(team);
        // A touch lighter than the interface's: cloth in shade reads darker than a panel.
        return {std::min(c.r * 1.1f + 0.04f, 1.0f), std::min(c.g * 1.1f + 0.04f, 1.0f),
                std::min(c.b * 1.1f + 0.04f, 1.0f), 1};
    }
    return team == kGreenTeam ? sv::Color{0.42f, 0.72f, 0.36f, 1} : sv::Color{0.78f, 0.2f, 0.14f, 1};
}

sv::Color TeamVestColour(int team) {
    // Darkens the uniform instead of naming a colour, so the vest follows the palette too. Green's
    // 0.72 channel becomes about 0.27.
    const sv::Color u = TeamUniformColour(team);
    const float k = team == kGreenTeam ? 0.38f : 0.55f;
    return {u.r * k, u.g * k, u.b * k, 1};
}

sv::Color TeamMarkColour(int team) {
    // Any team other than green gets the dark colour, including 0.
    return team == kGreenTeam ? sv::Color{0.95f, 0.95f, 0.92f, 1} : sv::Color{0.06f, 0.05f, 0.05f, 1};
}

const char* TeamMarkSprite(int team) {
    return team == kGreenTeam ? "circle" : "solid";
}

}  // namespace content
