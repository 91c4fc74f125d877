/*
 * The lobby runs on named timers. Enabling the component puts the slots back, gives each one a
 * random name and level, and schedules its appearance; one last timer swaps the lobby for the
 * pre-combat panel. The scheduled strings are the ones OnCreate exposes, so both places must spell
 * them alike. FilterNames is a working copy of the name table shared by both teams, and an entry
 * leaves it once drawn.
 */
#include "menus/TdmUi.hpp"

#include "menus/PrefKeys.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/ui/Text.hpp"

namespace {

sv::SceneObject* Child(sv::SceneObject* o, int i) {
    if (!o) return nullptr;
    sv::Transform* t = o->transform().GetChild(i);
    return t ? &t->object() : nullptr;
}

void SetSlotText(sv::SceneObject* slot, int line, const std::string& text) {
    if (sv::SceneObject* o = Child(Child(Child(slot, 0), 1), line))
        if (auto* t = o->Get<sv::Text>()) t->SetText(text);
}

}  // namespace

void TdmUi::OnCreate() {
    Expose("AllPalyersReady", &TdmUi::AllPalyersReady);
    // Exposed names count from 1 and slots from 0: "activeG1" shows greenTeam[0]. Four a team are
    // exposed, so larger teams need this bound raised.
    for (int i = 1; i <= 4; ++i) {
        Expose("activeG" + std::to_string(i), [this, i](const sv::NamedArg&) { Activate(true, i - 1); });
        Expose("activeR" + std::to_string(i), [this, i](const sv::NamedArg&) { Activate(false, i - 1); });
    }
    startPosGreen.clear();
    startPosRed.clear();
    // An empty reference still records a zero, which keeps the positions at the same indexes as
    // the slots.
    for (auto& s : greenTeam) startPosGreen.push_back(s ? s->transform().position() : sv::Vector3(0));
    for (auto& s : redTeam) startPosRed.push_back(s ? s->transform().position() : sv::Vector3(0));
}

void TdmUi::OnEnabled() {
    // 1. Every slot back in place and hidden; one of each team is there at once.
    auto reset = [](std::vector<sv::Ref<sv::SceneObject>>& team, const std::vector<sv::Vector3>& at) {
        for (size_t i = 0; i < team.size(); ++i)
            if (sv::SceneObject* s = team[i].get()) {
                if (i < at.size()) s->transform().SetPosition(at[i]);
                s->SetActive(false);
            }
    };
    reset(greenTeam, startPosGreen);
    reset(redTeam, startPosRed);
    if (greenTeam.size() > 0 && greenTeam[0]) greenTeam[0]->SetActive(true);
    if (redTeam.size() > 2 && redTeam[2]) redTeam[2]->SetActive(true);
    // 2.
    FilterNames = names;
    // Has to run before the Fill calls, or it would drop the timers they set. A timer left from an
    // earlier showing could otherwise reveal a slot or close the lobby too soon.
    CancelAllScheduled();
    // 3, 4.
    Fill(greenTeam, true);
    Fill(redTeam, false);
    // 5.
    Schedule("AllPalyersReady", totalTimeToStartTDM);
}

void TdmUi::Fill(std::vector<sv::Ref<sv::SceneObject>>& team, bool green) {
    auto& rng = sv::Rng();
    for (size_t i = 0; i < team.size(); ++i) {
        std::string name = "Player";
        if (!FilterNames.empty()) {
            // The upper bound is exclusive, so k is a valid index: with 8 names left it runs from
            // 0 to 7.
            const int k = rng.Range(0, static_cast<int>(FilterNames.size()));
            name = FilterNames[static_cast<size_t>(k)];
            FilterNames.erase(FilterNames.begin() + k);
        } else {
            // The table is checked for enough names; a hand-built lobby may still fall short.
            sv::Log::Warning("team deathmatch lobby: not enough names for every slot");
        }
        if (green) sv::Preferences().SetString(menus::prefkey::GName(static_cast<int>(i)), name);
        SetSlotText(team[i].get(), 0, name);
        // With maxlevel 40 the level falls between 20 and 39.
        SetSlotText(team[i].get(), 1, "LV " + std::to_string(rng.Range(maxlevel / 2, maxlevel)));
        // Keep maxTimeToSpawn below totalTimeToStartTDM (4 against 6 by default), so that every
        // slot has appeared before the lobby closes. The two slots already showing get a timer as
        // well, which just activates them again.
        Schedule((green ? "activeG" : "activeR") + std::to_string(i + 1), rng.Range(0.0f, maxTimeToSpawn));
    }
}

void TdmUi::Activate(bool green, int slot) {
    auto& team = green ? greenTeam : redTeam;
    if (slot < 0 || static_cast<size_t>(slot) >= team.size()) return;
    if (sv::SceneObject* s = team[static_cast<size_t>(slot)].get()) s->SetActive(true);
    // The two slots shown at once arrive without a sound.
    const bool quiet = (green && slot == 0) || (!green && slot == 2);
    if (!quiet)
        if (auto* a = soundAS.get(); a && woosh) a->PlayOnce(woosh);
}

void TdmUi::AllPalyersReady() {
    if (auto* p = preCombatPanel.get()) p->SetActive(true);
    object().SetActive(false);
}
