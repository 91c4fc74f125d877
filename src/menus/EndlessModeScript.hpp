#pragma once
// The endless-mode panel: a strip of environment pictures the player pages through with next
// and previous, each sliding in from the side, and the switch between the endless and the
// level modes. Its panel starts hidden; nothing in the menu shows it yet.
#include <vector>

#include "platform/core/Object.hpp"

namespace sv {
class Image;
}

class EndlessModeScript : public sv::Component {
  public:
    static inline sv::Ref<EndlessModeScript> instance;

    std::vector<sv::Ref<sv::SceneObject>> environments;  // environment pictures
    sv::Ref<sv::Transform> leftPos, rightPos;            // off-screen anchor points
    sv::Ref<sv::Image> background;
    sv::Ref<sv::SceneObject> endlessMode, otherMode, glow;
    int i = 0;
    float speed = 80;

    void OnCreate() override;
    void OnDestroyed() override;
    void OnFrame() override;

    void openLevelsMode();
    void endlessModeClicked();
    bool isEndlessModeOpen() const;
    int sceneName() const { return i + 1; }
    void nextBtn();
    void preBtn();
    // A slide is running.
    bool sliding() const { return slide_ != 0; }

  private:
    void Begin(int outgoing, int dir);
    int slide_ = 0;  // -1 right to left, +1 left to right
    sv::Ref<sv::Transform> incoming_, outgoing_;
};
