/*
 * Turns the command-line words into one Options value or one error message, and holds the help
 * text. ParseOptions walks the arguments once, checking each value as it is met, and only then
 * tests the options against each other, so their order on the command line does not decide which
 * combinations are accepted. The first problem found ends the parse, leaving options partly
 * filled, so a caller has to look at the error before using them. The small parsers for number
 * lists work on text alone and report through a return value and an error string.
 */
#include "app/CommandLine.hpp"

#include <algorithm>
#include <charconv>
#include <vector>

#include "app/InputScript.hpp"
#include "app/Pilot.hpp"

namespace app {
namespace {
// True only if the whole text is one decimal number that fits in 64 bits. from_chars takes no
// sign, leading space or base prefix for an unsigned type, so "-1", "+1" and " 1" all fail.
bool ParseUnsigned(const std::string& s, uint64_t& out) {
    if (s.empty()) return false;
    // On "12x" the number 12 is already in out when the function returns false, and on overflow
    // out keeps its old value, so out means nothing after a failure.
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The end pointer must reach the end of the text; the error code alone would let "12x" through
    // as 12.
    return ec == std::errc() && p == s.data() + s.size();
}
}  // namespace

namespace {
// "a,b,..": exactly `count` whole numbers separated by commas.
bool SplitWholeNumbers(const std::string& text, size_t count, std::vector<uint64_t>& out) {
    // After a failure out still holds the numbers read before the bad one, so callers must go by
    // the return value.
    out.clear();
    size_t p = 0;
    for (size_t i = 0; i < count; ++i) {
        // With no comma left, find gives npos and min turns it into the text's length, so the last
        // number is cut out like the others.
        const size_t c = std::min(text.find(',', p), text.size());
        uint64_t n = 0;
        // A comma must follow every number but the last. For count 3, "1,2" fails at the second
        // number (comma wanted, none there) and "1,2,3,4" at the third (comma found, none wanted).
        // Testing this before substr also keeps p within the text, since the loop only goes on
        // after a real comma. Empty pieces, as in "1,,3", fail in ParseUnsigned.
        if ((i + 1 < count) != (c < text.size()) || !ParseUnsigned(text.substr(p, c - p), n)) return false;
        out.push_back(n);
        p = c + 1;
    }
    return true;
}
}  // namespace

// Fills out in the order left, top, right, bottom. The values are written one by one as they pass,
// so a failure on the third leaves the first two in out; ParseOptions therefore hands in a
// temporary and copies it only on success.
bool ParseSafeArea(const std::string& text, std::array<int, 4>& out, std::string& error) {
    std::vector<uint64_t> n;
    if (!SplitWholeNumbers(text, 4, n)) {
        error = "--safe-area needs four whole numbers of pixels, left,top,right,bottom (e.g. 132,0,132,63), got '" +
                text + "'";
        return false;
    }
    for (size_t i = 0; i < 4; ++i) {
        // Compared as 64-bit numbers before the cast to int, so a huge value is refused rather
        // than wrapped into a small or negative inset.
        if (n[i] > uint64_t(kMaxWindowSide)) {
            error = "--safe-area insets are at most " + std::to_string(kMaxWindowSide) + " pixels, got '" +
                    text + "'";
            return false;
        }
        out[i] = int(n[i]);
    }
    return true;
}

// Unlike ParseSafeArea, checks all the numbers before writing any, so out is untouched on failure.
// The order is backup, primary, secondary.
bool ParseLoadout(const std::string& text, std::array<int, 3>& out, std::string& error) {
    std::vector<uint64_t> n;
    if (!SplitWholeNumbers(text, 3, n)) {
        error = "--loadout needs three weapon numbers, backup,primary,secondary (e.g. 0,12,7), got '" + text + "'";
        return false;
    }
    // The backup needs no lower bound because the numbers are unsigned and pistols start at 0. The
    // two main weapons share one range and must differ, so "0,7,7" is refused.
    if (n[0] > uint64_t(kLastBackupWeapon) || n[1] < uint64_t(kFirstMainWeapon) || n[1] > uint64_t(kLastMainWeapon) ||
        n[2] < uint64_t(kFirstMainWeapon) || n[2] > uint64_t(kLastMainWeapon) || n[1] == n[2]) {
        error = "--loadout: the backup is a pistol (0 to " + std::to_string(kLastBackupWeapon) +
                "), the primary and secondary two different main weapons (" + std::to_string(kFirstMainWeapon) +
                " to " + std::to_string(kLastMainWeapon) + "), got '" + text + "'";
        return false;
    }
    for (size_t i = 0; i < 3; ++i) out[i] = int(n[i]);
    return true;
}

// The ranges and defaults here are plain text, not built from the constants the parser uses, so a
// changed limit, such as the 100 levels or 5 environments, has to be changed here as well.
std::string Usage() {
    return "usage: sarvorak [options]\n"
           "       sarvorak save show|stars|set-star GLOBAL_LEVEL VALUE|reset --yes [--data-dir DIR]\n"
           "       sarvorak balance [options]   (the pilot's difficulty sweep; balance --help)\n"
           "  --headless            run without a window\n"
           "  --frames N            run N frames, then exit (headless: print a JSON summary)\n"
           "  --seed S              seed of the game's random source (default 1)\n"
           "  --data-dir DIR        folder for saved progress (default: $SARVORAK_DATA_DIR,\n"
           "                        else $XDG_DATA_HOME/sarvorak, else ~/.local/share/sarvorak)\n"
           "  --autoplay            the built-in pilot plays: headless, from the start-up scene\n"
           "                        through the menu's buttons to the next open campaign level\n"
           "                        and back to the menu; in the window, on and on\n"
           "  --campaign-run N      with --headless --autoplay: the next N open campaign levels\n"
           "                        in order, from the saved progress, through the menu\n"
           "  --mode campaign|endless|practice|tdm   start this match directly instead (default\n"
           "                        campaign; practice: basic agents without end, nothing paid or\n"
           "                        recorded; tdm: team deathmatch); --mode, --level or --env skip\n"
           "                        the menu\n"
           "  --via-menu            with --autoplay --mode tdm: reach the match through the\n"
           "                        menu's buttons and the lobby instead\n"
           "  --level N             campaign level 1..100 (default 1)\n"
           "  --env E               battle environment 1..5 (default: the level's chapter)\n"
           "  --max-seconds T       stop a match after T simulated seconds (default 900)\n"
           "  --pilot SKILL         with --autoplay: the pilot's skill, novice, average (the\n"
           "                        default) or expert\n"
           "  --loadout P,A,B       with --autoplay and a chosen match: own and carry these\n"
           "                        weapons (a pistol, then two main weapons, e.g. 0,12,7)\n"
           "  --record FILE         save the run as a replay when it ends (seed, options, the saved\n"
           "                        progress it started from, the input, the window's frame times\n"
           "                        and size): the window's run, whoever plays, or the pilot's\n"
           "                        with --headless --autoplay\n"
           "  --replay FILE         play a saved run back on a copy of its saved progress, headless\n"
           "                        (--headless) or in the window at its recorded pace (the mouse\n"
           "                        and keys are ignored; --frames N --screenshot F for a picture);\n"
           "                        prints the same summary line as the recorded run\n"
           "  --quiet               no progress lines on stderr\n"
           "  --width W             window width in pixels (default 1280)\n"
           "  --height H            window height in pixels (default 720)\n"
           "  --fullscreen          fill the screen\n"
           "  --gles                draw with OpenGL ES 3.0, as on a phone (also SARVORAK_GL=gles)\n"
           "  --touch               show the touch controls; the mouse acts as one finger\n"
           "  --safe-area L,T,R,B   keep the interface this many pixels clear of the left, top,\n"
           "                        right and bottom edges (a phone's notch), e.g. 132,0,132,63\n"
           "  --screenshot FILE     with --frames N: save the last frame as a PNG picture, then exit\n"
           "  --input N@A-B,N=V@A-B  in the window with a chosen match: hold button N (or set\n"
           "                        axis N to V) from frame A to B, e.g. Fire@60-90,Vertical=1@1-120\n"
           "  --menu-panel A,B,..   press the named controls in order, in the menu or in the\n"
           "                        match chosen with --mode/--level/--env (for\n"
           "                        screenshots), e.g. Campaign,Chapter1,Level1 (main: none)\n"
           "  --help                this text\n";
}

ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    std::string windowOption;  // the last window-only option seen
    std::string shapeOption;   // the last one that changes what the run plays (a replay brings its own)
    // Defaults look the same as typed values once stored, so these flags remember that an option
    // was given at all; "--seed 1" with --replay has to be refused even though 1 is the default.
    bool pilotGiven = false, seedGiven = false, maxSecondsGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Steps i on to the next argument and takes it whatever it looks like, so in "--data-dir
        // --quiet" the folder is "--quiet". The reference a was bound before the step and still
        // names the option in later messages.
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size()) {
                r.error = "option " + a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--quiet") {
            o.quiet = true;
        } else if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a later bad argument still sets the error beside the
            // help flag.
            o.help = true;
        } else if (a == "--frames") {
            uint64_t n;
            if (!value(v)) return r;
            if (!ParseUnsigned(v, n)) {
                r.error = "--frames needs a whole number, got '" + v + "'";
                return r;
            }
            // Zero is accepted here and refused only together with --screenshot, at the end.
            o.frames = n;
        } else if (a == "--seed") {
            if (!value(v)) return r;
            if (!ParseUnsigned(v, o.seed)) {
                r.error = "--seed needs a whole number, got '" + v + "'";
                return r;
            }
            seedGiven = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--via-menu") {
            o.viaMenu = true;
        } else if (a == "--mode") {
            if (!value(v)) return r;
            if (v != "campaign" && v != "endless" && v != "practice" && v != "tdm") {
                r.error = "--mode is campaign, endless, practice or tdm, got '" + v + "'";
                return r;
            }
            o.mode = v;
            // Set even for "--mode campaign", the default: naming a mode is itself the request to
            // skip the menu.
            o.matchChosen = true;
        } else if (a == "--level" || a == "--env") {
            if (!value(v)) return r;
            uint64_t n = 0;
            // One branch serves both options; the upper limit and the field written depend on
            // which name was given.
            const uint64_t hi = a == "--level" ? 100 : 5;
            if (!ParseUnsigned(v, n) || n < 1 || n > hi) {
                r.error = a + " needs a whole number from 1 to " + std::to_string(hi) + ", got '" + v + "'";
                return r;
            }
            (a == "--level" ? o.level : o.environment) = static_cast<int>(n);
            o.matchChosen = true;
        } else if (a == "--campaign-run") {
            if (!value(v)) return r;
            uint64_t n = 0;
            if (!ParseUnsigned(v, n) || n < 1 || n > 100) {
                r.error = "--campaign-run needs a whole number from 1 to 100, got '" + v + "'";
                return r;
            }
            o.campaignRun = static_cast<int>(n);
        } else if (a == "--max-seconds") {
            if (!value(v)) return r;
            uint64_t n = 0;
            if (!ParseUnsigned(v, n) || n == 0) {
                r.error = "--max-seconds needs a positive whole number, got '" + v + "'";
                return r;
            }
            o.maxSeconds = static_cast<double>(n);
            maxSecondsGiven = true;
        } else if (a == "--pilot") {
            if (!value(v)) return r;
            // The probe only tests whether the skill name is known; its settings are dropped and
            // the name itself is stored.
            if (PilotSettings probe; !PilotSettings::ForSkill(v, probe)) {
                r.error = "--pilot is novice, average or expert, got '" + v + "'";
                return r;
            }
            o.pilot = v;
            pilotGiven = true;
        } else if (a == "--record" || a == "--replay") {
            if (!value(v)) return r;
            if (v.empty()) {
                r.error = a + " needs a file name";
                return r;
            }
            (a == "--record" ? o.record : o.replay) = v;
        } else if (a == "--data-dir") {
            if (!value(v)) return r;
            if (v.empty()) {
                r.error = "--data-dir needs a folder";
                return r;
            }
            o.dataDir = v;
        } else if (a == "--width" || a == "--height") {
            uint64_t n;
            if (!value(v)) return r;
            if (!ParseUnsigned(v, n) || n < uint64_t(kMinWindowSide) || n > uint64_t(kMaxWindowSide)) {
                r.error = a + " needs a whole number of pixels from " + std::to_string(kMinWindowSide) +
                          " to " + std::to_string(kMaxWindowSide) + ", got '" + v + "'";
                return r;
            }
            (a == "--width" ? o.width : o.height) = int(n);
            windowOption = a;
            shapeOption = a;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
            windowOption = a;
            shapeOption = a;
        } else if (a == "--gles") {
            o.gles = true;
            // Not a shapeOption, unlike the size options, so a replay in the window may be drawn
            // with OpenGL ES.
            windowOption = a;
        } else if (a == "--touch") {
            o.touch = true;
            windowOption = a;
            shapeOption = a;
        } else if (a == "--loadout") {
            if (!value(v)) return r;
            // Parsed into a temporary so that o.loadout is set only by a valid list.
            std::array<int, 3> weapons{};
            if (!ParseLoadout(v, weapons, r.error)) return r;
            o.loadout = weapons;
        } else if (a == "--safe-area") {
            if (!value(v)) return r;
            std::array<int, 4> insets{};
            if (!ParseSafeArea(v, insets, r.error)) return r;
            o.safeArea = insets;
            windowOption = a;
            shapeOption = a;
        } else if (a == "--screenshot") {
            if (!value(v)) return r;
            if (v.empty()) {
                r.error = "--screenshot needs a file name";
                return r;
            }
            o.screenshot = v;
            // Left out of shapeOption so that --replay with --frames N can save a picture of a
            // recorded run.
            windowOption = a;
        } else if (a == "--input") {
            if (!value(v)) return r;
            std::vector<InputStep> steps;
            // Parsed here only to report mistakes early; the steps are dropped and the raw text is
            // kept.
            if (!ParseInputScript(v, steps, r.error)) return r;
            o.inputScript = v;
            windowOption = a;
            shapeOption = a;
        } else if (a == "--menu-panel") {
            if (!value(v)) return r;
            // A repeated --menu-panel replaces the earlier list instead of adding to it.
            o.menuPanel.clear();
            // The bound is <= so that an empty last name is seen: for "A," p becomes 2, equal to
            // the size, and c == p reports it, as it does for an empty text. For
            // "Campaign,Chapter1" the names end at 8 and 17, then p is 18 and the loop stops.
            for (size_t p = 0; p <= v.size();) {
                const size_t c = std::min(v.find(',', p), v.size());
                if (c == p) {
                    r.error = "--menu-panel needs control names separated by commas, got '" + v + "'";
                    return r;
                }
                o.menuPanel.push_back(v.substr(p, c - p));
                p = c + 1;
            }
            windowOption = a;
            shapeOption = a;
        } else {
            r.error = "unknown option '" + a + "'";
            return r;
        }
    }
    // The checks from here on need the whole command line, as "--width 800 --headless" and the
    // reverse order must both fail. The message names only the last window option given.
    if (o.headless && !windowOption.empty()) {
        r.error = windowOption + " is for the window; it cannot be used with --headless";
        return r;
    }
    if (!o.inputScript.empty() && (!o.matchChosen || o.autoplay)) {
        r.error = "--input scripts a chosen match (--mode, --level or --env) without --autoplay";
        return r;
    }
    if (!o.menuPanel.empty() && o.autoplay) {
        r.error = "--menu-panel presses the controls itself; it cannot be used with --autoplay";
        return r;
    }
    if (o.campaignRun) {
        if (!o.headless || !o.autoplay) {
            r.error = "--campaign-run is for the pilot's headless runs (--headless --autoplay)";
            return r;
        }
        if (o.matchChosen) {
            r.error =
                "--campaign-run plays the saved progress through the menu; it cannot be used with --mode, "
                "--level or --env";
            return r;
        }
    }
    // In the window a run can be recorded whoever plays; headless there is no player but the
    // pilot.
    if (o.record && o.headless && !o.autoplay) {
        r.error = "--record saves a played run; headless, the pilot plays it (--headless --autoplay)";
        return r;
    }
    if (o.record && !o.menuPanel.empty()) {
        r.error = "--record cannot be used with --menu-panel (a picture of the menu, not a run to replay)";
        return r;
    }
    if (o.replay) {
        // The replay brings its own run: everything that would change it is refused.
        const bool own = o.autoplay || o.matchChosen || o.campaignRun || pilotGiven || o.record ||
                         o.dataDir || (o.frames && o.headless) || seedGiven || maxSecondsGiven || o.loadout;
        // --frames counts as a clash only when headless, because in the window it picks the frame
        // for a screenshot. --headless, --quiet and --gles pass, as they leave the recorded play
        // alone.
        if (own) {
            r.error =
                "--replay plays the recorded run as it was; it cannot be used with --autoplay, --mode, "
                "--level, "
                "--env, --campaign-run, --seed, --pilot, --loadout, --max-seconds, --frames (headless), "
                "--record or "
                "--data-dir";
            return r;
        }
        if (!shapeOption.empty()) {
            r.error = "--replay shows the run in the window it was recorded in; it cannot be used with " +
                      shapeOption;
            return r;
        }
    }
    if (o.viaMenu && (!o.autoplay || o.mode != "tdm" || o.level != 1 || o.campaignRun)) {
        r.error = "--via-menu is for the pilot's team deathmatch (--autoplay --mode tdm [--env E])";
        return r;
    }
    // --via-menu is refused because the loadout belongs to a match started directly, and practice
    // is refused even when started that way.
    if (o.loadout && (!o.autoplay || !o.matchChosen || o.viaMenu || o.mode == "practice")) {
        r.error = "--loadout is for a match the pilot starts directly (--autoplay --mode campaign|endless|tdm)";
        return r;
    }
    if (pilotGiven && !o.autoplay) {
        r.error = "--pilot sets the built-in pilot's skill; it needs --autoplay";
        return r;
    }
    if (o.screenshot && !o.frames) {
        r.error = "--screenshot needs --frames N (the frame to save)";
        return r;
    }
    // Reached only when --frames was given, so reading its value is valid here.
    if (o.screenshot && *o.frames == 0) {
        r.error = "--screenshot needs at least one frame (--frames 1 or more)";
        return r;
    }
    return r;
}

}  // namespace app
