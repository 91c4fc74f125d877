#include "menus/DisplayOptions.hpp"

#include <algorithm>
#include <cmath>

#include "menus/PrefKeys.hpp"
#include "platform/core/Engine.hpp"
#include "platform/ui/Canvas.hpp"

namespace menus {

namespace {
constexpr sv::Color Rgb(int r, int g, int b) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, 1};
}
}  // namespace

const Palette& StandardPalette() {
    static const Palette p{
        .teamGreen = Rgb(77, 191, 89),
        .teamRed = Rgb(217, 64, 51),
        .crosshair = sv::Color::Green(),
        .onTarget = sv::Color::Red(),
        .healthHigh = Rgb(77, 191, 89),
        .healthMid = Rgb(242, 191, 38),
        .healthLow = Rgb(217, 56, 46),
        .good = Rgb(77, 191, 89),
        .danger = Rgb(204, 56, 46),
    };
    return p;
}

const Palette& ColorBlindPalette() {
    // Blue against orange for the teams (dark against light), white against vermilion for the
    // crosshair, and sky blue / yellow / vermilion for health: told apart by lightness and by
    // the blue-yellow axis that every common colour vision keeps.
    static const Palette p{
        .teamGreen = Rgb(0, 114, 178),
        .teamRed = Rgb(230, 159, 0),
        .crosshair = sv::Color::White(),
        .onTarget = Rgb(213, 94, 0),
        .healthHigh = Rgb(86, 180, 233),
        .healthMid = Rgb(240, 228, 66),
        .healthLow = Rgb(213, 94, 0),
        .good = Rgb(0, 114, 178),
        .danger = Rgb(213, 94, 0),
    };
    return p;
}

bool ColorBlindModeOn() {
    return sv::Preferences().GetInt(prefkey::ColorBlindMode) == 1;
}

const Palette& CurrentPalette() {
    return ColorBlindModeOn() ? ColorBlindPalette() : StandardPalette();
}

sv::Color TeamColor(int team) {
    const Palette& p = CurrentPalette();
    return team == 1 ? p.teamGreen : p.teamRed;
}

float InterfaceScale() {
    const float s = sv::Preferences().GetFloat(prefkey::InterfaceScale);
    if (s == 0.0f || !std::isfinite(s)) return prefdefault::InterfaceScale;
    return std::clamp(s, kInterfaceScaleMin, kInterfaceScaleMax);
}

float MenuInterfaceScale() {
    // The menu canvas already fits its whole layout to the screen along one side, so there is
    // no room to grow along that side.
    return std::min(InterfaceScale(), 1.0f);
}

void ApplyInterfaceScale(sv::Canvas& canvas) {
    canvas.userScale = InterfaceScale();
}

}  // namespace menus
