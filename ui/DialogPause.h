#pragma once

#include "ui/DialogHandler.h"

// The pause: closing it (resume, dim click, back key) ends the pause; exit to home leaves the run.
class DialogPause : public DialogHandler {
public:
    static constexpr const char* kTypeName = "DialogPause";

    static void DeclareMethods(engine::MethodSet<DialogPause>& methods);
    void OnClose() override;
    void OnExitToHome();
    void OnCheatsClick() {}
};
