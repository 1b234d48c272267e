#pragma once

#include "ui/DialogHandler.h"

// "Quit the game?": quit ends the application, cancel closes the dialog.
class DialogQuit : public DialogHandler {
public:
    static constexpr const char* kTypeName = "DialogQuit";
    static constexpr const char* kQuitLog = "Quit app";

    static void DeclareMethods(engine::MethodSet<DialogQuit>& methods);
    void OnQuit();
};
