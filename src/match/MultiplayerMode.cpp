/*
 * Runs a team deathmatch: it keeps both teams filled with bots, respawns the player and ends the
 * match at a kill limit. OnFrame does the timers, the player's death and the refills, while
 * UpdatePlayerKills takes in bot deaths and tests for a winner. Both change the same totals and
 * active counts. Once a team has won, isFinished stops both of them, and EndDelay leads on to the
 * statistics panel, whose totals Continue and CountEffect fill.
 */
#include "match/MultiplayerMode.hpp"

#include <algorithm>

#include "match/GameManager.hpp"
#include "match/MatchPlatform.hpp"
#include "menus/PrefKeys.hpp"
#include "platform/core/Engine.hpp"
#include "platform/ui/Format.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/RefSteps.hpp"
#include "player/IHealth.hpp"
#include "services/Analytics.hpp"
#include "weapons/WeaponReloadSystem.hpp"

namespace {

using sv::Show;

// A null parent gives null, so calls can be nested, and SetText then does nothing if a step of the
// path is absent.
sv::SceneObject* Child(sv::SceneObject* o, int i) {
    if (!o) return nullptr;
    sv::Transform* t = o->transform().GetChild(i);
    return t ? &t->object() : nullptr;
}

void SetFill(const sv::Ref<sv::Image>& image, float amount) {
    if (auto* i = image.get()) i->SetFillAmount(amount);
}

// The early return for an empty group also keeps Range from being asked for a span with no index
// in it.
sv::Transform* RandomChild(const sv::Ref<sv::Transform>& group) {
    sv::Transform* g = group.get();
    if (!g || g->childCount() == 0) return nullptr;
    return g->GetChild(sv::Rng().Range(0, g->childCount()));
}

}  // namespace

// A manager already set in the scene takes precedence over the one on this object.
void MultiplayerMode::OnCreate() {
    if (!Gm) Gm = Get<GameManager>();
}

sv::Transform* MultiplayerMode::PlayerTransform() const {
    const GameManager* gm = Gm.get();
    return gm ? gm->Player.get() : nullptr;
}

void MultiplayerMode::OnStart() {
    // The match manager, earlier on this object, has set the flag in its own start.
    if (IshouldFunction) MatchStart();
}

void MultiplayerMode::MatchStart() {
    Show(timCountTxt, false);
    // The campaign's kills-of-total counter means nothing here; the team scores take its place.
    if (GameManager* gm = Gm.get()) Show(gm->enemiesCountText, false);
    // The parent is switched on, not the text itself, so whatever else sits under that parent
    // appears with the number.
    for (const auto* t : {&redKillsTxt, &greenKillsTxt})
        if (sv::SceneObject* o = t->get())
            if (sv::Transform* parent = o->transform().parent()) parent->object().SetActive(true);
    for (const auto* t : {&playerKillsTxt, &greenKillsTxt, &redKillsTxt}) SetText(t->get(), "0");
    Analytics::LogEvent("User_Entered_TDM_Mode");
}

void MultiplayerMode::OnFrame() {
    // 1.
    if (isFinished) return;
    const float dt = sv::Time().FrameTime();
    // 2. Respawn countdown.
    if (prepareRespawningOfPlayer) {
        playerRespawningTime -= dt;
        SetText(revivalCountDown.get(), sv::format::Hash(playerRespawningTime));
        // Grows per frame and not by time: 250 frames fill a circle from empty.
        for (const auto* c : {&innerCircle, &outerCirlce})
            if (auto* i = c->get()) i->SetFillAmount(i->fillAmount() + 0.004f);
        if (playerRespawningTime <= 0) {
            prepareRespawningOfPlayer = false;
            Respawn();
            Show(RevivalUI, false);
        }
    }
    // 3. Protection timer.
    if (playerProtetcionTime > 0)
        playerProtetcionTime -= dt;
    else
        isPlayerProtectionEnabled = false;
    // 4.
    if (!IshouldFunction) return;
    GameManager* gm = Gm.get();
    // 5. Player death: it counts for red, but only the next bot death tests for a win.
    const IHealth* health = nullptr;
    if (sv::Transform* p = PlayerTransform()) health = FindHealth(p->object());
    // shouldCheckForPlayerRespawning acts as a latch: the player stays dead for many frames, and
    // without it each of them would count another kill. Respawn releases it.
    if (health && !health->IsAlive() && !shouldCheckForPlayerRespawning) {
        shouldCheckForPlayerRespawning = true;
        // Frees a green place at once, so Refill may put a bot there while the player waits.
        --greenTeamActivePlayers;
        ++totalGreenPlayersKilled;
        if (gm) gm->DropWeapon();
        prepareRespawningOfPlayer = true;
        playerRespawningTime = respawnSeconds;
        Show(RevivalUI, true);
        SetFill(innerCircle, 0);
        SetFill(outerCirlce, 0);
        SetText(revivalCountDown.get(), sv::format::Hash(playerRespawningTime));
    }
    // 6. First placement.
    if (!isPlayerActive) {
        isPlayerActive = true;
        PlacePlayer();
        if (sv::Transform* p = PlayerTransform()) p->object().SetActive(true);
        ++greenTeamActivePlayers;
    }
    // 7. Refill, at most one bot per team per frame.
    Refill(GreenTeamChars, GreenTeamPos, greenTeamActivePlayers);
    Refill(RedTeamChars, redTeamPos, redTeamActivePlayers);
}

