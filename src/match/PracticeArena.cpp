/*
 * Keeps the practice arena's kills, clock, deaths and respawns. AgentDown adds a kill, while
 * OnFrame advances the clock and watches the player's IHealth, looked up once in OnStart.
 */
#include "match/PracticeArena.hpp"

#include "match/MatchRules.hpp"
#include "platform/core/Engine.hpp"
#include "platform/ui/Text.hpp"
#include "player/IHealth.hpp"

void PracticeArena::OnCreate() {
    instance = this;
}

void PracticeArena::OnDestroyed() {
    // Cleared only while it still points here, so an arena created later keeps its registration
    // when the old one goes.
    if (instance.get() == this) instance = nullptr;
}

void PracticeArena::OnStart() {
    if (sv::Transform* p = player.get())
        if (auto* h = p->object().Get<IHealth>()) health_ = h;
    WriteKills();
}

void PracticeArena::AgentDown() {
    ++kills;
    WriteKills();
}

std::string PracticeArena::KillsLine() const {
    return "KILLS " + std::to_string(kills);
}

void PracticeArena::WriteKills() {
    if (sv::Text* t = killsText.get()) t->SetText(KillsLine());
}

void PracticeArena::OnFrame() {
    seconds += sv::Time().FrameTime();
    // The text is rewritten only when the whole second changes, not on each frame.
    if (const int whole = static_cast<int>(seconds); whole != shownSecond_) {
        shownSecond_ = whole;
        if (sv::Text* t = clockText.get()) t->SetText(match::ClockText(static_cast<float>(whole)));
    }
    // The match manager writes its own (campaign) kill count at start; the arena's wins.
    if (sv::Text* t = killsText.get(); t && t->text() != KillsLine()) WriteKills();
    IHealth* h = health_.get();
    if (!h) return;
    const bool alive = h->IsAlive();
    // Only changes count: alive, dead, dead, alive over four frames adds one death and one
    // respawn.
    if (wasAlive_ && !alive) ++deaths;
    if (!wasAlive_ && alive) ++respawns;
    wasAlive_ = alive;
}
