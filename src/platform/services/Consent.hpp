#pragma once
// Consent to advertising and analytics. The interface is what a consent service offers; the
// local one keeps the player's answer in the saved preferences and shows its form through
// whatever the game installs in showForm (drawn by the interface toolkit).
#include <functional>
#include <memory>
#include <string>

namespace sv {

class PlatformServices;

enum class ConsentStatus { Unknown, Required, NotRequired, Obtained };
const char* ConsentStatusName(ConsentStatus s);

// A completion: empty text on success, else the error message.
using ServiceDone = std::function<void(const std::string& error)>;

struct ConsentRequest {
    bool tagForUnderAgeOfConsent = false;
};

class ConsentService {
  public:
    virtual ~ConsentService() = default;
    virtual void UpdateConsentInfo(const ConsentRequest& request, ServiceDone done) = 0;
    virtual bool CanRequestAds() const = 0;
    virtual ConsentStatus Status() const = 0;
    // Shows the consent form when one is required; done when it is dismissed (or not needed).
    virtual void LoadAndShowFormIfRequired(ServiceDone done) = 0;
    // Lets the player change the answer later.
    virtual void ShowPrivacyOptionsForm(ServiceDone done) = 0;
    // Forgets the answer: the next start asks again.
    virtual void Reset() = 0;
};

// A form on screen, waiting for the player's answer.
class ConsentForm {
  public:
    ConsentForm(bool privacyOptions, std::function<void(bool)> onAnswer)
        : privacyOptions_(privacyOptions), onAnswer_(std::move(onAnswer)) {}
    // Opened again from the settings (the answer so far is shown) rather than at first start.
    bool privacyOptions() const { return privacyOptions_; }
    bool answered() const { return answered_; }
    // The player's choice: advertising (and analytics) allowed or refused. Only the first counts.
    void Answer(bool allow);

  private:
    bool privacyOptions_;
    bool answered_ = false;
    std::function<void(bool)> onAnswer_;
};

class LocalConsent : public ConsentService {
  public:
    // The saved answer: "granted" or "refused"; absent until the player answers.
    static constexpr const char* kAnswerKey = "AdConsent";

    explicit LocalConsent(PlatformServices& services) : services_(services) {}

    // Draws a form; without one, a form cannot be shown and the request reports an error.
    std::function<void(std::shared_ptr<ConsentForm>)> showForm;
    // Real seconds the information update takes.
    double updateSeconds = 0.1;

    void UpdateConsentInfo(const ConsentRequest& request, ServiceDone done) override;
    bool CanRequestAds() const override;
    ConsentStatus Status() const override;
    void LoadAndShowFormIfRequired(ServiceDone done) override;
    void ShowPrivacyOptionsForm(ServiceDone done) override;
    void Reset() override;

    // What the player answered, if anything (read from the saved preferences).
    bool answered() const;
    bool granted() const;
    void SetAnswer(bool allow);
    // The form on screen, if one is.
    std::shared_ptr<ConsentForm> shownForm() const { return form_.lock(); }

  private:
    void Present(bool privacyOptions, ServiceDone done);

    PlatformServices& services_;
    bool updated_ = false;
    std::weak_ptr<ConsentForm> form_;
};

}  // namespace sv
