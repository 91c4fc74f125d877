#pragma once
// What the player can do with an object he looks at: grab it, climb it, wade or dive in.
#include "platform/core/Object.hpp"

enum class MarkItem { Grab = 0, Ladder = 1, Water = 2, EnterWater = 3 };

class Marking : public sv::Component {
  public:
    MarkItem markItem = MarkItem::Grab;

    MarkItem GetMark() const { return markItem; }
    bool CompareMark(MarkItem mark) const { return mark == markItem; }
};
