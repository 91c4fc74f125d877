/*
 * Builds the standing notice at the bottom of the HUD and the respawn panel above its middle, then
 * hands both back in a PracticeUi, through which the caller shows the panel and writes its
 * message.
 */
#include "content/practice/PracticeUi.hpp"

#include "content/battle/BattleUi.hpp"
#include "platform/ui/Text.hpp"

namespace content::practice {

using battle::MakeImage;
using battle::MakeText;

PracticeUi BuildPracticeUi(sv::Transform& canvas) {
    PracticeUi ui;
    auto& band = MakeImage(canvas, "PracticeNotice", "panel", {0.05f, 0.06f, 0.08f, 0.6f}, {0.5f, 0}, {0, 18},
                           {860, 34});
    auto& text = MakeText(band.transform(), "Text", kPracticeNotice, 18, {0.5f, 0.5f}, {0, 0}, {860, 34});
    text.Get<sv::Text>()->color = {1.0f, 0.82f, 0.35f, 1};
    // Neither the band nor the panel below catches the pointer, so HUD controls under them still
    // get their touches.
    band.Get<sv::Image>()->catchesPointer = false;
    ui.notice = &band;

    auto& panel = MakeImage(canvas, "RespawnPanel", "panel", {0.04f, 0.05f, 0.07f, 0.8f}, {0.5f, 0.5f},
                            {0, 90}, {560, 90});
    panel.Get<sv::Image>()->catchesPointer = false;
    auto& message = MakeText(panel.transform(), "Message", "", 34, {0.5f, 0.5f}, {0, 0}, {540, 80});
    panel.SetActive(false);
    ui.respawnPanel = &panel;
    ui.respawnMessage = message.Get<sv::Text>();
    return ui;
}

}  // namespace content::practice
