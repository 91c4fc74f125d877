#pragma once
// A canvas on an 800 x 600 screen, one canvas unit per pixel, and helpers to lay out controls.
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/UiSystem.hpp"
#include "support/TestWorld.hpp"

namespace svtest {

class UiFixture : public TestWorld {
  protected:
    void SetUp() override {
        TestWorld::SetUp();
        sv::Ui().SetScreenSize(800, 600);
        canvasObj = &world().Create("Canvas");
        canvas = &canvasObj->AddComponent<sv::Canvas>();
    }

    // A rectangle of the given size with its lower-left corner at (x, y) on the screen,
    // anchored to the lower-left corner of its parent.
    sv::UiRect& Box(const std::string& name, float x, float y, float w, float h,
                           sv::Transform* parent = nullptr) {
        sv::UiRect& rt = sv::CreateRect(name, parent ? *parent : canvasObj->transform(), {w, h});
        rt.anchorMin = rt.anchorMax = {0, 0};
        rt.pivot = {0, 0};
        rt.SetAnchoredPosition({x, y});
        return rt;
    }

    // A button with an image, counting its clicks.
    sv::Button& MakeButton(const std::string& name, float x, float y, float w, float h, int* clicks,
                           sv::Transform* parent = nullptr) {
        sv::UiRect& rt = Box(name, x, y, w, h, parent);
        rt.object().AddComponent<sv::Image>();
        auto& b = rt.object().AddComponent<sv::Button>();
        if (clicks) b.onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }

    sv::SceneObject* canvasObj = nullptr;
    sv::Canvas* canvas = nullptr;
};

}  // namespace svtest
