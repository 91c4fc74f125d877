#pragma once
// Parsing of the executable's options.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    std::optional<uint64_t> frames;
    uint64_t seed = 1;
    std::optional<std::string> dataDir;
    bool help = false;
    bool quiet = false;
    // Headless match played by the built-in pilot.
    bool autoplay = false;
    std::string mode = "campaign";
    int level = 1;
    int environment = 0;
    double maxSeconds = 900;
    std::string pilot = "average";      // the pilot's skill: novice, average or expert
    std::optional<std::string> record;  // --record FILE: save the pilot's run as a replay
    // --loadout P,A,B: the weapons the pilot owns and carries (backup, primary, secondary).
    std::optional<std::array<int, 3>> loadout;
    std::optional<std::string> replay;  // --replay FILE: play a saved run back
    // --mode, --level or --env was given: that match is started directly (headless and in
    // the window); otherwise autoplay goes through the start-up scene and the menu.
    bool matchChosen = false;
    // --via-menu: the pilot reaches the chosen team deathmatch through the menu and lobby.
    bool viaMenu = false;
    // --campaign-run N: through the menu, the next N open campaign levels.
    std::optional<int> campaignRun;
    // The window; these with --headless are an error.
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    // OpenGL ES 3.0 instead of desktop OpenGL 3.3 (--gles, or SARVORAK_GL=gles).
    bool gles = false;
    // --touch: the touch controls on a desktop, the mouse acting as one finger.
    bool touch = false;
    // --safe-area L,T,R,B: pixels at each edge the interface keeps clear (a phone's notch and
    // rounded corners), simulated on a desktop.
    std::optional<std::array<int, 4>> safeArea;
    std::optional<std::string> screenshot;  // PNG of the last of --frames frames
    // Menu controls the window presses in order once the menu is up (for screenshots).
    std::vector<std::string> menuPanel;
    // Buttons and axes scripted over frames of a chosen match in the window (--input).
    std::string inputScript;
};

inline constexpr int kMinWindowSide = 160;
inline constexpr int kMaxWindowSide = 16384;

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line is fine
};

// "L,T,R,B": four whole numbers of pixels, each at most kMaxWindowSide; false with the
// reason in error.
bool ParseSafeArea(const std::string& text, std::array<int, 4>& out, std::string& error);
// Weapon numbers of a loadout: a pistol (0..kLastBackupWeapon) and two different main weapons
// (kFirstMainWeapon..kLastMainWeapon; the grenade goes in no slot).
inline constexpr int kLastBackupWeapon = 2, kFirstMainWeapon = 3, kLastMainWeapon = 14;
// "P,A,B"; false with the reason in error.
bool ParseLoadout(const std::string& text, std::array<int, 3>& out, std::string& error);

ParseResult ParseOptions(const std::vector<std::string>& args);
std::string Usage();

}  // namespace app