void MultiplayerMode::Refill(const std::vector<sv::Prefab>& chars, const sv::Ref<sv::Transform>& points,
                             int& active) {
    // Tests with >= because the count can pass the limit when the player comes back to a place a
    // bot has filled.
    if (active >= maxPlayersAllowed || chars.empty()) return;
    const sv::Prefab& tmpl = chars[static_cast<size_t>(sv::Rng().Range(0, static_cast<int>(chars.size())))];
    sv::Transform* at = RandomChild(points);
    // Without a spawn point nothing is counted, so the next frame tries again.
    if (!at) return;
    sv::Spawn(tmpl, at->position(), at->rotation());
    ++active;
}

void MultiplayerMode::PlacePlayer() {
    sv::Transform* p = PlayerTransform();
    sv::Transform* at = RandomChild(GreenTeamPos);
    if (!p || !at) return;
    p->SetPosition(at->position() + sv::math::kUp * 2.0f);
    p->SetRotation(at->rotation());
    // Must follow SetRotation, since forward() depends on the new facing. The player ends two
    // units above the point and two behind it.
    p->SetPosition(p->position() - p->forward() * 2.0f);
}

// Called from the countdown in OnFrame, ahead of that frame's death check. The latch is released
// here, so health has to be back at 100 before that check or the same death would count twice.
void MultiplayerMode::Respawn() {
    if (!IshouldFunction) return;
    playerProtetcionTime = protectionSeconds;
    isPlayerProtectionEnabled = true;
    shouldCheckForPlayerRespawning = false;
    sv::Transform* p = PlayerTransform();
    if (!p) return;
    // Health and position change while the object is inactive, so both are in place when it
    // becomes active again.
    p->object().SetActive(false);
    if (IHealth* h = FindHealth(p->object())) h->SetHealth(100);
    PlacePlayer();
    p->object().SetActive(true);
    if (GameManager* gm = Gm.get()) gm->GetEquippedWeapons();
    if (sv::Transform* first = p->GetChild(0))
        for (WeaponReloadSystem* r : first->object().GetAllInChildren<WeaponReloadSystem>(true))
            r->RefillDefaultBulletAndClipCount();
    ++greenTeamActivePlayers;
}

// isGreenKill means that a green member died, so the point goes to red. The totals are named after
// the victims and the texts after the scorers: redKillsTxt shows totalGreenPlayersKilled, and
// greenKillsTxt shows totalRedPlayersKilled.
void MultiplayerMode::UpdatePlayerKills(bool isGreenKill, bool KilledByPlayer) {
    if (isFinished) return;
    if (isGreenKill) {
        ++totalGreenPlayersKilled;
        --greenTeamActivePlayers;
        SetText(redKillsTxt.get(), sv::format::N0(totalGreenPlayersKilled));
    } else {
        // The player's own kill counts twice over: in the personal figure here and in the team
        // total below.
        if (KilledByPlayer) {
            ++killsByPlayer;
            SetText(playerKillsTxt.get(), sv::format::N0(killsByPlayer));
        }
        ++totalRedPlayersKilled;
        --redTeamActivePlayers;
        SetText(greenKillsTxt.get(), sv::format::N0(totalRedPlayersKilled));
    }
    GameManager* gm = Gm.get();
    auto restartEndDelay = [this] {
        if (unsclaedCo.valid()) StopRoutine(unsclaedCo);
        unsclaedCo = StartRoutine(EndDelay());
    };
    // Tested first, so green wins if both totals have reached the limit. That can happen because
    // the player's own death raises red's total in OnFrame without a test.
    if (totalRedPlayersKilled >= maxPlayersAllowedPerTDM) {
        IshouldFunction = false;
        Show(preWinBar, true);
        SetText(Child(Child(preWinBar.get(), 1), 0), "GREEN TEAM WINS");
        FillGreenScoreboard();
        if (gm)
            if (auto* s = gm->TDMAs.get()) s->Stop();
        greenwin = true;
        restartEndDelay();
        sv::Time().SetTimeScale(0);
        isFinished = true;
        Analytics::LogEvent("Green_Team_ Won");
    } else if (totalGreenPlayersKilled >= maxPlayersAllowedPerTDM) {
        IshouldFunction = false;
        Show(preLoseBar, true);
        SetText(Child(Child(preLoseBar.get(), 1), 0), "RED TEAM WINS");
        greenwin = false;
        isFinished = true;
        if (gm)
            if (auto* s = gm->TDMAs.get()) s->Stop();
        restartEndDelay();
        // Done on a loss only: the two labels trade sprites. isFinished keeps a later call from
        // swapping them back.
        if (auto* red = RedTeamLabel.get())
            if (auto* green = GreenTeamLabel.get()) std::swap(red->sprite, green->sprite);
        sv::Time().SetTimeScale(0);
        Analytics::LogEvent("Red_Team_Won");
    }
}

