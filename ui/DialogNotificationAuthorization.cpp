/*
 * Both buttons end in Answer, which stores the choice, tells the callback, logs the action and
 * then closes. OpenDialog and Close share the static dim-click switch: what opening blocks,
 * closing has to release.
 */
#include "ui/DialogNotificationAuthorization.h"

#include "engine/scene/RefField.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "services/Analytics.h"
#include "services/LocalNotificationService.h"
#include "ui/DimController.h"

void DialogNotificationAuthorization::DeclareFields(engine::FieldSet<DialogNotificationAuthorization>& fields) {
    fields.Add("buttonClose", &DialogNotificationAuthorization::buttonClose);
}

void DialogNotificationAuthorization::DeclareMethods(engine::MethodSet<DialogNotificationAuthorization>& methods) {
    methods.Add("OnYes", &DialogNotificationAuthorization::OnYes).Add("OnNo", &DialogNotificationAuthorization::OnNo);
}

void DialogNotificationAuthorization::OpenDialog(DimController* dim, bool closeEnabled) {
    // The switch is static, so with closeEnabled false it blocks clicks on every dim layer, not
    // just the one passed in.
    DimController::disableDimClick = !closeEnabled;
    if (engine::Button* close = buttonClose.Get()) close->GetGameObject().SetActive(closeEnabled);
    Open2(dim);
}

void DialogNotificationAuthorization::Answer(int answer, const char* action) {
    if (LocalNotificationService::instance != nullptr) LocalNotificationService::instance->SetAuthorizationSetting(answer);
    if (OnClosedCallbackNotif) OnClosedCallbackNotif(answer);
    if (Analytics::instance != nullptr) Analytics::instance->LogNotificationAuthAction(action);
    Close();
}

void DialogNotificationAuthorization::OnYes() { Answer(1, "yes"); }

void DialogNotificationAuthorization::OnNo() { Answer(2, "no"); }

void DialogNotificationAuthorization::Close() {
    const engine::Button* close = buttonClose.Get();
    // The button's active state records what OpenDialog chose: hidden means dim clicks were
    // blocked, so they are released here. A missing button counts as hidden.
    if (close == nullptr || !close->GetGameObject().ActiveSelf()) DimController::disableDimClick = false;
    DialogHandler::Close();
}

void DialogNotificationAuthorization::OnClose() { DialogHandler::OnClose(); }
