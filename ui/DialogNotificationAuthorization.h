/*
 * A yes/no dialog whose two button handlers feed one private Answer, with a close button that can
 * be switched off for a showing.
 */
#pragma once

#include "ui/DialogHandler.h"

namespace engine {
class Button;
}

// Asks whether the game may send notifications; the answer (1 yes, 2 no) goes to its callback.
class DialogNotificationAuthorization : public DialogHandler {
public:
    static constexpr const char* kTypeName = "DialogNotificationAuthorization";
    using CallbackClose = std::function<void(int answer)>;

    // May be empty; the answer is then still stored and logged.
    CallbackClose OnClosedCallbackNotif;
    engine::Ref<engine::Button> buttonClose;

    static void DeclareFields(engine::FieldSet<DialogNotificationAuthorization>& fields);
    static void DeclareMethods(engine::MethodSet<DialogNotificationAuthorization>& methods);

    // Sets the close button and the dim-click switch before the dialog opens.
    void OpenDialog(DimController* dim, bool closeEnabled);
    void OnYes();
    void OnNo();
    void Close() override;
    void OnClose() override;

private:
    void Answer(int answer, const char* action);
};
