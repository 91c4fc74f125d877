/*
 * Consent calls go on to the platform's service, and analytics collection is set again after each
 * answer or reset. GatherConsent works in two steps: it updates the consent information, then asks
 * for the form from inside the first callback.
 */
#include "services/ConsentManager.hpp"

#include "platform/services/Analytics.hpp"
#include "platform/services/Services.hpp"

namespace {
// Analytics follow the same answer as advertising.
void FollowAnswer() {
    sv::PlatformServices& s = sv::Services();
    s.analytics().SetCollectionEnabled(s.consent().CanRequestAds());
}
}  // namespace

bool ConsentManager::CanRequestAds() const {
    return sv::Services().consent().CanRequestAds();
}

sv::ConsentStatus ConsentManager::Status() const {
    return sv::Services().consent().Status();
}

void ConsentManager::GatherConsent(Done onComplete) {
    sv::ConsentService& consent = sv::Services().consent();
    sv::ConsentRequest request;
    request.tagForUnderAgeOfConsent = false;
    consent.UpdateConsentInfo(request, [onComplete](const std::string& error) {
        sv::ConsentService& c = sv::Services().consent();
        // An error, or consent that already stands, ends the gathering without a form. The caller
        // gets the error text, empty in the second case. Analytics is set before onComplete, so
        // the caller finds it up to date.
        if (!error.empty() || c.CanRequestAds()) {
            FollowAnswer();
            if (onComplete) onComplete(error);
            return;
        }
        c.LoadAndShowFormIfRequired([onComplete](const std::string& formError) {
            FollowAnswer();
            if (onComplete) onComplete(formError);
        });
    });
}

void ConsentManager::ShowPrivacyOptionsForm(Done onComplete) {
    sv::Services().consent().ShowPrivacyOptionsForm([onComplete](const std::string& error) {
        FollowAnswer();
        if (onComplete) onComplete(error);
    });
}

void ConsentManager::ResetConsentInformation() {
    sv::Services().consent().Reset();
    FollowAnswer();
}
