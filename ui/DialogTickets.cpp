/*
 * Stores the close callback before opening, replacing the one set earlier.
 */
#include "ui/DialogTickets.h"

void DialogTickets::Open(Callback2 callback) {
    OnClosedCallback = std::move(callback);
    DialogHandler::Open();
}
