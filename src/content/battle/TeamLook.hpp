#pragma once
// How the two teams look, kept in one place so a colour-blind palette can replace the colours:
// green is light and red is dark, so they differ in lightness and not in hue alone, and each
// has its own shapes (green a round helmet and white shoulder bands, red a square helmet with
// a crest and a dark cross-strap; on screen green's mark is a circle and red's a square).
#include "platform/math/Math.hpp"

namespace content {

inline constexpr int kGreenTeam = 1;
inline constexpr int kRedTeam = 2;

// The cloth and interface colour of a team (0: the mission enemies' own colour).
sv::Color TeamColour(int team);
// The team's colour on the dark interface panels: red is lightened there to read at all.
sv::Color TeamUiColour(int team);
// A kit bot's dress: uniform, vest and the colour of its shape cue (green's light arm bands,
// red's dark cross of straps). With the colour-blind option on, the uniforms take that
// palette's team colours (blue and orange, dark against light).
sv::Color TeamUniformColour(int team);
sv::Color TeamVestColour(int team);
sv::Color TeamMarkColour(int team);
// The sprite of the team's mark on screen.
const char* TeamMarkSprite(int team);

}  // namespace content
