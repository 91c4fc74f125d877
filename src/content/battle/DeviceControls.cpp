/*
 * Switches the interface between touch and keyboard play. The input system's touch flag is polled
 * each frame, and the visibility and legend text are set again only on the first application or
 * when that flag changes.
 */
#include "content/battle/DeviceControls.hpp"

#include "platform/core/Engine.hpp"
#include "platform/input/InputSystem.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RefSteps.hpp"
#include "platform/ui/Text.hpp"

namespace content::battle {

void DeviceControls::OnStart() {
    if (auto* in = sv::engine().FindSystem<sv::InputSystem>()) Apply(in->touchInterface);
}

void DeviceControls::OnFrame() {
    auto* in = sv::engine().FindSystem<sv::InputSystem>();
    // The applied_ test matters when no input system was found at start: touchShown_ begins true,
    // so a touch device would otherwise look already handled.
    if (in && (!applied_ || in->touchInterface != touchShown_)) Apply(in->touchInterface);
}

void DeviceControls::Apply(bool touch) {
    touchShown_ = touch;
    applied_ = true;
    auto seeThrough = [touch](sv::SceneObject* o) {
        if (!o) return;
        auto* group = o->Get<sv::UiGroup>();
        if (!group) group = &o->AddComponent<sv::UiGroup>();
        group->alpha = touch ? 1.0f : 0.0f;
    };
    seeThrough(touchControls.get());
    for (const auto& hint : touchHints) seeThrough(hint.get());
    sv::SceneObject* legend = keyLegend.get();
    if (!legend) return;
    const sv::InputSystem* in = sv::engine().FindSystem<sv::InputSystem>();
    const std::string text = in ? in->keyLegend : std::string();
    if (auto* label = legend->Get<sv::Text>(); label && label->text() != text) label->SetText(text);
    legend->SetActive(!touch && !text.empty());
}

}  // namespace content::battle
