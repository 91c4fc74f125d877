/*
 * Runs the rating panel, from its opening animation to the player's answer. OnEnabled clears what
 * an earlier opening left, B2 to B5 start the bullets one after another, and StarClick picks which
 * part of the feedback panel to show. RateLater, RateNow and GiveFeedBack each end by closing the
 * panel; the last two set RateUs to 1, which stops RateLater from resetting the count.
 */
#include "services/PlayRatingAnimSound.hpp"

#include <algorithm>
#include <cctype>

#include "menus/MainMenuManager.hpp"
#include "menus/PrefKeys.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/ui/Text.hpp"

namespace key = menus::prefkey;

// ---- AnimRatingBullets -------------------------------------------------------------------

void AnimRatingBullets::StartCo() {
    // Two routines at once would both move the same bullet, so the running one is stopped first.
    if (bouncing_) StopRoutine(routine_);
    yTargetPos = transform().localPosition().y + verticalDistance;
    bouncing_ = true;
    routine_ = StartRoutine(moveup());
}

// Moves one step a frame and turns round on reaching or passing a limit, so it can overshoot by
// less than a step. With rest 0, target 10 and speed 4 it goes 4, 8, 12, then 8, 4, 0.
sv::Routine AnimRatingBullets::moveup() {
    sv::Transform& t = transform();
    while (true) {
        while (t.localPosition().y < yTargetPos) {
            sv::Vector3 p = t.localPosition();
            p.y += speed;
            t.SetLocalPosition(p);
            co_await sv::NextFrame();
        }
        while (t.localPosition().y > orginalYPos) {
            sv::Vector3 p = t.localPosition();
            p.y -= speed;
            t.SetLocalPosition(p);
            co_await sv::NextFrame();
        }
        if (speed <= 0) co_return;  // a bullet that cannot move must not spin in place
    }
}

void AnimRatingBullets::OnDisabled() {
    // The panel closed mid-bounce: back at rest, so the next opening bounces from there.
    bouncing_ = false;
    sv::Vector3 p = transform().localPosition();
    p.y = orginalYPos;
    transform().SetLocalPosition(p);
}

// ---- PlayRatingAnimSound -----------------------------------------------------------------

void PlayRatingAnimSound::OnCreate() {
    // The names are plain text, and B3, B4 and B5 are also what Schedule is given further down, so
    // a rename must change both places.
    Expose("StarClick", &PlayRatingAnimSound::StarClick);
    Expose("RateLater", &PlayRatingAnimSound::RateLater);
    Expose("RateNow", &PlayRatingAnimSound::RateNow);
    Expose("GiveFeedBack", &PlayRatingAnimSound::GiveFeedBack);
    Expose("playSound", &PlayRatingAnimSound::playSound);
    Expose("B2", &PlayRatingAnimSound::B2);
    Expose("B3", &PlayRatingAnimSound::B3);
    Expose("B4", &PlayRatingAnimSound::B4);
    Expose("B5", &PlayRatingAnimSound::B5);
    Expose("Bullet5", &PlayRatingAnimSound::Bullet5);
    Expose("StarsStripAnim", &PlayRatingAnimSound::StarsStripAnim);
}

void PlayRatingAnimSound::OnEnabled() {
    std::string name = sv::Preferences().GetString(key::PlayerName);
    // The unsigned char matters: std::toupper is undefined for negative values, which bytes of
    // non-ASCII letters can be.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (auto* t = PLayerNameTxt.get()) t->SetText(name);
    if (auto* f = FeedBackPanel.get()) f->SetActive(false);
    if (auto* h = HandAnim.get()) h->SetActive(true);
    for (auto& s : stars)
        if (auto* o = s.get()) o->SetActive(false);
    if (auto* strip = StarsStrip.get()) {
        sv::Vector3 p = strip->transform().localPosition();
        // Back to the start, so that SlideStrip has a distance to cover at each opening.
        p.x = kStripStartX;
        strip->transform().SetLocalPosition(p);
    }
}

void PlayRatingAnimSound::StarClick(int num) {
    MainMenuManager* menu = MainMenuManager::instance.get();
    if (menu) menu->PlaySound(menu->maiMenuClick);
    sv::SceneObject* feedback = FeedBackPanel.get();
    // Gives null when the panel is unset or has too few children, so the callers below can skip
    // what is not there.
    auto child = [feedback](int i) -> sv::SceneObject* {
        if (!feedback || feedback->transform().childCount() <= i) return nullptr;
        return &feedback->transform().GetChild(i)->object();
    };
    if (feedback) feedback->SetActive(true);
    // Both answers and all stars are cleared before one is chosen, so changing from 2 to 5 stars
    // leaves no trace of the first click.
    for (int i : {1, 2})
        if (auto* c = child(i)) c->SetActive(false);
    if (auto* h = HandAnim.get()) h->SetActive(false);
    for (auto& s : stars)
        if (auto* o = s.get()) o->SetActive(false);
    // Any other number leaves the feedback panel open with no star and neither answer shown.
    if (num < 1 || num > 5) return;
    if (static_cast<size_t>(num) <= stars.size())
        if (auto* o = stars[static_cast<size_t>(num - 1)].get()) o->SetActive(true);
    // A click on 3 lights stars[2] and shows child 1; a click on 4 lights stars[3] and shows child
    // 2.
    if (auto* c = child(num <= 3 ? 1 : 2)) c->SetActive(true);
}

