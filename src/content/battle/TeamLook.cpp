#include "content/battle/TeamLook.hpp"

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

const char* TeamMarkSprite(int team) {
    return team == kGreenTeam ? "circle" : "solid";
}

}  // namespace content
