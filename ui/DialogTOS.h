#pragma once

#include "ui/DialogHandler.h"

// The terms of service; closing it ends a pause.
class DialogTOS : public DialogHandler {
public:
    static constexpr const char* kTypeName = "DialogTOS";
    void OnClose() override;
};
