/*
 * Polls two save services each frame and, at the first error text it finds, builds a message box
 * on its own canvas. The check runs from OnFrame through Reason to Show, which sets a flag before
 * building anything, so later frames return at once. The OK button hides the panel without
 * clearing the flag, so a later failure brings up no second box.
 */
#include "content/SaveFailureNotice.hpp"

#include "content/menu/MenuUi.hpp"
#include "menus/DataPersistance.hpp"
#include "platform/core/Engine.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/UiRect.hpp"

namespace content {

namespace {
// Above the menu's and the HUD's canvases.
constexpr int kSortingOrder = 1000;

// Preferences are asked first, so their error wins when both have failed; an empty result means
// there is nothing to show.
std::string Reason() {
    const sv::Prefs& prefs = sv::Preferences();
    if (prefs.saveFailed()) return prefs.saveError();
    if (DataPersistance* dp = DataPersistance::instance.get(); dp && !dp->saveError().empty())
        return dp->saveError();
    return {};
}
}  // namespace

void SaveFailureNotice::OnFrame() {
    if (shown_) return;
    const std::string reason = Reason();
    if (!reason.empty()) Show(reason);
}

void SaveFailureNotice::Show(const std::string& reason) {
    shown_ = true;
    shownReason = reason;
    using namespace menu;
    auto& root = sv::CreateObject("SaveFailureCanvas", &transform());
    root.SetLayer(5);
    auto& canvas = root.AddComponent<sv::Canvas>();
    canvas.sortingOrder = kSortingOrder;
    canvas.scaleMode = sv::CanvasScaleMode::FitReference;
    canvas.referenceResolution = {1280, kCanvasHeight};
    auto& dim = sv::CreateRect("SaveFailurePanel", root.transform());
    dim.Stretch();
    auto& backdrop = dim.object().AddComponent<sv::Image>();
    backdrop.sprite = "fill";
    backdrop.color = {0.01f, 0.015f, 0.025f, 0.8f};
    panel = &dim.object();
    const sv::Vector2 size{720, 300};
    auto& box = Picture(dim.object().transform(), "SaveFailureBox", "panel", {0.06f, 0.09f, 0.13f, 1},
                        {0.5f, 0.5f}, {0, 0}, size);
    Label(box.transform(), "Title", "PROGRESS IS NOT BEING SAVED", 30, {0.5f, 1}, {0, -45}, {680, 50},
          sv::TextAlign::MiddleCenter, palette::Danger);
    std::string shown = reason;
    // A 200-character reason keeps its first 147 and gains three dots, 150 in all; shownReason
    // still holds the full text.
    if (shown.size() > 150) shown = shown.substr(0, 147) + "...";
    Label(
        box.transform(), "Message",
        "The game could not save: " + shown +
            ".\nYou can keep playing, but what you win now may be lost when the game closes. Free some disk "
            "space or check the data folder.",
        18, {0.5f, 0.5f}, {0, 5}, {660, 150}, sv::TextAlign::MiddleCenter, palette::TextMain);
    auto& ok =
        MakeButton(box.transform(), "SaveFailureOk", "OK", {0.5f, 0}, {0, 45}, {180, 56}, palette::Accent);
    if (auto* b = ok.Get<sv::Button>()) {
        // The listener holds a Ref instead of a bare this and tests it, so a click after the
        // notice is gone does nothing.
        sv::Ref<SaveFailureNotice> self(this);
        b->onClick.AddListener([self] {
            if (auto* n = self.get()) n->Close();
        });
    }
}

void SaveFailureNotice::Close() {
    if (panel) panel->SetActive(false);
}

SaveFailureNotice& AddSaveFailureNotice() {
    auto& obj = sv::CreateObject("SaveFailureNotice");
    // Scene changes must not remove the object, or failures in later scenes would go unreported.
    sv::KeepAcrossScenes(obj);
    return obj.AddComponent<SaveFailureNotice>();
}

}  // namespace content
