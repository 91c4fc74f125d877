#pragma once
// On an enemy model that belongs to a squad-kit soldier: the way back from the model to the
// soldier and its health record.
#include "platform/core/Object.hpp"
#include "platform/kits/squad/SoldierHealth.hpp"

class AgentRefHolder : public sv::Component {
  public:
    sv::Ref<sv::Transform> myParent;
    sv::Ref<sv::squad::SoldierHealth> aiHealth;
    sv::Ref<sv::SceneObject> indicator;

    void OnCreate() override;
};
