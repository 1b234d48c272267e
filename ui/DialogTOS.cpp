/*
 * Ends the pause once, when a close request really starts the closing.
 */
#include "ui/DialogTOS.h"

#include "ui/DialogManager.h"

void DialogTOS::OnClose() {
    const bool wasClosing = IsClosing();
    DialogHandler::OnClose();
    if (!wasClosing && IsClosing() && DialogManager::instance != nullptr) DialogManager::instance->GamePauseOff();
}
