#pragma once
// The menu's rating prompt: five stars to choose from, then either the store page (a high
// rating) or a feedback e-mail (a low one), or "later". Its opening animation calls
// playSound, B2, StarsStripAnim and Bullet5 by name; B2 to B5 set the bullets bouncing.
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.hpp"
#include "platform/core/Object.hpp"

namespace sv {
class Text;
}

// One bullet of the panel that bobs up and down for as long as the panel is up.
class AnimRatingBullets : public sv::Component {
  public:
    float verticalDistance = 12;
    float speed = 1;  // units per frame
    float orginalYPos = 0;
    float yTargetPos = 0;

    void StartCo();
    bool bouncing() const { return bouncing_; }

    void OnDisabled() override;

  private:
    sv::Routine moveup();
    sv::RoutineHandle routine_{};
    bool bouncing_ = false;
};

class PlayRatingAnimSound : public sv::Component {
  public:
    std::vector<sv::Ref<sv::SceneObject>> Bullets;  // five, each with an AnimRatingBullets
    std::vector<sv::Ref<sv::SceneObject>> stars;    // entry n-1 shows a rating of n stars
    sv::AudioClipPtr swish;
    sv::Ref<sv::SceneObject> StarsStrip;
    sv::Ref<sv::SceneObject> FeedBackPanel;  // child 1: ratings 1 to 3, child 2: ratings 4 and 5
    sv::Ref<sv::SceneObject> HandAnim;
    sv::Ref<sv::Text> PLayerNameTxt;

    // Deployment settings.
    std::string storePage;
    std::string feedbackAddress;
    static constexpr std::string_view kFeedbackSubject = "Sarvorak";
    // Where the star strip waits before it slides in.
    static constexpr float kStripStartX = 780;

    void StarClick(int num);
    void RateLater();
    void RateNow();
    void GiveFeedBack();
    void sendEmail(const std::string& toEmail, const std::string& emailSubject);

    // Opening animation events.
    void playSound();
    void B2();
    void B3();
    void B4();
    void B5();
    void Bullet5() {}
    void StarsStripAnim();

    // "mailto:" + address + "?subject=" + the subject percent-encoded; empty when the address
    // is not a plain e-mail address (nothing else may ride along in the link).
    static std::string MailLink(std::string_view toEmail, std::string_view emailSubject);
    // Every byte outside the unreserved set of a URI as %XX.
    static std::string EscapeUriText(std::string_view text);

    void OnCreate() override;
    void OnEnabled() override;

  private:
    void StartBullet(size_t i);
    void Close();
    sv::Routine SlideStrip();
};
