/*
 * Puts the advertising service's state on screen: a fixed pool of banner strips and one
 * full-screen panel. BuildAdSurface makes the widgets hidden and hands them to HouseAdView, which
 * reads the service late in each frame, fills a widget when it takes on another advertisement and
 * keeps the countdown current. The words come from CopyFor, which turns an advertisement's number
 * into copy, for banners and full screen alike. Taps go the other way, from the two buttons
 * through Close and Skip to the advertisement itself.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/GameData.hpp"
#include "content/menu/MenuUi.hpp"
#include "content/startup/ServicePanels.hpp"
#include "platform/core/Engine.hpp"
#include "platform/services/Advertising.hpp"
#include "platform/services/Services.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/RefSteps.hpp"
#include "platform/ui/RichText.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/UiRect.hpp"

namespace content {
namespace {

using namespace content::menu;
using sv::Vector2;

// One house advertisement's words: the game's own weapons, modes and tips in turn.
struct AdCopy {
    std::string kicker, headline, body, call;
};

struct ModeCopy {
    const char* name;
    const char* body;
};
constexpr ModeCopy kModes[] = {
    {"CAMPAIGN", "FIVE CHAPTERS OF TWENTY LEVELS.\nEARN UP TO THREE STARS ON EVERY ONE."},
    {"ENDLESS MODE", "THE ENEMIES KEEP COMING AND SHOOT BETTER EVERY FIVE KILLS.\nHOW LONG CAN YOU LAST?"},
    {"TEAM DEATHMATCH", "GREEN TEAM AGAINST RED TEAM.\nYOU FIGHT FOR THE GREENS."},
    {"PRACTICE", "TARGETS AND PATROLS IN EVERY ARENA.\nNO COINS, NO STARS, JUST AIM."},
};

// The remainder by 3 picks the kind and the quotient picks the entry, so the kinds alternate and
// each list moves on one entry every three numbers, wrapping at its end. Number 7 gives kind 1 and
// turn 2, the third mode, TEAM DEATHMATCH.
AdCopy CopyFor(const GameData& data, int number) {
    const int kind = number % 3, turn = number / 3;
    const auto& weapons = data.weapons.weapons;
    if (kind == 0 && !weapons.empty()) {
        // The damage shown is for a whole shot: 12 damage over 8 rays reads 96, and a weapon with
        // 0 rays counts as one ray.
        const WeaponRecord& w = weapons[static_cast<size_t>(turn) % weapons.size()];
        // Names and tips come from the game data, so they are escaped to keep their characters
        // from being read as markup. The fixed strings here need no escaping.
        return {"IN THE WEAPON STORE", sv::EscapeMarkup(w.displayName),
                "DAMAGE " + std::to_string(w.damage * std::max(1, w.rays)) + "    MAGAZINE " +
                    std::to_string(w.magazine) + "    RANGE " + std::to_string(static_cast<int>(w.range)) +
                    " M",
                "EQUIP IT FOR YOUR NEXT MISSION"};
    }
    // Also the last resort when the tips are empty, because kModes is compiled in and cannot be.
    // Without weapons, kind 0 lands here only if there are no tips either; otherwise it becomes a
    // tip.
    if (kind == 1 || data.tips.tips.empty()) {
        const ModeCopy& m = kModes[static_cast<size_t>(turn) % std::size(kModes)];
        return {"NOW PLAYING", m.name, m.body, "PICK IT FROM THE MAIN MENU"};
    }
    const auto& tips = data.tips.tips;
    return {"SOLDIER'S TIP", "DID YOU KNOW?", sv::EscapeMarkup(tips[static_cast<size_t>(turn) % tips.size()]),
            "SARVORAK"};
}

// Sizes are in canvas units, against the 1280 x 720 reference. The adaptive banner's zero width is
// not used: Place stretches that strip between the screen's sides and takes only the height from
// here.
Vector2 BannerBox(sv::BannerSize size) {
    switch (size) {
        case sv::BannerSize::MediumRectangle:
            return {330, 275};
        case sv::BannerSize::FullWidthAdaptive:
            return {0, 70};  // the screen's width
        default:
            return {480, 64};
    }
}

// Anchors run from {0, 0} at the bottom left to {1, 1} at the top right. Custom shares the top
// left corner because Place measures a custom position from there.
Vector2 AnchorOf(sv::AdPosition p) {
    switch (p) {
        case sv::AdPosition::Top:
            return {0.5f, 1};
        case sv::AdPosition::Bottom:
            return {0.5f, 0};
        case sv::AdPosition::TopLeft:
        case sv::AdPosition::Custom:
            return {0, 1};
        case sv::AdPosition::TopRight:
            return {1, 1};
        case sv::AdPosition::BottomLeft:
            return {0, 0};
        case sv::AdPosition::BottomRight:
            return {1, 0};
        default:
            return {0.5f, 0.5f};
    }
}

// Draws what the advertising service has on screen: it reads the service's state each frame
// and owns no rule of its own beyond passing the viewer's taps on.
class HouseAdView : public sv::Component {
  public:
    // Kept as a plain pointer for as long as the view lives, so the game data must outlive it. It
    // has to be set before the first advertisement is filled.
    const GameData* data = nullptr;
    sv::Ref<sv::SceneObject> panel, closeButton, skipButton;
    sv::Ref<sv::Text> kicker, headline, body, call, format, countdown;
    sv::Ref<sv::Slider> bar;
    struct Strip {
        sv::Ref<sv::SceneObject> object;
        sv::Ref<sv::UiRect> rect;
        sv::Ref<sv::Text> title, line;
        // Compared by address to tell whether the strip already carries a banner's words, and
        // never followed. Null means the strip is free.
        const sv::HouseBanner* shows = nullptr;
    };
    std::vector<Strip> strips;

    // Close and Skip do nothing once the advertisement is gone, since the view holds it only
    // weakly.
    void Close() {
        if (auto ad = shown_.lock()) ad->Close();
    }
    void Skip() {
        if (auto ad = shown_.lock()) ad->Skip();
    }

    void OnLateFrame() override {
        // The service can be absent; both calls below accept null for that case.
        sv::HouseAds* ads = sv::Services().houseAds();
        SyncFullScreen(ads ? ads->showing() : nullptr);
        SyncBanners(ads);
    }

  private:
    void SyncFullScreen(const std::shared_ptr<sv::HouseAd>& ad) {
        if (ad != shown_.lock()) {
            shown_ = ad;
            sv::Show(panel, ad != nullptr);
            if (ad) Fill(*ad);
        }
        if (!ad) return;
        const bool rewarded = sv::IsRewarded(ad->format());
        // Rounded up, so 4.2 seconds left reads 5 and the last second reads 1 instead of 0.
        const int left = static_cast<int>(std::ceil(ad->secondsLeft()));
        std::string c;
        if (!ad->countdownDone())
            c = (rewarded ? "REWARD IN " : "CLOSE IN ") + std::to_string(left);
        else
            c = rewarded ? "<color=#4fc35a>REWARD EARNED</color>" : "";
        // The countdown is worked out every frame, but the label is written only when the string
        // differs, about once a second.
        if (c != lastCountdown_) {
            lastCountdown_ = c;
            sv::SetText(countdown, c);
        }
        // The floor keeps a countdown of zero seconds from dividing by zero. With 10 seconds in
        // all and 2.5 left, the bar stands at 0.75.
        const float total = std::max(0.001f, ad->countdownSeconds());
        if (auto* b = bar.get()) b->SetValueWithoutNotify(1.0f - ad->secondsLeft() / total);
        // The two buttons are never up together: Close waits for the end of the countdown, and
        // Skip is there only before it and only on rewarded formats.
        sv::Show(closeButton, ad->countdownDone());
        sv::Show(skipButton, rewarded && !ad->countdownDone());
    }

    void Fill(const sv::HouseAd& ad) {
        const AdCopy copy = CopyFor(*data, ad.number());
        sv::SetText(kicker, copy.kicker);
        sv::SetText(headline, copy.headline);
        sv::SetText(body, copy.body);
        sv::SetText(call, copy.call);
        const char* what = ad.format() == sv::AdFormat::AppOpen ? "WELCOME BACK"
                           : sv::IsRewarded(ad.format())        ? "REWARDED ADVERTISEMENT"
                                                                : "ADVERTISEMENT";
        sv::SetText(format, what);
        lastCountdown_.clear();
    }

    // Visible banners are packed into the strips from the front, in the service's order. If the
    // first of two is hidden, the second moves to strip 0 and strip 1 is released. Visible banners
    // beyond the number of strips are not drawn.
    void SyncBanners(sv::HouseAds* ads) {
        size_t used = 0;
        if (ads) {
            for (const auto& b : ads->banners()) {
                if (!b->visible() || used >= strips.size()) continue;
                Strip& s = strips[used++];
                // Layout and text are set only when the strip takes on a different banner, not on
                // every frame.
                if (s.shows != b.get()) {
                    s.shows = b.get();
                    Place(s, *b);
                }
                sv::Show(s.object, true);
            }
        }
        // Strips left over are hidden once, on the frame they lose their banner. Without a service
        // none is used, so this clears them all.
        for (size_t i = used; i < strips.size(); ++i) {
            if (strips[i].shows) sv::Show(strips[i].object, false);
            strips[i].shows = nullptr;
        }
    }

    void Place(Strip& s, const sv::HouseBanner& b) {
        sv::UiRect* r = s.rect.get();
        if (!r) return;
        const Vector2 box = BannerBox(b.size());
        if (b.size() == sv::BannerSize::FullWidthAdaptive) {
            // The strip hangs from the screen edge its position names. At the top y is 1 and the
            // offsets run from -70 to 0; at the bottom y is 0 and they run from 0 to 70.
            const float y = AnchorOf(b.position()).y;
            r->anchorMin = {0, y};
            r->anchorMax = {1, y};
            r->pivot = {0.5f, y};
            r->SetOffsets({0, y > 0.5f ? -box.y : 0}, {0, y > 0.5f ? 0 : box.y});
        } else {
            // A custom position counts down from the top, while canvas offsets grow upwards, hence
            // the sign change: {20, 30} puts the strip 20 in from the left and 30 below the top.
            const Vector2 at = b.position() == sv::AdPosition::Custom
                                   ? Vector2{b.customPosition().x, -b.customPosition().y}
                                   : Vector2{0, 0};
            r->PinTo(AnchorOf(b.position()), at, box);
        }
        const AdCopy copy = CopyFor(*data, b.number());
        sv::SetText(s.title, copy.headline);
        if (b.size() == sv::BannerSize::MediumRectangle) {
            // A tall box: the statistics one to a line.
            std::string body = copy.body;
            // The four spaces are the gap CopyFor puts between a weapon's figures, so the two must
            // change together. Each pass removes one gap, which ends the loop.
            for (size_t at; (at = body.find("    ")) != std::string::npos;) body.replace(at, 4, "\n");
            sv::SetText(s.line, body + "\n\n" + copy.call);
        } else {
            sv::SetText(s.line, copy.kicker);
        }
    }

    std::weak_ptr<sv::HouseAd> shown_;
    std::string lastCountdown_;
};

}  // namespace

void BuildAdSurface(sv::SceneObject& owner, const GameData& data) {
    auto& canvasObj = sv::CreateObject("AdCanvas", &owner.transform());
    canvasObj.SetLayer(5);
    auto& canvas = canvasObj.AddComponent<sv::Canvas>();
    canvas.scaleMode = sv::CanvasScaleMode::FitReference;
    canvas.referenceResolution = {1280, 720};
    // This is above the consent form's canvas too, which sorts at 900.
    canvas.sortingOrder = 1000;  // over every scene's interface
    // The view sits on the canvas object, which stays active, and not on the panel or the strips
    // that it switches on and off.
    auto& view = canvasObj.AddComponent<HouseAdView>();
    view.data = &data;
    sv::Transform& c = canvasObj.transform();

    // Banner strips: shown over the game, never in the way of a tap.
    for (int i = 0; i < 8; ++i) {
        auto& r = sv::CreateRect("BannerStrip" + std::to_string(i), c, {480, 64});
        auto& bg = r.object().AddComponent<sv::Image>();
        bg.sprite = "panel";
        bg.color = {0.09f, 0.12f, 0.17f, 0.96f};
        bg.catchesPointer = false;
        auto& edge = Fill(r.object().transform(), "Edge", "white", palette::Accent);
        edge.Get<sv::UiRect>()->anchorMax = {0, 1};
        edge.Get<sv::UiRect>()->SetOffsets({0, 0}, {8, 0});
        auto& ad = Label(r.object().transform(), "AdMark", "AD", 14, {1, 1}, {-6, -4}, {30, 18});
        ad.Get<sv::Text>()->color = palette::TextDim;
        auto& title = Label(r.object().transform(), "Title", "", 22, {0.5f, 1}, {8, -6}, {300, 30});
        title.Get<sv::UiRect>()->anchorMin = {0, 1};
        title.Get<sv::UiRect>()->anchorMax = {1, 1};
        // A row 30 units high across the strip's width, ending 34 short of the right side, where
        // the AD mark sits.
        title.Get<sv::UiRect>()->SetOffsets({16, -34}, {-34, -4});
        title.Get<sv::Text>()->color = palette::Accent;
        auto& line = Label(r.object().transform(), "Line", "", 15, {0.5f, 0.5f}, {0, 0}, {300, 30});
        line.Get<sv::UiRect>()->anchorMin = {0, 0};
        line.Get<sv::UiRect>()->anchorMax = {1, 1};
        // The top offset of -34 meets the bottom of the title row, so the line takes whatever
        // height is left: 26 units in a strip 64 high, 237 in one 275 high.
        line.Get<sv::UiRect>()->SetOffsets({16, 4}, {-10, -34});
        r.object().SetActive(false);
        // The values follow the order of Strip's fields. The strip was hidden just above and stays
        // so until SyncBanners gives it a banner.
        view.strips.push_back({&r.object(), &r, title.Get<sv::Text>(), line.Get<sv::Text>(), nullptr});
    }

    // The full-screen advertisement, over the banners.
    auto& p = sv::CreateRect("HouseAd", c);
    p.Stretch();
    auto& backdrop = p.object().AddComponent<sv::Image>();  // takes every touch under it
    backdrop.sprite = "white";
    backdrop.color = {0.03f, 0.04f, 0.06f, 1};
    sv::Transform& pt = p.object().transform();
    // Far wider than the 1280 reference, so the band reaches both sides of wide screens. It spans
    // -155 to 175 in height, and the two 6-unit edges, centred on 178 and -158, touch it exactly.
    Picture(pt, "Band", "white", {0.10f, 0.14f, 0.20f, 1}, {0.5f, 0.5f}, {0, 10}, {4000, 330});
    Picture(pt, "BandEdge", "white", palette::Accent, {0.5f, 0.5f}, {0, 178}, {4000, 6});
    Picture(pt, "BandEdge2", "white", palette::Accent, {0.5f, 0.5f}, {0, -158}, {4000, 6});
    view.format = Label(pt, "Format", "ADVERTISEMENT", 20, {0, 1}, {24, -18}, {420, 30},
                        sv::TextAlign::MiddleLeft, palette::TextDim)
                      .Get<sv::Text>();
    view.countdown =
        Label(pt, "Countdown", "", 24, {1, 1}, {-230, -18}, {300, 32}, sv::TextAlign::MiddleRight)
            .Get<sv::Text>();
    view.kicker = Label(pt, "Kicker", "", 26, {0.5f, 0.5f}, {0, 135}, {1100, 40}, sv::TextAlign::MiddleCenter,
                        palette::Accent)
                      .Get<sv::Text>();
    view.headline = Label(pt, "Headline", "", 72, {0.5f, 0.5f}, {0, 55}, {1200, 100}).Get<sv::Text>();
    view.body = Label(pt, "Body", "", 26, {0.5f, 0.5f}, {0, -55}, {1100, 100}, sv::TextAlign::MiddleCenter,
                      palette::TextDim)
                    .Get<sv::Text>();
    view.call = Label(pt, "Call", "", 28, {0.5f, 0.0f}, {0, 150}, {1000, 40}).Get<sv::Text>();
    view.bar = &ProgressBar(pt, "AdProgress", {0.5f, 0.0f}, {0, 95}, {900, 14});
    auto& close =
        MakeButton(pt, "HouseAdClose", "CLOSE  X", {1, 1}, {-20, -14}, {190, 56}, palette::Button, 24);
    auto& skip =
        MakeButton(pt, "HouseAdSkip", "SKIP (NO REWARD)", {1, 0}, {-20, 20}, {300, 56}, palette::Button, 20);
    // The listeners go through a Ref and test it before use, so they don't depend on a bare
    // pointer to the view.
    sv::Ref<HouseAdView> ref(&view);
    close.Get<sv::Button>()->onClick.AddListener([ref] {
        if (auto* v = ref.get()) v->Close();
    });
    skip.Get<sv::Button>()->onClick.AddListener([ref] {
        if (auto* v = ref.get()) v->Skip();
    });
    close.SetActive(false);
    skip.SetActive(false);
    view.panel = &p.object();
    view.closeButton = &close;
    view.skipButton = &skip;
    p.object().SetActive(false);
}

}  // namespace content
