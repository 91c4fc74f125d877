#include "menus/Purchase.hpp"

#include <memory>

#include "menus/PrefKeys.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/ui/Control.hpp"

namespace menus {

bool Pay(int price, const std::function<bool(sv::Prefs&)>& grant) {
    sv::Prefs& prefs = sv::Preferences();
    const int cash = prefs.GetInt(prefkey::Cash);
    if (price < 0 || cash < price) return false;
    // The grant is tried first on its own say-so; the keys are only written after it agrees.
    if (grant && !grant(prefs)) return false;
    prefs.SetInt(prefkey::Cash, cash - price);
    // One write holds the coins and the purchase together.
    if (!prefs.Flush())
        sv::Log::Warning("store: the purchase could not be saved yet; it is kept and saved later");
    return true;
}

void AskToBuy(int price, const sv::Ref<sv::SceneObject>& notEnoughPanel,
              const sv::Ref<sv::SceneObject>& confirmationPanel, const sv::Ref<sv::Button>& yesButton,
              std::function<void()> complete) {
    if (sv::Preferences().GetInt(prefkey::Cash) < price) {
        if (auto* p = notEnoughPanel.get()) p->SetActive(true);
        return;
    }
    if (auto* p = confirmationPanel.get()) p->SetActive(true);
    sv::Button* yes = yesButton.get();
    if (!yes) return;
    yes->onClick.RemoveAllListeners();
    auto pending = std::make_shared<std::function<void()>>(std::move(complete));
    sv::Ref<sv::Button> yesRef(yes);
    yes->onClick.AddListener([pending, yesRef] {
        // Once per question: a second tap before the panel closes buys nothing more.
        if (!*pending) return;
        auto run = std::move(*pending);
        *pending = nullptr;
        if (auto* b = yesRef.get()) b->onClick.RemoveAllListeners();
        run();
    });
}

}  // namespace menus
