/*
 * Holds small scene behaviours that act through the engine's callbacks. Some move or turn their
 * object every frame, others set something up once on creation. The touch and animation ones hold
 * no menu state: they look up MainMenuManager::instance when the event comes and do nothing if
 * there is none.
 */
#include "menus/MenuWidgets.hpp"

#include "menus/MainMenuManager.hpp"
#include "platform/core/Engine.hpp"
#include "platform/render/LineStrip.hpp"
#include "platform/ui/Graphic.hpp"

void RotateGlow::OnFrame() {
    // Multiplying on the right turns about the object's own current axes, not its parent's.
    transform().SetLocalRotation(transform().localRotation() * sv::math::Euler(speedX, speedY, speed));
}

void MoveTowardsForUi::OnFrame() {
    const sv::Vector3 at = transform().localPosition();
    // Inside the tolerance the object stays where it is and is not snapped to the target.
    if (glm::length(at - targetPos) <= 0.1f) return;
    // Scaled by the frame time: speed 5 gives 500 units a second, so 10 units in a frame of 0.02
    // s.
    transform().SetLocalPosition(
        sv::math::MoveTowards(at, targetPos, speed * 100.0f * sv::Time().FrameTime()));
}

void UILine::OnCreate() {
    auto* line = object().Get<sv::LineStrip>();
    if (!line) line = &object().AddComponent<sv::LineStrip>();
    line->startWidth = line->endWidth = 3;
    std::vector<sv::Vector3> points;
    // Empty references are skipped, so the line joins their neighbours directly. Positions are
    // read once, and later moves of the points are not followed.
    for (auto& p : checkPoits)
        if (auto* t = p.get()) {
            sv::Vector3 v = t->position();
            v.z = 0;
            points.push_back(v);
        }
    line->SetPositions(points);
}

void SetParent::OnCreate() {
    // OnStart schedules this method by its name, so the name is exposed beforehand.
    Expose("Attach", &SetParent::Attach);
}
void SetParent::OnStart() {
    Schedule("Attach", 0.01f);
}

void SetParent::Attach() {
    auto* p = parent.get();
    // Without a parent the pose of GunPos is not taken either.
    if (!p) return;
    transform().SetParent(p, true);
    // Comes after the re-parenting, so that the pose of GunPos is the final one.
    if (auto* g = GunPos.get()) transform().SetPositionAndRotation(g->position(), g->rotation());
}

void Click::OnPointerDown(sv::PointerEvent&) {
    if (auto* m = MainMenuManager::instance.get()) m->ScrollClick();
}

void ignoreTransparentBtn::OnCreate() {
    if (auto* img = object().Get<sv::Image>())
        img->alphaHitTestMinimumThreshold = object().HasTag("Level") ? 0.5f : 0.1f;
}

void MenuAnimationEvents::OnCreate() {
    // The inner lambda copies the member pointer, because relay's parameters are gone when an
    // event arrives. Looking up the manager at that time lets this object be created before it.
    auto relay = [this](const char* op, void (MainMenuManager::*fn)()) {
        Expose(op, [fn](const sv::NamedArg&) {
            if (auto* m = MainMenuManager::instance.get()) (m->*fn)();
        });
    };
    relay("DisableModeSelectionAnimator", &MainMenuManager::DisableModeSelectionAnimator);
    relay("DisableEnvironmentSelectionAnimator", &MainMenuManager::DisableEnvironmentSelectionAnimator);
    relay("ActiveNewEnvironment", &MainMenuManager::ActiveNewEnvironment);
    relay("HideFadingPanel", &MainMenuManager::HideFadingPanel);
    relay("ShowFadingPanel", &MainMenuManager::ShowFadingPanel);
}
