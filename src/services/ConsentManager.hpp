#pragma once
// Asks the player for consent through the platform's consent service, and keeps analytics in
// step with the answer.
#include <functional>
#include <string>

#include "platform/services/Consent.hpp"

class ConsentManager {
  public:
    using Done = std::function<void(const std::string& error)>;  // empty: no error

    // Advertisements may be requested (the player has allowed them).
    bool CanRequestAds() const;
    sv::ConsentStatus Status() const;
    // Updates the consent information and shows the form when one is required; onComplete
    // when the form is dismissed or none was needed.
    void GatherConsent(Done onComplete);
    void ShowPrivacyOptionsForm(Done onComplete);
    void ResetConsentInformation();
};
