/*
 * Handles the quit button by telling the notification service first and then asking the platform
 * to end the application; each step is skipped when its service is absent.
 */
#include "ui/DialogQuit.h"

#include "engine/platform/Platform.h"
#include "engine/scene/TypeRegistry.h"
#include "services/LocalNotificationService.h"

void DialogQuit::DeclareMethods(engine::MethodSet<DialogQuit>& methods) { methods.Add("OnQuit", &DialogQuit::OnQuit); }

void DialogQuit::OnQuit() {
    engine::LogInfo(kQuitLog);
    if (LocalNotificationService::instance != nullptr) LocalNotificationService::instance->ApplicationQuit();
    if (engine::Platform* platform = GetWorld().Service<engine::Platform>()) platform->Quit();
}
