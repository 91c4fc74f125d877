#include "menus/TdmUi.hpp"

void TdmUi::OnCreate() {
    Expose("AllPalyersReady", &TdmUi::AllPalyersReady);
}

void TdmUi::OnEnabled() {
    CancelAllScheduled();
    Schedule("AllPalyersReady", totalTimeToStartTDM);
}

void TdmUi::AllPalyersReady() {
    if (auto* p = preCombatPanel.get()) p->SetActive(true);
    object().SetActive(false);
}