sv::Routine MultiplayerMode::EndDelay() {
    // Waits in real time because the match end sets the time scale to 0, which would stall a
    // scaled wait.
    co_await sv::RealSeconds(5.0);
    Show(TdmStatsPanel, true);
    // A loss moves straight on to the totals; after a win the first page with the scoreboard stays
    // up until Continue is called.
    if (!greenwin) Continue();
    if (GameManager* gm = Gm.get())
        if (auto* m = gm->MusicAS.get()) m->Play();
}

void MultiplayerMode::FillGreenScoreboard() {
    auto& prefs = sv::Preferences();
    if (sv::SceneObject* row = playerUIContainer.get()) {
        SetText(Child(row, 1), prefs.GetString(menus::prefkey::PlayerName));
        SetText(Child(row, 2), sv::format::N0(killsByPlayer * 10));
        SetText(Child(row, 3), sv::format::N0(killsByPlayer));
    }
    // The bots share the rest of 30 kills; the last row takes what is left.
    int r = 30 - killsByPlayer;
    const size_t n = TdmUiContainers.size();
    for (size_t i = 0; i < n; ++i) {
        const bool last = i + 1 == n;
        // With 12 player kills and three rows, 18 are left to share: draws of 7 and 4 leave 7 for
        // the last row, and the sum is 30 again. Above 30 player kills r is negative, so the r >=
        // 1 test skips the draw and max gives the last row 0.
        int k = last ? std::max(r, 0) : (r >= 1 ? sv::Rng().Range(0, r) : 0);
        if (!last && r >= 1) r -= k;
        sv::SceneObject* row = TdmUiContainers[i].get();
        SetText(Child(row, 1), prefs.GetString(menus::prefkey::GName(static_cast<int>(i))));
        SetText(Child(row, 3), "Kills " + sv::format::N0(k));
        SetText(Child(row, 2), "Score " + sv::format::N0(k * 10));
    }
}

void MultiplayerMode::Continue() {
    if (sv::SceneObject* panel = TdmStatsPanel.get()) {
        if (auto* c0 = Child(panel, 0)) c0->SetActive(false);
        if (auto* c1 = Child(panel, 1)) c1->SetActive(true);
    }
    // Stops a count still running, so two routines never write the same score texts.
    if (countEffectCo.valid()) StopRoutine(countEffectCo);
    countEffectCo = StartRoutine(CountEffect());
    if (GameManager* gm = Gm.get()) {
        gm->PlayUISound(gm->mainClickSound);
        gm->ShowLevelFinishAds();
    }
}

// Counts both scores up by 5 a frame to 300, which takes 60 frames, then writes the exact values.
// It waits for frames and not seconds, so a time scale of 0 does not hold it up.
sv::Routine MultiplayerMode::CountEffect() {
    SetText(redTotalKillsStats.get(), sv::format::N0(totalGreenPlayersKilled));
    SetText(greenTotalKillsStats.get(), sv::format::N0(totalRedPlayersKilled));
    int s = 0;
    for (;;) {
        if (s >= 300) {
            SetText(redTotalScoreTxt.get(), sv::format::N0(totalGreenPlayersKilled * 10));
            SetText(greenTotalScoreTxt.get(), sv::format::N0(totalRedPlayersKilled * 10));
            co_return;
        }
        s += 5;
        // Shows s until it reaches ten times the kills. With 12 kills, s = 115 gives 11 < 12 and
        // shows 115; from s = 120 on the text stays at 120. A team with 35 kills reads 300 and
        // then jumps to 350 at the end.
        SetText(redTotalScoreTxt.get(),
                sv::format::N0(s / 10 < totalGreenPlayersKilled ? s : totalGreenPlayersKilled * 10));
        SetText(greenTotalScoreTxt.get(),
                sv::format::N0(s / 10 < totalRedPlayersKilled ? s : totalRedPlayersKilled * 10));
        // True on every second step, so the sound is asked for on alternate frames.
        if (s % 10 == 0)
            if (GameManager* gm = Gm.get()) gm->PlayUISoundReaptidly(gm->progressBarClip);
        co_await sv::NextFrame();
    }
}

// Copies the totals at the moment of the call, with the same crossing of victims and scorers as in
// UpdatePlayerKills.
void MultiplayerMode::updateGamePauseStats() {
    SetText(pauseGreenTeamKillsTxt.get(), sv::format::N0(totalRedPlayersKilled));
    SetText(pauseRedTeamkillsTxt.get(), sv::format::N0(totalGreenPlayersKilled));
    SetText(pausePlayerKillsTxt.get(), sv::format::N0(killsByPlayer));
}
