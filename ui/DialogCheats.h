#pragma once

#include "ui/DialogHandler.h"

// Holds the developer cheats panel; nothing in the game opens it.
class DialogCheats : public DialogHandler {
public:
    static constexpr const char* kTypeName = "DialogCheats";
    engine::Ref<engine::GameObject> cheatsManager;

    static void DeclareFields(engine::FieldSet<DialogCheats>& fields) { fields.Add("cheatsManager", &DialogCheats::cheatsManager); }
};
