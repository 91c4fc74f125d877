/*
 * Saves which of the two menu modes the player picked and runs the slide between environment
 * pictures. The next and previous handlers move the index, Begin then places the two pictures and
 * stores the direction, and OnFrame moves them step by step until the slide ends. The index
 * already names the incoming picture while the slide runs, so the background can take its sprite
 * from there at the end.
 */
#include "menus/EndlessModeScript.hpp"

#include "menus/MainMenuManager.hpp"
#include "menus/PrefKeys.hpp"
#include "platform/core/Engine.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/RefSteps.hpp"

namespace {
using sv::Show;
}  // namespace

void EndlessModeScript::OnCreate() {
    instance = this;
    Expose("openLevelsMode", &EndlessModeScript::openLevelsMode);
    Expose("endlessModeClicked", &EndlessModeScript::endlessModeClicked);
    Expose("nextBtn", &EndlessModeScript::nextBtn);
    Expose("preBtn", &EndlessModeScript::preBtn);
    object().SetActive(false);
}

// The instance is cleared only if it is this object, so one created later, which has overwritten
// it, stays registered.
void EndlessModeScript::OnDestroyed() {
    if (instance.get() == this) instance = nullptr;
}

void EndlessModeScript::openLevelsMode() {
    if (auto* m = MainMenuManager::instance.get()) m->removeChapBtnHighlight();
    sv::Preferences().SetInt(menus::prefkey::EndlessMode, 0);
    Show(otherMode, true);
    Show(endlessMode, false);
}

void EndlessModeScript::endlessModeClicked() {
    MainMenuManager* m = MainMenuManager::instance.get();
    if (m) m->PlaySound(m->maiMenuClick);
    sv::Preferences().SetInt(menus::prefkey::EndlessMode, 1);
    Show(otherMode, false);
    Show(endlessMode, true);
    if (m) m->removeChapBtnHighlight();
    Show(glow, true);
}

bool EndlessModeScript::isEndlessModeOpen() const {
    auto* e = endlessMode.get();
    return e && e->activeSelf();
}

void EndlessModeScript::nextBtn() {
    if (environments.empty()) return;
    const int n = static_cast<int>(environments.size());
    // Wraps past the last picture: with 4 pictures index 3 becomes 0, and the outgoing one is
    // worked back as 3.
    i = i + 1 >= n ? 0 : i + 1;
    Begin(i == 0 ? n - 1 : i - 1, -1);
}

void EndlessModeScript::preBtn() {
    if (environments.empty()) return;
    const int n = static_cast<int>(environments.size());
    i = i - 1 < 0 ? n - 1 : i - 1;
    Begin(i + 1 >= n ? 0 : i + 1, +1);
}

void EndlessModeScript::Begin(int outgoing, int dir) {
    // Hiding every picture first clears away what a slide cut off halfway left on screen.
    for (auto& e : environments) Show(e, false);
    sv::SceneObject* out = environments[size_t(outgoing)].get();
    sv::SceneObject* in = environments[size_t(i)].get();
    if (!out || !in) return;
    out->SetActive(true);
    in->SetActive(true);
    out->transform().SetLocalPosition(sv::Vector3(0));
    // Right to left: the new picture waits on the right; left to right, on the left.
    if (auto* start = (dir < 0 ? rightPos : leftPos).get())
        in->transform().SetLocalPosition(start->localPosition());
    outgoing_ = &out->transform();
    incoming_ = &in->transform();
    slide_ = dir;  // a slide the other way is replaced
}

void EndlessModeScript::OnFrame() {
    if (slide_ == 0) return;
    sv::Transform* in = incoming_.get();
    sv::Transform* out = outgoing_.get();
    sv::Transform* farSide = (slide_ < 0 ? leftPos : rightPos).get();
    if (!in || !out || !farSide) {
        slide_ = 0;
        return;
    }
    const sv::Vector3 centre(0);
    // The speed is a distance per frame, not per second: from 200 away at 80 the picture goes to
    // 120, then 40, and the next frame puts it on the centre. Only the incoming picture decides
    // the end, so the outgoing one is then set on its anchor too.
    if (glm::length(in->localPosition() - centre) > speed) {
        in->SetLocalPosition(sv::math::MoveTowards(in->localPosition(), centre, speed));
        out->SetLocalPosition(sv::math::MoveTowards(out->localPosition(), farSide->localPosition(), speed));
        return;
    }
    in->SetLocalPosition(centre);
    out->SetLocalPosition(farSide->localPosition());
    if (auto* bg = background.get())
        if (auto* img = environments[size_t(i)] ? environments[size_t(i)]->Get<sv::Image>() : nullptr)
            bg->sprite = img->sprite;
    slide_ = 0;
}
