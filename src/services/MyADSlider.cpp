/*
 * Two panels swap roles to show a list of pictures of any length. OnEnabled lays them out; OnFrame
 * advances count, refills a panel that has left and starts Slide on both. A panel's x position
 * alone tells its role, so the refill must come before the slides.
 */
#include "services/MyADSlider.hpp"

#include <algorithm>

#include "menus/MainMenuManager.hpp"
#include "platform/core/Engine.hpp"

namespace {
float X(const sv::SceneObject& o) {
    return o.transform().localPosition().x;
}
void SetX(sv::SceneObject& o, float x) {
    sv::Vector3 p = o.transform().localPosition();
    p.x = x;
    o.transform().SetLocalPosition(p);
}
}  // namespace

void MyADSlider::OpeUrl(const std::string& url) {
    if (MainMenuManager* menu = MainMenuManager::instance.get())
        menu->OpenUrl(url);
    else
        sv::Engine::Current().app.OpenUrl(url);
}

void MyADSlider::OnEnabled() {
    sv::SceneObject* a = img1.get();
    sv::SceneObject* b = img2.get();
    if (!a || !b) return;
    SetX(*a, 0);
    SetX(*b, -imgWidth);
    const int n = static_cast<int>(gunsForDisplay.size());
    if (n == 0) return;
    if (count > n - 2) {
        count = 0;
        PutPicture(*b, 0);
        PutPicture(*a, n - 1);
    } else {
        PutPicture(*b, count + 1);
        PutPicture(*a, count);
    }
}

void MyADSlider::PutPicture(sv::SceneObject& panel, int picture) {
    if (picture < 0 || picture >= static_cast<int>(gunsForDisplay.size())) return;
    sv::SceneObject* pic = gunsForDisplay[static_cast<size_t>(picture)].get();
    if (!pic) return;
    pic->transform().SetParent(&panel.transform(), false);
    pic->transform().SetLocalPosition(sv::Vector3(0));
    // A panel gathers pictures as children over time, so they are all hidden first. The new one is
    // among them by now and must be switched on after the loop.
    for (int i = 0; i < panel.transform().childCount(); ++i)
        panel.transform().GetChild(i)->object().SetActive(false);
    pic->SetActive(true);
}

void MyADSlider::OnFrame() {
    time += sv::Engine::Current().clock.RealFrameTime();
    if (time < slideDelay) return;
    time = 0;
    const int n = static_cast<int>(gunsForDisplay.size());
    if (n == 0) return;
    count = count + 1 >= n ? 0 : count + 1;
    for (sv::SceneObject* panel : {img1.get(), img2.get()}) {
        if (!panel) continue;
        // With width 400 and speed 25, a panel at 375 or beyond counts as gone and goes round to
        // -400.
        if (X(*panel) >= imgWidth - speed) {
            SetX(*panel, -imgWidth);
            PutPicture(*panel, count);
        }
    }
    for (const sv::Ref<sv::SceneObject>& panel : {img1, img2})
        if (panel) StartRoutine(Slide(panel));
}

sv::Routine MyADSlider::Slide(sv::Ref<sv::SceneObject> panel) {
    sv::SceneObject* p = panel.get();
    // With no forward speed the loop below would never reach its end.
    if (!p || speed <= 0) co_return;
    const float x = X(*p);
    float until;
    if (x >= -2 && x <= 2)
        until = imgWidth;  // the one in the middle leaves on the right
    else if (x <= -10)
        until = 0;  // the one waiting comes in
    else
        co_return;
    // The panel is looked up again after each frame, as it may go while the routine waits. From
    // -400 at speed 25 it takes 16 steps to reach 0.
    while ((p = panel.get()) && X(*p) < until) {
        // Lands exactly on its place, so the next slide finds it in the middle whatever the
        // width and speed.
        SetX(*p, std::min(until, X(*p) + speed));
        co_await sv::NextFrame();
    }
}
