#pragma once
// A two-panel carousel: one picture in the middle, the next waiting on the left; every
// slideDelay seconds of real time both slide right, and the one that left is sent round to
// the left with the picture after.
#include <string>
#include <vector>

#include "platform/core/Object.hpp"

class MyADSlider : public sv::Component {
  public:
    sv::Ref<sv::SceneObject> img1, img2;
    float slideDelay = 3;
    float imgWidth = 400;
    float speed = 25;  // units per frame
    float time = 0;
    std::vector<sv::Ref<sv::SceneObject>> gunsForDisplay;
    int count = 0;

    void OpeUrl(const std::string& url);

    void OnEnabled() override;
    void OnFrame() override;

  private:
    void PutPicture(sv::SceneObject& panel, int picture);
    sv::Routine Slide(sv::Ref<sv::SceneObject> panel);
};
