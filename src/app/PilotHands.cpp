#include "app/PilotHands.hpp"

#include <cstdlib>
#include <regex>

#include "platform/core/Engine.hpp"
#include "platform/input/InputSystem.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiRect.hpp"
#include "platform/ui/UiSystem.hpp"
#include "player/IHealth.hpp"

namespace app {
namespace {

// A control of that name that is shown and pressable, and the point a finger would tap.
bool Pressable(sv::Engine& engine, const std::string& name, sv::Vector2& at) {
    auto& ui = engine.System<sv::UiSystem>();
    for (sv::Control* c : ui.ScreenControls(name)) {
        sv::SceneObject& obj = c->object();
        if (!c->IsInteractable()) continue;
        const auto* rect = obj.Get<sv::UiRect>();
        if (!rect) continue;
        ui.SyncLayout();
        const sv::Rect r = rect->ScreenRect();
        if (r.width < 1 || r.height < 1) continue;
        const sv::Vector2 p = r.center();
        const sv::Graphic* top = ui.CastRay(p);
        for (const sv::Transform* t = top ? &top->object().transform() : nullptr; t; t = t->parent())
            if (t == &obj.transform()) {
                at = p;
                return true;
            }
    }
    return false;
}

std::string TextOf(sv::Engine& engine, const std::string& name) {
    sv::SceneObject* o = engine.world.Find(name);
    const sv::Text* t = o && o->activeInHierarchy() ? o->Get<sv::Text>() : nullptr;
    return t ? t->plainText() : std::string();
}

// The count on an item button (its second child).
int CountOn(sv::Engine& engine, const std::string& button) {
    sv::SceneObject* b = engine.world.Find(button);
    sv::Transform* t = b ? b->transform().GetChild(1) : nullptr;
    const sv::Text* text = t ? t->object().Get<sv::Text>() : nullptr;
    return text ? std::atoi(text->plainText().c_str()) : 0;
}

}  // namespace

bool PilotHands::CanTap(sv::Engine& engine, const std::string& name) {
    sv::Vector2 at;
    return Pressable(engine, name, at);
}

bool PilotHands::Tap(sv::Engine& engine, const std::string& name) {
    sv::Vector2 at;
    if (!Pressable(engine, name, at)) return false;
    engine.System<sv::InputSystem>().scripted().TouchTap(at);
    // A person's finger needs a moment before the next tap.
    cooldown_ = rng_.Range(10, 20);
    return true;
}

void PilotHands::ReadObjectives(sv::Engine& engine) {
    const std::string lines = TextOf(engine, "ObjectiveText");
    std::smatch m;
    static const std::regex grenades(R"(Use (\d+) Grenade)"), medkits(R"(Use at least (\d+) Medkit)"),
        rockets(R"(Launch (\d+) Rocket)"), sniper(R"(Use SRS-A1 Sniper to kill (\d+))");
    if (std::regex_search(lines, m, grenades)) wantGrenades_ = std::atoi(m[1].str().c_str());
    if (std::regex_search(lines, m, medkits)) wantMedkits_ = std::atoi(m[1].str().c_str());
    if (std::regex_search(lines, m, rockets)) wantRockets_ = std::atoi(m[1].str().c_str());
    if (std::regex_search(lines, m, sniper)) wantSniperKills_ = std::atoi(m[1].str().c_str());
}

bool PilotHands::Act(sv::Engine& engine) {
    if (cooldown_ > 0) {
        --cooldown_;
        // Still on the panel it opened: nothing else until the finger is free.
        return pauseStep_ == 1;
    }
    if (grenadeWait_ > 0) --grenadeWait_;
    // A house advertisement over the match (the pause's), the first match's guide, then
    // anything that covers the play.
    if (Tap(engine, "HouseAdClose")) return true;
    if (Tap(engine, "TutorialOk")) return true;
    if (Tap(engine, "LevelUpOk")) return true;
    if (Tap(engine, "CollectReward")) {
        crate_ = true;
        return true;
    }
    // Once a match, early on: pause, read the objectives, watch the clock, resume.
    if (pauseStep_ == 0 && ++playFrames_ > 150) {
        clockAtPause_ = TextOf(engine, "TimeCount");
        if (Tap(engine, "Pause")) {
            pauseStep_ = 1;
            pauseFrames_ = 0;
            return true;
        }
    }
    if (pauseStep_ == 1) {
        if (++pauseFrames_ < 45) return true;
        ReadObjectives(engine);
        pauseChecked_ = TextOf(engine, "TimeCount") == clockAtPause_ && !clockAtPause_.empty();
        // Team deathmatch has its own pause panel and resume button.
        if (Tap(engine, "Resume") || Tap(engine, "TDMResume")) pauseStep_ = 2;
        return true;
    }
    // A medkit when hurt (once the need has lasted its reaction time), or toward a medkit
    // challenge once there is something to heal.
    if (sv::SceneObject* player = engine.world.FindWithTag("Player")) {
        const IHealth* health = FindHealth(*player);
        const int hp = health ? health->Health() : 100;
        const bool hurt = hp > 0 && static_cast<float>(hp) < tactics_.healBelow;
        hurtFor_ = hurt ? hurtFor_ + engine.clock.FrameTime() : 0.0f;
        const bool challenge = tactics_.playsChallenges && medkits_ < wantMedkits_ && hp < 100;
        if (hp > 0 && ((hurt && hurtFor_ >= tactics_.itemDelay) || challenge) &&
            CountOn(engine, "MedkitBtn") > 0 && Tap(engine, "MedkitBtn")) {
            ++medkits_;
            hurtFor_ = 0;
            return true;
        }
    }
    return false;
}

bool PilotHands::MaybeThrow(sv::Engine& engine, int enemiesInSight, float targetDistance) {
    const bool inReach = targetDistance >= tactics_.throwNear && targetDistance <= tactics_.throwFar;
    const bool group = inReach && enemiesInSight >= tactics_.groupSize;
    groupFor_ = group ? groupFor_ + engine.clock.FrameTime() : 0.0f;
    if (cooldown_ > 0 || grenadeWait_ > 0 || !inReach || CountOn(engine, "GrenadeBtn") <= 0) return false;
    const bool challenge = tactics_.playsChallenges && grenades_ < wantGrenades_;
    if (!(group && groupFor_ >= tactics_.itemDelay) && !challenge) return false;
    if (!Tap(engine, "GrenadeBtn")) return false;
    ++grenades_;
    groupFor_ = 0;
    grenadeWait_ = 180;  // the throw, then the weapon back in hand
    return true;
}

}  // namespace app
