#pragma once
// Floating texts on the HUD: damage numbers for hits and short pickup and warning texts. It
// also holds the blood effect that weapons spawn on body hits.
#include <array>
#include <string>

#include "platform/core/Object.hpp"
#include "platform/core/Prefab.hpp"

class FloatingPoints : public sv::Component {
  public:
    static inline sv::Ref<FloatingPoints> instance;

    sv::Prefab FloatingPointPrefab;
    sv::Prefab EnemyBloodFx;
    std::array<sv::Prefab, 4> PickupTextPrefabs;
    sv::Color Orange{1.0f, 0.55f, 0.0f, 1.0f};
    sv::Color Red = sv::Color::Red();
    sv::Ref<sv::SceneObject> parent;
    bool InstantiateOnceMedkit = false, InstantiateOnceGrenade = false;

    // A damage number (at most 100) in "Orange", "Red" or the template's own colour. It starts
    // above the crosshair, clear of its widest spread, and the numbers still showing stand a row
    // apart above it; at most kMaxNumbers show, a new one beyond that takes the oldest one's place.
    void FloatPoints(int points, const std::string& clrName);
    static constexpr int kMaxNumbers = 6;
    static constexpr float kFirstRow = 90;   // canvas units above the screen's centre
    static constexpr float kRowHeight = 32;  // a number's height and a little
    // A pickup or warning text in one of the styles 0 to 4; other styles show nothing.
    void floatingPickupTexts(const std::string& text, int num);

    void OnCreate() override;
    void OnDestroyed() override;

  private:
    // Keeps at most kMaxNumbers and stacks them a row apart, the fresh one lowest.
    void MakeRoom(sv::SceneObject& fresh);
};

// A damage number's float-away: it rises and fades for `life` seconds and is then gone, so
// hits never pile up on the screen. It drifts to one side (the number's "Blend" picks which),
// and once the match is decided it goes at once: no number hangs over the results.
class FloatAway : public sv::Component {
  public:
    float life = 1.0f;   // seconds
    float rise = 90.0f;  // canvas units per second
    float drift = 0.0f;  // sideways, canvas units per second

    void OnStart() override;
    void OnFrame() override;
    float age() const { return age_; }

  private:
    float age_ = 0;
    float alpha_ = 1;
};
