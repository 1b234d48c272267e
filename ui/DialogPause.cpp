#include "ui/DialogPause.h"

#include "engine/scene/TypeRegistry.h"
#include "ui/DialogManager.h"
#include "ui/IUIManager.h"

void DialogPause::DeclareMethods(engine::MethodSet<DialogPause>& methods) {
    methods.Add("OnExitToHome", &DialogPause::OnExitToHome).Add("OnCheatsClick", &DialogPause::OnCheatsClick);
}

void DialogPause::OnClose() {
    const bool wasClosing = IsClosing();
    DialogHandler::OnClose();
    // Only a close that happened ends the pause (one asked for during the slide-in is ignored).
    if (!wasClosing && IsClosing() && DialogManager::instance != nullptr) DialogManager::instance->GamePauseOff();
}

void DialogPause::OnExitToHome() {
    if (DialogManager::instance != nullptr) DialogManager::instance->GamePauseOff();
    if (IUIManager* ui = GetWorld().FindObjectOfType<IUIManager>()) ui->Restart(true);
    CloseForce();
}
