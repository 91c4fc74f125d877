#pragma once
// Value controls: the slider (a value between a minimum and a maximum) and the scroll bar
// (a position 0..1 with a handle whose size is the visible share).
#include "platform/ui/Control.hpp"

namespace sv {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Control {
  public:
    uint8_t PointerKinds() const override { return Control::PointerKinds() | PointerKind::Drag; }
    // The fill grows along the direction; the handle sits at the value. Both are anchored in
    // their parents (the fill area and the handle area), which also take the touches.
    Ref<UiRect> fillRect;
    Ref<UiRect> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    UiEvent<float> onValueChanged;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    bool wholeNumbers() const { return whole_; }
    // Changing the range or rounding keeps the value inside it, telling listeners if it moved.
    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetWholeNumbers(bool v);

    float value() const { return value_; }
    // Clamped to the range (rounded with whole numbers); onValueChanged when it changed.
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    // 0 at the minimum, 1 at the maximum.
    float normalizedValue() const;
    void SetNormalizedValue(float n);

    void OnCreate() override;
    void OnPointerDown(PointerEvent& e) override;
    void OnDrag(PointerEvent& e) override;
    bool UsesDragThreshold() const override { return false; }

  private:
    void Set(float v, bool notify);
    float ClampValue(float v) const;
    void UpdateVisuals();
    void SetFromPointer(const Vector2& screen);

    float min_ = 0, max_ = 1, value_ = 0;
    bool whole_ = false;
};

class Scrollbar : public Control {
  public:
    uint8_t PointerKinds() const override { return Control::PointerKinds() | PointerKind::Drag; }
    Ref<UiRect> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    UiEvent<float> onValueChanged;

    float value() const { return value_; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    // The handle's share of the track, 0..1 (a health bar shows health as the size).
    float size() const { return size_; }
    void SetSize(float s);
    // Above 1, the value snaps to that many evenly spaced positions.
    int numberOfSteps() const { return steps_; }
    void SetNumberOfSteps(int n);

    void OnCreate() override;
    void OnPointerDown(PointerEvent& e) override;
    void OnDrag(PointerEvent& e) override;
    bool UsesDragThreshold() const override { return false; }

  private:
    void Set(float v, bool notify);
    float Step(float v) const;
    void UpdateVisuals();
    void SetFromPointer(const Vector2& screen);

    float value_ = 0, size_ = 0.2f;
    int steps_ = 0;
    Vector2 grabOffset_{0};
};

}  // namespace sv
