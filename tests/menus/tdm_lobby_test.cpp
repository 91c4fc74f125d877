// The team deathmatch lobby in the real menu: chosen from the mode selection, it fills its
// eight slots with different names and levels in range, saves the green names, plays a whoosh
// for each slot that arrives late, and hands over to the pre-combat panel when all are ready.
#include <map>
#include <set>

#include "MenuFixture.hpp"
#include "menus/PrefKeys.hpp"
#include "menus/TdmUi.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/Engine.hpp"
#include "platform/ui/Text.hpp"

namespace {

class TdmLobbyTest : public MenuFixture {};

std::string SlotText(sv::SceneObject* slot, int line) {
    sv::Transform* t = slot->transform().GetChild(0)->GetChild(1)->GetChild(line);
    return t->object().Get<sv::Text>()->text();
}

TEST_F(TdmLobbyTest, FillsEightSlotsThenHandsOverToPreCombat) {
    Veteran();
    MainMenuManager& m = OpenMenu();
    ASSERT_TRUE(Tap("Campaign"));
    ASSERT_TRUE(Tap("TeamDeathmatch"));
    ASSERT_TRUE(Tap("Environment2"));
    ASSERT_TRUE(Shown(m.TdmPanel));
    TdmUi* ui = m.TdmPanel->Get<TdmUi>();
    ASSERT_NE(ui, nullptr);
    ASSERT_EQ(ui->greenTeam.size(), 4u);
    ASSERT_EQ(ui->redTeam.size(), 4u);
    // One of each side is there at once.
    int shown = 0;
    for (auto* team : {&ui->greenTeam, &ui->redTeam})
        for (auto& s : *team) shown += s->activeSelf();
    EXPECT_EQ(shown, 2);
    EXPECT_TRUE(ui->greenTeam[0]->activeSelf());
    EXPECT_TRUE(ui->redTeam[2]->activeSelf());
    std::set<std::string> names;
    for (auto* team : {&ui->greenTeam, &ui->redTeam})
        for (auto& s : *team) {
            names.insert(SlotText(s.get(), 0));
            const std::string level = SlotText(s.get(), 1);
            ASSERT_EQ(level.rfind("LV ", 0), 0u) << level;
            const int lv = std::stoi(level.substr(3));
            EXPECT_GE(lv, ui->maxlevel / 2);
            EXPECT_LT(lv, ui->maxlevel);
        }
    EXPECT_EQ(names.size(), 8u) << "a name was given twice";
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(engine->prefs.GetString(menus::prefkey::GName(i)),
                  SlotText(ui->greenTeam[static_cast<size_t>(i)].get(), 0));
    // Every slot in before the start; the whooshes are the six late arrivals'.
    std::map<uint64_t, int> whooshes;  // started in a frame: how many
    for (int f = 0; f < static_cast<int>(ui->maxTimeToSpawn * 60) + 2; ++f) {
        Frames(1);
        std::map<uint64_t, int> now;
        for (const sv::AudioVoice& v : ui->soundAS->oneShots())
            if (v.clip == ui->woosh) ++now[v.startFrame];
        for (auto [frame, n] : now) whooshes[frame] = std::max(whooshes[frame], n);
    }
    for (auto* team : {&ui->greenTeam, &ui->redTeam})
        for (auto& s : *team) EXPECT_TRUE(s->activeSelf());
    int count = 0;
    for (auto [frame, n] : whooshes) count += n;
    EXPECT_EQ(count, 6);
    EXPECT_FALSE(Shown(m.preCombatPanel));
    EXPECT_TRUE(StepUntil([&] { return Shown(m.preCombatPanel); },
                          static_cast<int>(ui->totalTimeToStartTDM * 60) + 5));
    EXPECT_FALSE(Shown(m.TdmPanel));
    // Shown again, it starts over with the slots back in place and hidden.
    const sv::Vector3 where = ui->greenTeam[1]->transform().position();
    ui->greenTeam[1]->transform().SetPosition(where + sv::Vector3(50, 0, 0));
    m.TdmPanel->SetActive(true);
    EXPECT_FALSE(ui->greenTeam[1]->activeSelf());
    EXPECT_LT(glm::distance(ui->greenTeam[1]->transform().position(), where), 0.01f);
}

}  // namespace
