// The rating prompt in the real menu: the answer by stars, its opening, "later" and the
// count, the store page and the feedback mail with its escaped subject; and the carousel.
#include <algorithm>
#include <cmath>

#include "menus/MenuFixture.hpp"
#include "menus/PrefKeys.hpp"
#include "platform/core/Log.hpp"
#include "platform/ui/Text.hpp"
#include "services/MyADSlider.hpp"
#include "services/PlayRatingAnimSound.hpp"

namespace key = menus::prefkey;

namespace {

class RatingPrompt : public MenuFixture {
  protected:
    // Back from a third won level with "next": the menu puts the prompt up.
    PlayRatingAnimSound& OpenPrompt(int rateUs = 0) {
        Veteran();
        engine->prefs.SetInt(key::RateCount, 3);
        engine->prefs.SetInt(key::RateUs, rateUs);
        MainMenuManager::isNextPressed = true;
        MainMenuManager& m = OpenMenu();
        // A player who rated is not asked again; the panel is opened by hand then.
        EXPECT_EQ(Shown(m.RatingPanel), rateUs != 1);
        m.RatingPanel->SetActive(true);
        auto* p = m.RatingPanel->Get<PlayRatingAnimSound>();
        EXPECT_NE(p, nullptr);
        Frames(60);  // the opening: strip in, bullets bobbing
        return *p;
    }
    sv::SceneObject& Answer(PlayRatingAnimSound& p, int child) {
        return p.FeedBackPanel->transform().GetChild(child)->object();
    }
    float StripX(PlayRatingAnimSound& p) { return p.StarsStrip->transform().localPosition().x; }
};

TEST_F(RatingPrompt, OpensWithTheNameAndSlidesTheStarsIn) {
    PlayRatingAnimSound& p = OpenPrompt();
    EXPECT_EQ(p.PLayerNameTxt->text(), "TESTER");
    EXPECT_EQ(StripX(p), 0.0f);
    EXPECT_TRUE(p.HandAnim->activeSelf());
    EXPECT_FALSE(p.FeedBackPanel->activeSelf());
    // Bullets 2 to 5 bob; the first stays where it is.
    EXPECT_FALSE(p.Bullets[0]->Get<AnimRatingBullets>()->bouncing());
    for (size_t i = 1; i < 5; ++i) EXPECT_TRUE(p.Bullets[i]->Get<AnimRatingBullets>()->bouncing()) << i;
    auto& b = *p.Bullets[1]->Get<AnimRatingBullets>();
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        lo = std::min(lo, p.Bullets[1]->transform().localPosition().y);
        hi = std::max(hi, p.Bullets[1]->transform().localPosition().y);
    }
    EXPECT_NEAR(lo, b.orginalYPos, b.speed + 0.01f);
    EXPECT_NEAR(hi, b.yTargetPos, b.speed + 0.01f);
}

TEST_F(RatingPrompt, StarsChooseTheAnswer) {
    PlayRatingAnimSound& p = OpenPrompt();
    for (int n = 1; n <= 5; ++n) {
        ASSERT_TRUE(Tap("RateStar" + std::to_string(n))) << n;
        EXPECT_TRUE(p.FeedBackPanel->activeSelf());
        EXPECT_FALSE(p.HandAnim->activeSelf());
        for (int k = 1; k <= 5; ++k) EXPECT_EQ(p.stars[size_t(k - 1)]->activeSelf(), k == n) << n << " " << k;
        EXPECT_EQ(Answer(p, 1).activeSelf(), n <= 3) << n;
        EXPECT_EQ(Answer(p, 2).activeSelf(), n >= 4) << n;
    }
    // Outside 1 to 5: the answer box opens empty.
    p.StarClick(0);
    EXPECT_FALSE(Answer(p, 1).activeSelf());
    EXPECT_FALSE(Answer(p, 2).activeSelf());
    for (auto& s : p.stars) EXPECT_FALSE(s->activeSelf());
    // Opened again: no star chosen and the strip back out at 780.
    p.object().SetActive(false);
    p.object().SetActive(true);
    EXPECT_EQ(StripX(p), PlayRatingAnimSound::kStripStartX);
    EXPECT_FALSE(p.FeedBackPanel->activeSelf());
    EXPECT_TRUE(p.HandAnim->activeSelf());
    Frames(30);
    EXPECT_EQ(StripX(p), 0.0f);
    for (auto& s : p.stars) EXPECT_FALSE(s->activeSelf());
}

TEST_F(RatingPrompt, LaterResetsTheCountOnlyBeforeTheyRated) {
    const struct { int rateUs, countAfter; } cases[] = {{0, 0}, {1, 3}};
    for (const auto& c : cases) {
        PlayRatingAnimSound& p = OpenPrompt(c.rateUs);
        ASSERT_TRUE(Tap("RateLater")) << c.rateUs;
        EXPECT_EQ(engine->prefs.GetInt(key::RateCount), c.countAfter) << c.rateUs;
        EXPECT_FALSE(p.object().activeSelf()) << "the menu is back";
        EXPECT_TRUE(engine->app.openedUrls().empty());
    }
}

