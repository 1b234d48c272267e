#pragma once

#include "ui/DialogHandler.h"

// The tickets dialog as the dialog manager opens it, until the currency screens bring their own:
// it opens over the dim and runs its callback when it closes.
class DialogTickets : public DialogHandler {
public:
    static constexpr const char* kTypeName = "DialogTickets";
    using Callback2 = std::function<void()>;

    void Open(Callback2 callback);
    using DialogHandler::Open;
};
