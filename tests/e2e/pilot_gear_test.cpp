// The pilot with the star weapons through the real executable: a player who brought the
// launcher to a level that asks for a rocket takes it out for a target at range and fires (as
// an average or expert player), and a novice fights with the rifle alone.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

#include "support/RunCommand.hpp"
#include "support/TestWorld.hpp"

TEST(PilotGear, ThePilotPlaysForTheLaunchersStarUnlessANovice) {
    for (const char* pilot : {"average", "novice"}) {
        SCOPED_TRACE(pilot);
        const auto dir = svtest::MakeTempFolder("sv-e2e-gear");
        const auto run = svtest::RunCommand(
            std::string(SV_BINARY) + " --headless --autoplay --quiet --data-dir " + dir.string() +
            " --mode campaign --level 26 --seed 1 --loadout 0,7,12" + " --pilot " + pilot + " 2>/dev/null");
        ASSERT_EQ(run.status, 0);
        const auto summary = nlohmann::json::parse(svtest::LastLine(run.out), nullptr, false);
        ASSERT_TRUE(summary.is_object()) << run.out;
        double rockets = -1;
        for (const auto& c : summary["challenges"])
            if (c["kind"] == "launchers") rockets = c["done"].get<double>();
        ASSERT_GE(rockets, 0) << "level 26 asks for rockets: " << summary.dump();
        if (std::string(pilot) == "novice")
            EXPECT_EQ(rockets, 0);
        else
            EXPECT_GE(rockets, 1);
        std::filesystem::remove_all(dir);
    }
}
