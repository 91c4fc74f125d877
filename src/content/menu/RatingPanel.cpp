// The rating prompt: the player's name, five bullets that bob, a strip of five stars that
// slides in, the answer for the rating chosen, "later", and a carousel of the game's weapons.
#include "content/menu/RatingPanel.hpp"

#include "content/GameData.hpp"
#include "content/art/GameAudio.hpp"
#include "content/menu/MenuPanels.hpp"
#include "menus/MainMenuManager.hpp"
#include "platform/core/Engine.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/UiRect.hpp"
#include "services/MyADSlider.hpp"
#include "services/PlayRatingAnimSound.hpp"

namespace content::menu {
namespace {

// The panel's opening animation: the events it calls on the prompt, at their times.
class RatingOpening : public sv::Component {
  public:
    sv::Ref<PlayRatingAnimSound> prompt;
    void OnEnabled() override { StartRoutine(Play()); }

  private:
    sv::Routine Play() {
        const struct {
            float at;
            const char* event;
        } events[] = {{0.0f, "playSound"}, {0.15f, "StarsStripAnim"}, {0.35f, "B2"}, {0.8f, "Bullet5"}};
        float now = 0;
        for (const auto& e : events) {
            if (e.at > now) co_await sv::Seconds(e.at - now);
            now = e.at;
            if (auto* p = prompt.get()) p->CallNamed(e.event);
        }
    }
};

constexpr float kStarStep = 96;

}  // namespace

void BuildRatingPanel(MenuBuild& b) {
    MainMenuManager& m = b.menu;
    auto& rating = FullPanel(b.canvas, "RatingPanel", "ENJOYING SARVORAK?");
    // Over the whole menu: what is behind must not show through the question.
    rating.Get<sv::Image>()->color = {0.03f, 0.04f, 0.06f, 0.96f};
    sv::Transform& content = *rating.transform().GetChild(1);
    auto& prompt = rating.AddComponent<PlayRatingAnimSound>();
    prompt.swish = GameClip("ui_whoosh");
    prompt.storePage = kStorePage;
    prompt.feedbackAddress = kFeedbackAddress;

    auto& box = Picture(content, "RatingBox", "panel", palette::Box, {0.5f, 0.5f}, {150, 10}, {700, 480});
    sv::Transform& boxT = box.transform();
    prompt.PLayerNameTxt = Label(boxT, "PlayerName", "", 30, {0.5f, 1}, {0, -40}, {640, 44},
                                 sv::TextAlign::MiddleCenter, palette::Accent)
                               .Get<sv::Text>();
    Label(boxT, "Ask", "HOW MANY STARS WOULD YOU GIVE US?", 22, {0.5f, 1}, {0, -84}, {640, 34});

    // Five bullets over the stars; the first stays still, the others bob in turn.
    for (int i = 0; i < 5; ++i) {
        auto& bullet = Picture(boxT, "Bullet" + std::to_string(i + 1), "bullet", palette::Accent,
                               {0.5f, 0.5f}, {(i - 2) * kStarStep, 92}, {34, 34});
        auto& anim = bullet.AddComponent<AnimRatingBullets>();
        anim.orginalYPos = bullet.transform().localPosition().y;
        anim.verticalDistance = 14;
        anim.speed = 1.2f;
        prompt.Bullets.emplace_back(&bullet);
    }

    // The strip of star buttons; each rating's filled stars lie over it, hidden.
    auto& strip = sv::CreateRect("StarsStrip", boxT);
    Place(strip, {0.5f, 0.5f}, {0, 20}, {5 * kStarStep, 90});
    for (int n = 1; n <= 5; ++n) {
        auto& star = MakeButton(strip.object().transform(), "RateStar" + std::to_string(n), "", {0.5f, 0.5f},
                                {(n - 3) * kStarStep, 0}, {84, 84}, {0, 0, 0, 0});
        Picture(star.transform(), "Empty", "star", palette::StarEmpty, {0.5f, 0.5f}, {0, 0}, {76, 76})
            .Get<sv::Image>()
            ->catchesPointer = false;
        OnClick(star, prompt, "StarClick", n);
    }
    for (int n = 1; n <= 5; ++n) {
        auto& shown = sv::CreateRect("Rating" + std::to_string(n), strip.object().transform());
        shown.Stretch();
        for (int k = 1; k <= n; ++k)
            Picture(shown.object().transform(), "Star", "star", palette::Star, {0.5f, 0.5f},
                    {(k - 3) * kStarStep, 0}, {76, 76})
                .Get<sv::Image>()
                ->catchesPointer = false;
        shown.object().SetActive(false);
        prompt.stars.emplace_back(&shown.object());
    }
    prompt.StarsStrip = &strip.object();

    // Points at the stars from their left.
    auto& hand = Picture(boxT, "HandAnim", "arrow", palette::TextMain, {0.5f, 0.5f}, {-3 * kStarStep + 6, 20},
                         {40, 40});
    hand.Get<sv::Image>()->catchesPointer = false;
    prompt.HandAnim = &hand;

    // The answer: child 1 for one to three stars, child 2 for four or five.
    auto& feedback = sv::CreateRect("FeedBackPanel", boxT);
    Place(feedback, {0.5f, 0}, {0, 24}, {640, 150});
    Label(feedback.object().transform(), "Thanks", "THANK YOU!", 22, {0.5f, 1}, {0, -10}, {600, 30},
          sv::TextAlign::MiddleCenter, palette::TextDim);
    auto answer = [&](const char* name, const char* text, const char* button, const char* label,
                      sv::Color color) {
        auto& r = sv::CreateRect(name, feedback.object().transform());
        r.Stretch();
        Label(r.object().transform(), "Text", text, 22, {0.5f, 1}, {0, -40}, {620, 32});
        auto& btn = MakeButton(r.object().transform(), button, label, {0.5f, 0}, {0, 4}, {300, 60}, color);
        OnClick(btn, prompt, button);
    };
    answer("LowRating", "TELL US WHAT TO MAKE BETTER", "GiveFeedBack", "SEND FEEDBACK", palette::Button);
    answer("HighRating", "A RATING ON THE STORE HELPS A LOT", "RateNow", "RATE NOW", palette::Good);
    prompt.FeedBackPanel = &feedback.object();

    // "Later" puts the prompt off until three more levels are won.
    auto& later = MakeButton(content, "RateLater", "LATER", {0.5f, 0}, {150, -50}, {220, 64});
    OnClick(later, prompt, "RateLater");

    // The carousel of the game's weapons, beside the question.
    auto& frame =
        Picture(content, "WeaponsCarousel", "panel", palette::Box, {0.5f, 0.5f}, {-400, 10}, {300, 300});
    frame.AddComponent<sv::RectMask>();
    Label(frame.transform(), "Caption", "IN YOUR ARSENAL", 18, {0.5f, 1}, {0, -24}, {280, 28},
          sv::TextAlign::MiddleCenter, palette::TextDim);
    auto& slider = frame.AddComponent<MyADSlider>();
    slider.imgWidth = 300;
    slider.speed = 20;
    slider.slideDelay = 2.5f;
    auto& img1 = sv::CreateRect("img1", frame.transform(), {300, 220});
    auto& img2 = sv::CreateRect("img2", frame.transform(), {300, 220});
    slider.img1 = &img1.object();
    slider.img2 = &img2.object();
    for (const auto& w : b.data.weapons.weapons) {
        if (w.number < 3) continue;  // the main weapons, not the backup pistols
        auto& card = sv::CreateRect("Gun" + std::to_string(w.number), img1.object().transform(), {260, 200});
        Picture(card.object().transform(), "Icon", "crosshair", palette::Accent, {0.5f, 0.5f}, {0, 24},
                {90, 90});
        Label(card.object().transform(), "Name", w.displayName, 24, {0.5f, 0.5f}, {0, -54}, {260, 34});
        card.object().SetActive(false);
        slider.gunsForDisplay.emplace_back(&card.object());
    }
    auto& more = MakeButton(frame.transform(), "CarouselMore", "MORE", {0.5f, 0}, {0, 34}, {160, 48});
    sv::Ref<MyADSlider> sliderRef(&slider);
    more.Get<sv::Button>()->onClick.AddPersistentListener(
        [sliderRef] {
            if (auto* s = sliderRef.get()) s->OpeUrl(kStorePage);
        },
        &slider);

    rating.AddComponent<RatingOpening>().prompt = &prompt;
    m.RatingPanel = &rating;
}

}  // namespace content::menu
