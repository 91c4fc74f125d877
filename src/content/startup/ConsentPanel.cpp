/*
 * Shows the consent form and passes the player's answer to the service that asked.
 * InstallConsentForm registers the drawing function with the local consent service; when the
 * service calls it, ShowConsentForm builds a canvas whose ConsentPanel component holds the form.
 * Either button ends in ConsentPanel::Answer, which delivers the choice and removes the canvas.
 */
#include <memory>

#include "content/menu/MenuUi.hpp"
#include "content/startup/ServicePanels.hpp"
#include "platform/core/Engine.hpp"
#include "platform/services/Consent.hpp"
#include "platform/services/Services.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/UiRect.hpp"

namespace content {
namespace {

using namespace content::menu;

// Holds the form while it is on screen; answering removes the panel.
class ConsentPanel : public sv::Component {
  public:
    std::shared_ptr<sv::ConsentForm> form;
    // Letting go of the form first means a second call delivers nothing. The component sits on the
    // canvas object, so destroying its object takes the dimmed screen and the buttons with it.
    void Answer(bool allow) {
        if (form) form->Answer(allow);
        form.reset();
        sv::Destroy(object());
    }
};

constexpr const char* kMessage =
    "SARVORAK SHOWS ITS OWN ADVERTISEMENTS BETWEEN MATCHES: THE GAME'S WEAPONS, MODES AND TIPS.\n"
    "A SHORT VIDEO CAN DOUBLE A REWARD OR OPEN A CHAPTER.\n"
    "IT CAN ALSO KEEP A RECORD OF MENU AND MATCH EVENTS IN A FILE ON THIS DEVICE.\n"
    "NOTHING IS SENT ANYWHERE. YOU CAN CHANGE YOUR ANSWER IN THE SETTINGS.";

}  // namespace

// Does nothing when the platform services have no local consent service. The function captures
// nothing, so it can be called long after this returns.
void InstallConsentForm(sv::Engine& engine) {
    if (auto* local = engine.System<sv::PlatformServices>().localConsent())
        local->showForm = [](std::shared_ptr<sv::ConsentForm> form) { ShowConsentForm(std::move(form)); };
}

// The form must not be null: it is read before it is stored.
sv::SceneObject& ShowConsentForm(std::shared_ptr<sv::ConsentForm> form) {
    auto& canvasObj = sv::CreateObject("ConsentCanvas");
    canvasObj.SetLayer(5);
    // Part of the scene it opens in: it takes every touch, so only a load from outside the
    // interface (a test, a match chosen on the command line) can leave it unanswered.
    auto& canvas = canvasObj.AddComponent<sv::Canvas>();
    canvas.scaleMode = sv::CanvasScaleMode::FitReference;
    canvas.referenceResolution = {1280, 720};
    // Under the advertisement canvas, which sorts at 1000.
    canvas.sortingOrder = 900;
    auto& panel = canvasObj.AddComponent<ConsentPanel>();
    // Read before the form is moved into the panel below, because the parameter is empty after
    // that.
    const bool later = form->privacyOptions();
    const bool granted = sv::Services().consent().CanRequestAds();
    panel.form = std::move(form);

    auto& root = sv::CreateRect("ConsentPanel", canvasObj.transform());
    root.Stretch();
    // The dimmed screen takes every touch: nothing behind the form can be pressed.
    root.object().AddComponent<sv::Image>().color = {0.0f, 0.0f, 0.0f, 0.72f};
    auto& box = Picture(root.object().transform(), "ConsentBox", "panel", {0.06f, 0.09f, 0.13f, 1},
                        {0.5f, 0.5f}, {0, 0}, {940, 500});
    sv::Transform& b = box.transform();
    Picture(b, "Accent", "white", palette::Accent, {0.5f, 1.0f}, {0, -4}, {940, 8});
    Label(b, "ConsentTitle", later ? "PRIVACY OPTIONS" : "YOUR PRIVACY", 40, {0.5f, 1.0f}, {0, -50},
          {860, 60});
    Label(b, "ConsentMessage", kMessage, 19, {0.5f, 0.5f}, {0, 40}, {880, 200}, sv::TextAlign::MiddleCenter,
          palette::TextDim);
    // Only the privacy options state the current choice; the first request has none to show.
    if (later)
        Label(b, "ConsentNow",
              granted ? "NOW: <color=orange>ALLOWED</color>" : "NOW: <color=orange>NOT ALLOWED</color>", 22,
              {0.5f, 0.5f}, {0, -75}, {820, 34});
    auto& accept =
        MakeButton(b, "ConsentAccept", "ALLOW", {0.5f, 0.0f}, {-170, 70}, {300, 74}, palette::Good, 28);
    auto& refuse =
        MakeButton(b, "ConsentRefuse", "NO, THANKS", {0.5f, 0.0f}, {170, 70}, {300, 74}, palette::Button, 28);
    // The buttons reach the panel through a Ref and test it, since answering destroys the panel.
    sv::Ref<ConsentPanel> ref(&panel);
    accept.Get<sv::Button>()->onClick.AddListener([ref] {
        if (auto* p = ref.get()) p->Answer(true);
    });
    refuse.Get<sv::Button>()->onClick.AddListener([ref] {
        if (auto* p = ref.get()) p->Answer(false);
    });
    return canvasObj;
}

}  // namespace content
