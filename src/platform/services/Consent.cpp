/*
 * Stores the player's answer in the preferences and reads it back on each query, so an answer from
 * an earlier run counts at once. For a first answer, UpdateConsentInfo must finish before
 * LoadAndShowFormIfRequired, and showForm must be installed. Answering the form saves the choice,
 * then queues the completion.
 */
#include "platform/services/Consent.hpp"

#include "platform/core/Engine.hpp"
#include "platform/services/Services.hpp"

namespace sv {

const char* ConsentStatusName(ConsentStatus s) {
    switch (s) {
        case ConsentStatus::Required:
            return "Required";
        case ConsentStatus::NotRequired:
            return "NotRequired";
        case ConsentStatus::Obtained:
            return "Obtained";
        default:
            return "Unknown";
    }
}

void ConsentForm::Answer(bool allow) {
    if (answered_) return;
    // Set before the callback, so a second Answer made from inside it is ignored.
    answered_ = true;
    if (onAnswer_) onAnswer_(allow);
}

bool LocalConsent::answered() const {
    const std::string a = Preferences().GetString(kAnswerKey);
    // Any other stored text counts as no answer.
    return a == "granted" || a == "refused";
}

bool LocalConsent::granted() const {
    return Preferences().GetString(kAnswerKey) == "granted";
}

void LocalConsent::SetAnswer(bool allow) {
    Preferences().SetString(kAnswerKey, allow ? "granted" : "refused");
}

// Like a real service, the answer of an earlier run counts before this run's update.
bool LocalConsent::CanRequestAds() const {
    return granted();
}

ConsentStatus LocalConsent::Status() const {
    // A saved answer wins whether or not the update has run; without one, the update moves the
    // status from Unknown to Required.
    if (answered()) return ConsentStatus::Obtained;
    return updated_ ? ConsentStatus::Required : ConsentStatus::Unknown;
}

void LocalConsent::UpdateConsentInfo(const ConsentRequest&, ServiceDone done) {
    services_.CallLater(updateSeconds, [this, done = std::move(done)] {
        updated_ = true;
        if (done) done("");
    });
}

void LocalConsent::LoadAndShowFormIfRequired(ServiceDone done) {
    // Unknown also ends here, with success and no form.
    if (Status() != ConsentStatus::Required) {
        services_.CallLater(0, [done = std::move(done)] {
            if (done) done("");
        });
        return;
    }
    Present(false, std::move(done));
}

void LocalConsent::ShowPrivacyOptionsForm(ServiceDone done) {
    Present(true, std::move(done));
}

void LocalConsent::Present(bool privacyOptions, ServiceDone done) {
    auto report = [this, done](const std::string& error) {
        services_.CallLater(0, [done, error] {
            if (done) done(error);
        });
    };
    // form_ is weak, so a form dropped without an answer does not block the next one.
    if (auto shown = form_.lock(); shown && !shown->answered())
        return report("a consent form is already shown");
    if (!showForm) return report("no consent form can be shown here");
    auto form = std::make_shared<ConsentForm>(privacyOptions, [this, report](bool allow) {
        SetAnswer(allow);
        report("");
    });
    // Set before showForm runs, so shownForm() already finds the form there. Only showForm's
    // receiver can keep it alive after this method returns.
    form_ = form;
    showForm(form);
}

void LocalConsent::Reset() {
    Preferences().DeleteKey(kAnswerKey);
    updated_ = false;
}

}  // namespace sv