TEST_F(RatingPrompt, RateNowOpensTheStoreAndFeedbackTheMail) {
    const struct {
        int stars;
        const char* button;
        std::string url;
    } cases[] = {
        {5, "RateNow", "https://sarvorak.example/store"},
        {2, "GiveFeedBack", "mailto:feedback@sarvorak.example?subject=Sarvorak"},
    };
    for (const auto& c : cases) {
        PlayRatingAnimSound& p = OpenPrompt();
        const size_t opened = engine->app.openedUrls().size();
        ASSERT_TRUE(Tap("RateStar" + std::to_string(c.stars)));
        ASSERT_TRUE(Tap(c.button)) << c.button;
        EXPECT_EQ(engine->prefs.GetInt(key::RateUs), 1) << c.button;
        ASSERT_EQ(engine->app.openedUrls().size(), opened + 1) << c.button;
        EXPECT_EQ(engine->app.openedUrls().back(), c.url);
        EXPECT_FALSE(p.object().activeSelf());
        // Rated: coming back from the next won levels asks no more.
        engine->prefs.SetInt(key::RateCount, 9);
        MainMenuManager::isNextPressed = true;
        MainMenuManager& m = OpenMenu();
        EXPECT_FALSE(Shown(m.RatingPanel)) << c.button;
        engine->prefs.SetInt(key::RateUs, 0);
    }
}

TEST(RatingMail, TheSubjectIsEscapedAndTheAddressMustBePlain) {
    using P = PlayRatingAnimSound;
    EXPECT_EQ(P::MailLink("feedback@sarvorak.example", "Sarvorak"),
              "mailto:feedback@sarvorak.example?subject=Sarvorak");
    EXPECT_EQ(P::MailLink("a.b+c@x.y", "Sarvorak feedback & bugs?"),
              "mailto:a.b+c@x.y?subject=Sarvorak%20feedback%20%26%20bugs%3F");
    EXPECT_EQ(P::EscapeUriText("100%/#=\n\xC3\xA9~"), "100%25%2F%23%3D%0A%C3%A9~");
    // Anything that would add a header, a second address or break the link is refused.
    for (const char* bad : {"", "nobody", "@x.y", "a@", "a@b@c", "a@b.c?cc=evil@x.y", "a b@c.d", "a@b.c\n",
                            "a@b.c&body=x", "\"a\"@b.c"})
        EXPECT_EQ(P::MailLink(bad, "Sarvorak"), "") << bad;
}

TEST_F(RatingPrompt, AFeedbackAddressThatIsNotPlainOpensNothing) {
    PlayRatingAnimSound& p = OpenPrompt();
    p.feedbackAddress = "a@b.c?bcc=x@y.z";
    sv::LogCapture log(sv::LogLevel::Warning);
    ASSERT_TRUE(Tap("RateStar1"));
    ASSERT_TRUE(Tap("GiveFeedBack"));
    EXPECT_TRUE(engine->app.openedUrls().empty());
    EXPECT_TRUE(log.Contains("not a plain e-mail address"));
}

// ---- carousel ------------------------------------------------------------------------------

class Carousel : public svtest::TestWorld {
  protected:
    // Two panels and n pictures; returns the picture index shown in the middle after each of
    // `slides` slides.
    std::vector<int> Run(int pictures, int slides) {
        auto& holder = world().Create("carousel");
        holder.SetActive(false);
        auto& s = holder.AddComponent<MyADSlider>();
        s.imgWidth = 100;
        s.speed = 30;  // not a divisor of the width: the panels still land on their places
        s.slideDelay = 0.5f;
        s.img1 = &world().Create("img1", &holder.transform());
        s.img2 = &world().Create("img2", &holder.transform());
        for (int i = 0; i < pictures; ++i)
            s.gunsForDisplay.emplace_back(&world().Create("pic" + std::to_string(i), &holder.transform()));
        holder.SetActive(true);
        std::vector<int> shown{Middle(s)};
        for (int k = 0; k < slides; ++k) {
            // The delay, then the slide (four frames at this speed).
            const int before = s.count;
            EXPECT_TRUE(StepUntil([&] { return s.count != before; }, 40));
            Frames(8);
            shown.push_back(Middle(s));
        }
        return shown;
    }
    int Middle(MyADSlider& s) {
        for (auto* panel : {s.img1.get(), s.img2.get()}) {
            if (std::fabs(panel->transform().localPosition().x) > 0.01f) continue;
            int found = -1, active = 0;
            for (int i = 0; i < int(s.gunsForDisplay.size()); ++i) {
                sv::SceneObject* pic = s.gunsForDisplay[size_t(i)].get();
                if (&pic->transform().parent()->object() == panel && pic->activeSelf()) {
                    found = i;
                    ++active;
                }
            }
            return active == 1 ? found : -2;
        }
        return -1;  // nothing in the middle
    }
};

TEST_F(Carousel, PicturesComeRoundInTurn) {
    EXPECT_EQ(Run(2, 4), (std::vector<int>{0, 1, 0, 1, 0}));
    EXPECT_EQ(Run(3, 4), (std::vector<int>{0, 1, 2, 0, 1}));
}

}  // namespace
