#pragma once
// The player's display options, read where a scene is built: the colour palette (the usual
// one, or one that stays readable without telling red from green) and the interface scale.
// Everything that shows a team or a state in colour takes it from here.
#include "platform/math/Math.hpp"

namespace sv {
class Canvas;
}

namespace menus {

// Team and state colours. In the colour-blind palette every pair that must be told apart
// differs in lightness as well as hue and never leans on red against green.
struct Palette {
    sv::Color teamGreen;   // the player's team (team index 1)
    sv::Color teamRed;     // the other team (team index 2)
    sv::Color crosshair;   // the crosshair at rest
    sv::Color onTarget;    // the crosshair while the aim is on an enemy
    sv::Color healthHigh;  // health bar: 0.65 and more
    sv::Color healthMid;   // 0.3 and more
    sv::Color healthLow;   // below 0.3
    sv::Color good;        // confirmations, gains
    sv::Color danger;      // warnings, losses
};

const Palette& StandardPalette();
const Palette& ColorBlindPalette();
// The palette the saved option picks (ColorBlindMode 1: the colour-blind one).
const Palette& CurrentPalette();
bool ColorBlindModeOn();
// Colour of a team index as the match numbers them: 1 green team, 2 red team; anything else
// (mission enemies, 0) takes the red team's colour.
sv::Color TeamColor(int team);

// Interface scale: an absent key reads 0.0 and means 1.0; anything outside the slider's range
// (or not a number) is brought inside it.
inline constexpr float kInterfaceScaleMin = 0.8f;
inline constexpr float kInterfaceScaleMax = 1.25f;
float InterfaceScale();
// The scale for the menus: their canvas already fits the whole layout to the screen along one
// side, so they take a smaller size but never a larger one.
float MenuInterfaceScale();
// Puts the saved scale on a canvas (the HUD's and the match's panels).
void ApplyInterfaceScale(sv::Canvas& canvas);

}  // namespace menus
