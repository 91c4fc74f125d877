#include "content/battle/LeavingControls.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "content/menu/LoadingPanel.hpp"
#include "match/GameManager.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/UiRect.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/Text.hpp"

namespace content {
namespace {

struct ButtonSpec {
    const char* command;
    const char* label;
};

// A row of buttons along the bottom of a panel, centred, each sending its own name to the
// dispatcher.
void ButtonRow(sv::SceneObject* panel, GameManager& gm, const std::vector<ButtonSpec>& buttons, float y) {
    if (!panel) return;
    const sv::Vector2 size{230, 64};
    const float gap = 20;
    const float width =
        static_cast<float>(buttons.size()) * size.x + static_cast<float>(buttons.size() - 1) * gap;
    float x = -width / 2 + size.x / 2;
    for (const ButtonSpec& b : buttons) {
        auto& r = sv::CreateRect(b.command, panel->transform(), size);
        r.anchorMin = r.anchorMax = {0.5f, 0};
        r.pivot = {0.5f, 0.5f};
        r.SetSize(size);
        r.SetAnchoredPosition({x, y});
        x += size.x + gap;
        auto& img = r.object().AddComponent<sv::Image>();
        img.sprite = "button";
        img.color = {0.16f, 0.18f, 0.22f, 0.95f};
        auto& button = r.object().AddComponent<sv::Button>();
        button.colors.pressedColor = {0.7f, 0.7f, 0.7f, 1};
        const std::string command = b.command;
        GameManager* manager = &gm;
        button.onClick.AddPersistentListener([manager, command] { manager->ButtonClick(command); }, manager);
        auto& lr = sv::CreateRect("Label", r.object().transform(), size);
        lr.Stretch();
        auto& t = lr.object().AddComponent<sv::Text>();
        t.SetText(b.label);
        t.fontSize = 22;
        t.color = sv::Color::White();
        t.alignment = sv::TextAlign::MiddleCenter;
        t.catchesPointer = false;
    }
}

}  // namespace

void BuildLeavingControls(sv::Transform& canvas, GameManager& gm, const GameData& data) {
    ButtonRow(gm.CompletePanel.get(), gm,
              {{"NextLevel", "NEXT LEVEL"},
               {"Retry", "PLAY AGAIN"},
               {"BackToWeaponSelection", "WEAPONS"},
               {"Home", "HOME"}},
              115);
    ButtonRow(gm.FailedPanel.get(), gm,
              {{"Retry", "RETRY"},
               {"BackToLevelSelection", "LEVELS"},
               {"BackToWeaponSelection", "WEAPONS"},
               {"Home", "HOME"}},
              115);
    ButtonRow(gm.exitPanel.get(), gm, {{"Yes", "YES"}, {"No", "NO"}}, 200);
    // The results and the exit question come over every other panel of the match (the
    // first-match tutorial included), so their buttons can always be pressed.
    // Their backdrops are dark enough that the panels they cover do not read through.
    for (sv::SceneObject* p : {gm.CompletePanel.get(), gm.FailedPanel.get(), gm.exitPanel.get()}) {
        if (!p) continue;
        p->transform().SetAsLastSibling();
        if (auto* backdrop = p->Get<sv::Image>()) backdrop->color.a = std::max(backdrop->color.a, 0.92f);
    }
    // Last under the canvas, so it covers the whole interface while it is up.
    gm.loadingPanel = &BuildLoadingPanel(canvas, data);
}

}  // namespace content
