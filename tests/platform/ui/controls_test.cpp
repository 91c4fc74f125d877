// Sliders, scroll bars and images: values, ranges, events and what the window draws.
#include <gtest/gtest.h>

#include "UiFixture.hpp"
#include "platform/ui/Slider.hpp"

namespace {

using sv::Vector2;
using svtest::UiFixture;

// Each test builds a small control from rectangles, changes its value by setter or by pointer, and
// checks the stored value, the reported changes or the resulting screen rectangles. Slider fills
// and scroll bar handles are stretched over their parent area first, so the rectangle read back
// shows directly what the control did to it. Slider changes gather in a list on the fixture, which
// makes missing and surplus events visible. The last tests read the draw list, the ordered set of
// graphics to be painted.
class ControlsTest : public UiFixture {
  protected:
    // A slider at (100, 100) 200 wide, with a fill in a fill area that spans it.
    sv::Slider& MakeSlider() {
        auto& rt = Box("Slider", 100, 100, 200, 20);
        // This image makes the whole track touchable. The fill alone would not do: at value 0.25
        // it ends at x 150, and a press at x 250 must still reach the slider.
        rt.object().AddComponent<sv::Image>();
        auto& area = sv::CreateRect("Fill Area", rt.transform());
        area.Stretch();
        auto& fill = sv::CreateRect("Fill", area.transform());
        fill.Stretch();
        fill.object().AddComponent<sv::Image>();
        auto& s = rt.object().AddComponent<sv::Slider>();
        s.fillRect = fill;
        s.onValueChanged.AddListener([this](float v) { changes.push_back(v); });
        return s;
    }
    std::vector<float> changes;
};

TEST_F(ControlsTest, SliderKeepsItsValueInRangeAndReportsChanges) {
    auto& s = MakeSlider();
    // The default range ends at 1, so setting the value first would clamp 100 to 1.
    s.SetMaxValue(1540);  // a level-progress bar: maximum first, then the value
    s.SetValue(100);
    s.SetValue(100);   // unchanged: no event
    s.SetValue(5000);  // clamped
    s.SetValueWithoutNotify(10);
    // The calls leave two events: 100 is reported once, 5000 is reported as the clamped 1540, and
    // the change to 10 is silent.
    EXPECT_EQ(changes, (std::vector<float>{100, 1540}));
    EXPECT_FLOAT_EQ(s.value(), 10);
    s.SetMaxValue(5);  // shrinking the range pulls the value in, and says so
    EXPECT_FLOAT_EQ(s.value(), 5);
    EXPECT_FLOAT_EQ(changes.back(), 5);
}

TEST_F(ControlsTest, SliderWholeNumbersAndNormalisedValue) {
    auto& s = MakeSlider();
    s.SetMinValue(19);
    s.SetMaxValue(60);
    s.SetWholeNumbers(true);
    s.SetValue(20.6f);
    EXPECT_FLOAT_EQ(s.value(), 21);
    // Half of the range 19 to 60 is 19 + 0.5 * 41 = 39.5, which whole numbers turn into 40.
    // Reading back therefore gives (40 - 19) / 41 and not 0.5.
    s.SetNormalizedValue(0.5f);
    EXPECT_FLOAT_EQ(s.value(), 40);  // 39.5 rounds up
    EXPECT_NEAR(s.normalizedValue(), 21.0f / 41.0f, 1e-6f);
    // Minimum and maximum are now both 60, where the plain formula would divide by zero.
    s.SetMinValue(60);  // an empty range reads 0
    EXPECT_FLOAT_EQ(s.normalizedValue(), 0);
}

TEST_F(ControlsTest, SliderFillFollowsTheValueAndTheFingerSetsIt) {
    auto& s = MakeSlider();
    s.SetValue(0.25f);
    EXPECT_EQ(s.fillRect->ScreenRect(), sv::Rect(100, 100, 50, 20));
    auto& ui = sv::Ui();
    // The track runs from x 100 to 300, so the press gives (250 - 100) / 200 = 0.75 at once,
    // before any move.
    ui.PointerDown(0, Vector2(250, 110));
    EXPECT_FLOAT_EQ(s.value(), 0.75f);
    ui.PointerMove(0, Vector2(400, 110));  // past the end
    EXPECT_FLOAT_EQ(s.value(), 1);
    ui.PointerUp(0, Vector2(400, 110));
    s.SetInteractable(false);
    // This tap is at the low end and would set 0 if the slider still took input.
    ui.Click(Vector2(100, 110));
    EXPECT_FLOAT_EQ(s.value(), 1);
    s.direction = sv::SliderDirection::RightToLeft;
    s.SetValue(0.25f);
    // The fill now grows from the right edge: 300 - 0.25 * 200 = 250.
    EXPECT_EQ(s.fillRect->ScreenRect(), sv::Rect(250, 100, 50, 20));
}

TEST_F(ControlsTest, ScrollbarSizeStepsAndHandle) {
    auto& rt = Box("Health", 0, 0, 400, 20);
    rt.object().AddComponent<sv::Image>();
    auto& area = sv::CreateRect("Sliding Area", rt.transform());
    area.Stretch();
    auto& handle = sv::CreateRect("Handle", area.transform());
    handle.Stretch();
    handle.object().AddComponent<sv::Image>();
    auto& bar = rt.object().AddComponent<sv::Scrollbar>();
    bar.handleRect = handle;
    bar.SetSize(0.875f);  // 87.5 % health
    // The size is the handle's share of the track: 0.875 * 400 = 350.
    EXPECT_EQ(handle.ScreenRect(), sv::Rect(0, 0, 350, 20));
    bar.SetSize(2);
    EXPECT_FLOAT_EQ(bar.size(), 1);

    bar.SetSize(0.5f);
    // Three steps allow the values 0, 0.5 and 1, so 0.7 snaps to 0.5. The handle is 200 wide and
    // has 200 left to travel, which puts its left edge at x 100.
    bar.SetNumberOfSteps(3);
    bar.SetValue(0.7f);
    EXPECT_FLOAT_EQ(bar.value(), 0.5f);
    EXPECT_EQ(handle.ScreenRect(), sv::Rect(100, 0, 200, 20));
    bar.SetNumberOfSteps(0);
    // Grab the handle at its centre and drag it to the end of the track.
    auto& ui = sv::Ui();
    ui.PointerDown(0, Vector2(200, 10));
    EXPECT_FLOAT_EQ(bar.value(), 0.5f);
    // Dragging is measured against the free travel, not the track length: 100 of 200 pixels adds
    // 0.5.
    ui.PointerMove(0, Vector2(300, 10));
    ui.PointerUp(0, Vector2(300, 10));
    EXPECT_FLOAT_EQ(bar.value(), 1);
}

TEST_F(ControlsTest, ImageFillIsClampedAndDrawnWithItsState) {
    auto& rt = Box("Bar", 0, 0, 100, 10);
    auto& img = rt.object().AddComponent<sv::Image>();
    img.type = sv::ImageMode::Filled;
    img.SetFillAmount(1.5f);
    EXPECT_FLOAT_EQ(img.fillAmount(), 1);
    img.SetFillAmount(-1);
    EXPECT_FLOAT_EQ(img.fillAmount(), 0);
    img.color = sv::Color(1, 0, 0, 0.5f);
    auto& group = rt.object().AddComponent<sv::UiGroup>();
    group.alpha = 0.5f;
    const auto list = sv::Ui().DrawList();
    // A fill amount of 0 does not remove the image from the list, and its full rectangle is
    // reported.
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].graphic, &img);
    EXPECT_EQ(list[0].screenRect, sv::Rect(0, 0, 100, 10));
    // This is the group's alpha alone. The image's own 0.5 stays in drawColor(), so whoever draws
    // has to combine the two.
    EXPECT_FLOAT_EQ(list[0].alpha, 0.5f);
    EXPECT_EQ(list[0].graphic->drawColor(), sv::Color(1, 0, 0, 0.5f));
}

TEST_F(ControlsTest, DrawListIsBackToFrontAndSkipsHiddenParts) {
    auto& a = Box("A", 0, 0, 10, 10);
    a.object().AddComponent<sv::Image>().sprite = "a";
    auto& b = Box("B", 0, 0, 10, 10, &a.transform());
    b.object().AddComponent<sv::Image>().sprite = "b";
    auto& c = Box("C", 0, 0, 10, 10);
    c.object().AddComponent<sv::Image>().sprite = "c";
    auto& hidden = Box("Hidden", 0, 0, 10, 10);
    hidden.object().AddComponent<sv::Image>().sprite = "hidden";
    hidden.object().SetActive(false);
    std::vector<std::string> order;
    // The unchecked cast relies on this scene holding no graphic other than images.
    for (auto& item : sv::Ui().DrawList()) order.push_back(static_cast<sv::Image*>(item.graphic)->sprite);
    // A child comes right after its parent and before the parent's next sibling, so "b" is drawn
    // ahead of "c".
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"}));
}

}  // namespace
