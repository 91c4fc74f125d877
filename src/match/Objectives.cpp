/*
 * Turns a level's settings and the progress so far into three parallel multi-line texts. Each
 * challenge whose target is set goes through put into one of two slots, and the slots are then
 * joined under the kill target, so a given line of one text belongs to the same line of the
 * others. Nothing is kept between calls.
 */
#include "match/Objectives.hpp"

#include "platform/ui/Format.hpp"

namespace match {
namespace {

struct Slot {
    std::string objective, label, value;
};

const std::string kIndent = "      ";

}  // namespace

ObjectiveTexts BuildObjectives(const LevelStatsValues& s, const ObjectiveProgress& d) {
    Slot slots[2];
    bool firstTaken = false;
    auto put = [&](std::string objective, std::string label, std::string value) {
        // The order of the ifs below decides what is shown. With HeadShots, UseGrenades and UseSRS
        // all set, headshots stay in slots[0], while grenades go to slots[1] and are then replaced
        // by the sniper challenge.
        Slot& slot = firstTaken ? slots[1] : slots[0];
        firstTaken = true;
        slot = {kIndent + objective, kIndent + label, kIndent + value};
    };
    if (s.HeadShots >= 1)
        put("Headshot " + std::to_string(s.HeadShots) + " enemies", "Headshots", std::to_string(d.headShots));
    if (s.ChanllengeTime > 0)
        put("Win within " + sv::format::General(s.ChanllengeTime) + " seconds", "Time consumed",
            sv::format::F0(d.timeConsumed) + "(s)");
    if (s.WinHealth > 0)
        put("Win with good health of " + std::to_string(s.WinHealth) + "% HP", "Health",
            std::to_string(d.health) + "%");
    if (s.UseGrenades > 0)
        put("Use " + std::to_string(s.UseGrenades) + " Grenade(s)", "Grenade(s) used",
            std::to_string(d.usedGrenades));
    if (s.UseMedKit > 0)
        put("Use at least " + std::to_string(s.UseMedKit) + " Medkit", "Medkit(s) used",
            std::to_string(d.usedMedkits));
    if (s.UseLaunchers > 0)
        put("Launch " + std::to_string(s.UseLaunchers) + " Rocket(s) with M90 Launcher", "Rocket(s) used",
            std::to_string(d.usedLauncher));
    if (s.UseSRS > 0)
        put("Use SRS-A1 Sniper to kill " + std::to_string(s.UseSRS) + " enemies",
            "Enemies killed with SRS-A1 sniper", std::to_string(d.usedSRS));
    // Only the challenge lines swap; the kill target stays on top. With a single challenge and
    // Priorities set, its line comes third, under a blank one.
    const Slot& a = s.Priorities ? slots[1] : slots[0];
    const Slot& b = s.Priorities ? slots[0] : slots[1];
    ObjectiveTexts t;
    t.objective = kIndent + "Kill " + std::to_string(s.LevelTotalEnemies) + " enemies\n" + a.objective +
                  "\n" + b.objective;
    t.achieved = kIndent + "Enemies Killed\n" + a.label + "\n" + b.label;
    t.killed = kIndent + std::to_string(d.killed) + "\n" + a.value + "\n" + b.value;
    return t;
}

}  // namespace match