void PlayRatingAnimSound::RateLater() {
    sv::Prefs& prefs = sv::Preferences();
    // Once RateUs is 1 the count is left alone.
    if (prefs.GetInt(key::RateUs) != 1) prefs.SetInt(key::RateCount, 0);
    Close();
}

void PlayRatingAnimSound::RateNow() {
    sv::Preferences().SetInt(key::RateUs, 1);
    if (MainMenuManager* menu = MainMenuManager::instance.get()) menu->OpenUrl(storePage);
    Close();
}

void PlayRatingAnimSound::GiveFeedBack() {
    sv::Preferences().SetInt(key::RateUs, 1);
    sendEmail(feedbackAddress, std::string(kFeedbackSubject));
    Close();
}

void PlayRatingAnimSound::sendEmail(const std::string& toEmail, const std::string& emailSubject) {
    const std::string link = MailLink(toEmail, emailSubject);
    // MailLink returns an empty text for an address it refuses, and then nothing is opened.
    if (link.empty()) {
        sv::Log::Warning("feedback address is not a plain e-mail address: " + toEmail);
        return;
    }
    if (MainMenuManager* menu = MainMenuManager::instance.get())
        menu->OpenUrl(link);
    else
        sv::Engine::Current().app.OpenUrl(link);
}

// The panel is done with once the player has answered: the menu is under it.
void PlayRatingAnimSound::Close() {
    object().SetActive(false);
}

// Percent-encodes each byte that is not a letter, digit or one of - _ . ~, so a UTF-8 letter of
// two bytes becomes two groups. The byte is split into two hex digits: a space, 0x20, gives %20.
std::string PlayRatingAnimSound::EscapeUriText(std::string_view text) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}

std::string PlayRatingAnimSound::MailLink(std::string_view toEmail, std::string_view emailSubject) {
    // local@domain, with the characters addresses use and nothing that could add a header.
    const size_t at = toEmail.find('@');
    // Exactly one @ with text on both sides: "a@b" passes, while "@b", "a@" and "a@b@c" are
    // refused.
    if (at == std::string_view::npos || at == 0 || at + 1 >= toEmail.size() ||
        toEmail.find('@', at + 1) != std::string_view::npos)
        return {};
    // The address goes into the link unescaped, unlike the subject, so characters such as ?, & and
    // % have to be refused here.
    for (unsigned char c : toEmail)
        if (!(std::isalnum(c) || c == '.' || c == '_' || c == '-' || c == '+' || c == '@')) return {};
    return "mailto:" + std::string(toEmail) + "?subject=" + EscapeUriText(emailSubject);
}

// ---- Opening animation ---------------------------------------------------------------------

void PlayRatingAnimSound::playSound() {
    if (MainMenuManager* menu = MainMenuManager::instance.get()) menu->PlaySound(swish);
}

// A missing bullet is skipped silently, so the chain below carries on to the next one.
void PlayRatingAnimSound::StartBullet(size_t i) {
    if (i < Bullets.size())
        if (auto* b = Bullets[i].get())
            if (auto* anim = b->Get<AnimRatingBullets>()) anim->StartCo();
}

// Each step starts its bullet and schedules the next, so the delays add up: entries 2, 3 and 4
// follow at 0.25, 0.40 and 0.45 after this one. Entry 0 is not part of the chain.
void PlayRatingAnimSound::B2() {
    StartBullet(1);
    Schedule("B3", 0.25f);
}
void PlayRatingAnimSound::B3() {
    StartBullet(2);
    Schedule("B4", 0.15f);
}
void PlayRatingAnimSound::B4() {
    StartBullet(3);
    Schedule("B5", 0.05f);
}
void PlayRatingAnimSound::B5() {
    StartBullet(4);
}

void PlayRatingAnimSound::StarsStripAnim() {
    StartRoutine(SlideStrip());
}

// Slides left by 400 a frame and settles at exactly 0 on the frame after reaching or passing it:
// from 1000 it goes 600, 200, -200, 0. The strip is fetched anew each frame, since it may be gone
// after the wait.
sv::Routine PlayRatingAnimSound::SlideStrip() {
    while (true) {
        sv::SceneObject* strip = StarsStrip.get();
        if (!strip) co_return;
        sv::Vector3 p = strip->transform().localPosition();
        if (p.x <= 0) {
            p.x = 0;
            strip->transform().SetLocalPosition(p);
            co_return;
        }
        p.x -= 400;
        strip->transform().SetLocalPosition(p);
        co_await sv::NextFrame();
    }
}
