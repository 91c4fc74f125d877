#pragma once
// The menu's rating prompt (content/menu/RatingPanel.cpp).
#include "content/menu/MenuUi.hpp"

namespace content::menu {

// Deployment settings: where "rate now" and "send feedback" lead.
inline constexpr const char* kStorePage = "https://sarvorak.example/store";
inline constexpr const char* kFeedbackAddress = "feedback@sarvorak.example";

// The hidden rating panel with its stars, bullets, feedback contents, "RateLater" and the
// weapons carousel; sets the menu's RatingPanel.
void BuildRatingPanel(MenuBuild& b);

}  // namespace content::menu
