// The whole loop from a fresh data folder, as the executable plays it: start-up, menu,
// chapter 1 level 1 won, back in the menu, level 2 chosen and played; then the menu of a new run
// on the same folder shows the earned stars and the next level open.
#include <nlohmann/json.hpp>

#include "menus/MenuFixture.hpp"
#include "menus/PrefKeys.hpp"
#include "support/RunCommand.hpp"

namespace key = menus::prefkey;

TEST_F(MenuFixture, TwoCampaignLevelsThroughTheMenuAndTheirStarsShownAfterwards) {
    engine.reset();  // the executable owns the folder while it plays
    const auto run = svtest::RunCommand(std::string(SV_BINARY) +
                                        " --headless --autoplay --campaign-run 2 --quiet --data-dir " +
                                        dataDir.string() + " 2>/dev/null");
    ASSERT_EQ(run.status, 0) << run.out;
    const auto summary = nlohmann::json::parse(svtest::LastLine(run.out));
    ASSERT_EQ(summary["route"], "menu");
    ASSERT_EQ(summary["matches"].size(), 2u);
    const auto& first = summary["matches"][0];
    const auto& second = summary["matches"][1];
    EXPECT_EQ(first["level"], 1);
    EXPECT_EQ(second["level"], 2) << "the next level, chosen in the menu";
    ASSERT_EQ(first["result"], "won");
    const int stars = first["stars"];
    ASSERT_GE(stars, 1);

    Restart();
    static auto data = content::LoadGameData();
    content::RegisterScenes(*engine, data);
    MainMenuManager& m = OpenMenu();
    sv::Transform& list = m.ChapLevels[0]->transform();
    sv::Transform& row = list.GetChild(1)->object().transform().GetChild(2)->object().transform();
    int shown = 0;
    for (int s = 0; s < 3; ++s) shown += row.GetChild(s)->GetChild(0)->object().activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, std::min(stars, 3)) << "level 1's stars from the star file";
    const int open = second["result"] == "won" ? 3 : 2;
    EXPECT_EQ(engine->prefs.GetInt(key::Env(1)), open);
    for (int L = 1; L <= 4; ++L)
        EXPECT_EQ(Interactable(&list.GetChild(L)->object()), L <= open) << "level " << L;
    EXPECT_FALSE(Shown(m.EnterNamePanel)) << "the first run's name was kept";
}
