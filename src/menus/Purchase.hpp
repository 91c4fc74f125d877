#pragma once
// Buying with coins, shared by the weapon store, the skins, the item store and the in-match
// weapon panel.
//
// A purchase asks first (`AskToBuy`): too few coins shows the not-enough panel; otherwise the
// confirmation panel, whose yes button runs the completion once. The completion pays through
// `Pay`, which checks the price against the coins again at that moment (a panel left open while
// coins were spent elsewhere, or a second tap, never buys twice or goes below zero) and writes
// the coins and what was bought in one save, so the file on disk always has both or neither.
#include <functional>

#include "platform/core/Ref.hpp"

namespace sv {
class Prefs;
class SceneObject;
class Button;
}  // namespace sv

namespace menus {

// Takes `price` coins and applies `grant` to the store, then saves once. False, with nothing
// changed, when the coins are fewer than the price or the price is negative. `grant` may
// refuse (return false) when the thing is already had; nothing is paid then either.
bool Pay(int price, const std::function<bool(sv::Prefs&)>& grant);

// The confirmation flow. `complete` runs at most once per question, from the yes button.
void AskToBuy(int price, const sv::Ref<sv::SceneObject>& notEnoughPanel,
              const sv::Ref<sv::SceneObject>& confirmationPanel, const sv::Ref<sv::Button>& yesButton,
              std::function<void()> complete);

}  // namespace menus
