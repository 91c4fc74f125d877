#include "app/MenuPilot.hpp"

#include <algorithm>
#include <cctype>

#include "platform/core/Engine.hpp"
#include "platform/input/InputSystem.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/TextField.hpp"
#include "platform/ui/UiRect.hpp"
#include "platform/ui/ScrollView.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiSystem.hpp"

namespace app {
namespace {

constexpr int kFirstGuideStep = 1;
constexpr int kLastGuideStep = 7;
// With nothing it knows to press for this long, it tries the back button once.
constexpr int kIdleFramesBeforeBack = 120;
constexpr const char* kPilotName = "Pilot";
// How a tap is noted on a recorded tape.
constexpr std::string_view kPressedNote = "pressed ";
constexpr const char* kRateLater = "RateLater";

bool Within(const sv::Transform* t, const sv::Transform& root) {
    for (; t; t = t->parent())
        if (t == &root) return true;
    return false;
}

// Runs of white space read as one space: "CHAPTER  2" and "CHAPTER 2" say the same thing.
std::string Squeezed(const std::string& s) {
    std::string out;
    bool space = false;
    for (char ch : s) {
        if (std::isspace(static_cast<unsigned char>(ch))) {
            space = !out.empty();
            continue;
        }
        if (space) out += ' ';
        space = false;
        out += ch;
    }
    return out;
}

}  // namespace

MenuPilot::MenuPilot(uint64_t seed) : rng_(seed ^ 0x6d656e75ULL) {}

void MenuPilot::SetCampaignTarget(int globalLevel) {
    target_ = std::clamp(globalLevel, 1, 100);
    tdm_ = false;
    chapterChosen_ = levelChosen_ = started_ = false;
    nameStep_ = 0;
    idleFrames_ = 0;
    shopped_ = medkitsTried_ = false;
    shopStep_ = shopWait_ = 0;
    // Give the menu a moment to come up before the first tap, as a person would.
    Pause(30, 45);
}

void MenuPilot::Pause(int minFrames, int maxFrames) {
    cooldown_ = rng_.Range(minFrames, maxFrames + 1);
}

std::optional<MenuPilot::Control> MenuPilot::Find(sv::Engine& engine, const std::string& name) const {
    auto& ui = engine.System<sv::UiSystem>();
    ui.SyncLayout();
    const std::vector<sv::DrawItem> items = ui.DrawList();
    const sv::Rect screen{0, 0, ui.screenSize().x, ui.screenSize().y};
    std::optional<Control> best;
    auto rank = [](const Control& c) { return (c.free ? 2 : 0) + (c.visible ? 1 : 0); };
    for (sv::Control* s : ui.ScreenControls(name)) {
        sv::SceneObject& obj = s->object();
        const auto* rt = obj.Get<sv::UiRect>();
        if (!rt) continue;
        sv::Rect r = rt->ScreenRect().Intersect(screen);
        for (const sv::DrawItem& d : items)
            if (&d.graphic->object() == &obj && d.clipped) r = r.Intersect(d.clip);
        Control c;
        c.object = &obj;
        c.point = r.center();
        c.visible = r.width >= 1 && r.height >= 1;
        c.scroll = obj.GetInParent<sv::ScrollView>();
        if (c.visible && s->IsInteractable()) {
            const sv::Graphic* top = ui.CastRay(c.point);
            c.free = top && Within(&top->object().transform(), obj.transform());
        }
        if (!best || rank(c) > rank(*best)) best = c;
    }
    return best;
}

bool MenuPilot::TextShown(sv::Engine& engine, const std::string& text) const {
    const std::string want = Squeezed(text);
    for (sv::Text* t : engine.world.FindAll<sv::Text>())
        if (Squeezed(t->plainText()) == want) return true;
    return false;
}

void MenuPilot::Tap(sv::Engine& engine, const Control& c, const std::string& name) {
    auto& input = engine.System<sv::InputSystem>();
    input.scripted().TouchTap(c.point);
    input.Note(std::string(kPressedNote) + name);
    pressed_.push_back(name);
    state_ = "pressed " + name;
    idleFrames_ = 0;
    Pause(12, 24);
}

void MenuPilot::ScrollTowards(sv::Engine& engine, const Control& c) {
    sv::UiRect* view = c.scroll ? c.scroll->viewRect() : nullptr;
    if (!view) return;
    const sv::Rect v = view->ScreenRect();
    const sv::Vector2 from = v.center();
    // The content follows the finger: drag from the middle of the view by how far the control
    // lies from it, at most a good part of the view per stroke.
    sv::Vector2 delta = from - c.point;
    if (!c.scroll->horizontal) delta.x = 0;
    if (!c.scroll->vertical) delta.y = 0;
    delta = glm::clamp(delta, -v.size() * 0.4f, v.size() * 0.4f);
    engine.System<sv::InputSystem>().scripted().TouchDrag(from, from + delta, 12);
    state_ = "scrolling to " + c.object->name();
    Pause(30, 40);
}

bool MenuPilot::NameEntry(sv::Engine& engine) {
    auto ok = Find(engine, "EnterNameOk");
    if (!ok || !ok->visible) {
        nameStep_ = 0;
        return false;
    }
    if (!ok->free) {
        state_ = "waiting for the name entry to come up";
        return true;
    }
    // Tap the empty field, type a name, confirm; an entry that keeps refusing gets cancelled.
    if (nameStep_ == 0) {
        for (sv::TextField* f : engine.world.FindAll<sv::TextField>()) {
            if (!f->text().empty()) continue;
            auto c = Find(engine, f->object().name());
            if (!c || !c->visible) continue;
            if (!c->free) return true;  // still coming up
            Tap(engine, *c, f->object().name());
            nameStep_ = 1;
            return true;
        }
        nameStep_ = 2;  // nothing to type into
    }
    if (nameStep_ == 1) {
        engine.System<sv::InputSystem>().scripted().TypeText(kPilotName);
        state_ = "typing a name";
        nameStep_ = 2;
        Pause(10, 16);
        return true;
    }
    const char* button = nameStep_ <= 3 ? "EnterNameOk" : "EnterNameCancel";
    if (auto c = Find(engine, button); c && c->free) {
        Tap(engine, *c, button);
        ++nameStep_;
        return true;
    }
    return false;
}

bool MenuPilot::FollowTape(sv::Engine& engine, const std::string& name) {
    const uint64_t frame = engine.clock.FrameCount();
    if (frame == tapeFrameTaken_) return false;
    tapeFrameTaken_ = frame;
    bool found = false;
    for (const std::string& note : engine.System<sv::InputSystem>().PendingNotes()) {
        if (note.rfind(kPressedNote, 0) != 0) continue;
        pressed_.push_back(note.substr(kPressedNote.size()));
        state_ = "pressed " + pressed_.back();
        found = found || pressed_.back() == name;
    }
    return found;
}

void MenuPilot::SetTeamDeathmatchTarget(int environment) {
    SetCampaignTarget(1);
    tdm_ = true;
    target_ = environment;
}

void MenuPilot::ActAtStartup(sv::Engine& engine) {
    if (engine.System<sv::InputSystem>().playingBack()) return;
    if (cooldown_ > 0) {
        --cooldown_;
        return;
    }
    for (const char* name : {allowAds_ ? "ConsentAccept" : "ConsentRefuse", "HouseAdClose"}) {
        if (auto c = Find(engine, name); c && c->free) {
            Tap(engine, *c, name);
            return;
        }
    }
    state_ = "waiting for the start-up to move on";
}

bool MenuPilot::ActInMenu(sv::Engine& engine) {
    if (engine.System<sv::InputSystem>().playingBack()) return FollowTape(engine, "StartCombat");
    if (started_) return true;
    if (cooldown_ > 0) {
        --cooldown_;
        return false;
    }
    const int chapter = (target_ - 1) / 20 + 1;
    const int level = (target_ - 1) % 20 + 1;
    auto press = [&](const std::string& name) {
        if (auto c = Find(engine, name); c && c->free) {
            Tap(engine, *c, name);
            return true;
        }
        return false;
    };
    auto pressLevel = [&] {
        auto c = Find(engine, "Level" + std::to_string(level));
        if (!c) return false;
        if (c->free) {
            Tap(engine, *c, c->object->name());
            levelChosen_ = true;
            return true;
        }
        if (!c->visible && c->scroll) {
            ScrollTowards(engine, *c);
            return true;
        }
        return false;
    };

    if (NameEntry(engine)) return false;
    // A message panel in the way is closed first.
    for (sv::Control* s : engine.System<sv::UiSystem>().ScreenControls()) {
        const std::string& n = s->object().name();
        if (n.size() > 5 && n.compare(n.size() - 5, 5, "Close") == 0 && press(n)) return false;
    }
    // The rating prompt (up after a few won levels) covers the whole menu; put it off for later.
    if (press(kRateLater)) return false;
    if (tdm_) {
        // The lobby hands over to the pre-combat panel by itself.
        if (press("StartCombat")) {
            started_ = true;
            return true;
        }
        if (press("Environment" + std::to_string(target_)) || press("TeamDeathmatch") || press("Campaign"))
            return false;
        state_ = "looking for a way to team deathmatch in environment " + std::to_string(target_);
        if (++idleFrames_ >= kIdleFramesBeforeBack * 4) {
            idleFrames_ = 0;
            press("backBtn");
        }
        return false;
    }
    if (Shop(engine)) return false;
    // The first-run guide: its pointers lead the way, one step at a time.
    for (int k = kFirstGuideStep; k <= kLastGuideStep; ++k) {
        const std::string step = "Btn" + std::to_string(k);
        auto c = Find(engine, step);
        if (!c || !c->free) continue;
        // Steps 3 and 4 open the lists of chapters 4 and 1; a run after another chapter goes
        // its own way there.
        if ((k == 3 || k == 4) && chapter != 1) continue;
        // Before the guide's combat step, the level the run is after, if it can be reached.
        if (k == 6 && !levelChosen_ && pressLevel()) return false;
        Tap(engine, *c, step);
        if (k == kLastGuideStep) started_ = true;
        return started_;
    }
    if (press("StartCombat")) {
        started_ = true;
        return true;
    }
    // The level list on screen belongs to the wanted chapter when its title says so.
    // (The chapter cards say "CHAPTER c" too, so the list itself must be up: its Combat button.)
    if (!chapterChosen_ && TextShown(engine, "CHAPTER  " + std::to_string(chapter)))
        if (auto combat = Find(engine, "Combat"); combat && combat->visible) chapterChosen_ = true;
    if (chapterChosen_) {
        if (levelChosen_ && press("Combat")) return false;
        if (!levelChosen_ && pressLevel()) return false;
    }
    if (press("Chapter" + std::to_string(chapter))) {
        chapterChosen_ = true;
        levelChosen_ = false;
        return false;
    }
    if (press("Campaign")) return false;
    state_ = "looking for a way to campaign level " + std::to_string(target_);
    if (++idleFrames_ >= kIdleFramesBeforeBack) {
        // Somewhere unexpected (another chapter's list, a store): one step back.
        idleFrames_ = 0;
        chapterChosen_ = levelChosen_ = false;
        press("backBtn");
    }
    return false;
}

bool MenuPilot::Press(sv::Engine& engine, const std::string& name) {
    if (engine.System<sv::InputSystem>().playingBack()) return FollowTape(engine, name);
    if (cooldown_ > 0) {
        --cooldown_;
        return false;
    }
    if (auto c = Find(engine, name); c && c->free) {
        Tap(engine, *c, name);
        return true;
    }
    state_ = "waiting for " + name;
    return false;
}

}  // namespace app
