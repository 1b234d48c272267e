#include "engine/app/QuitSignals.h"

#include <csignal>

namespace engine {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// A signal handler can reach nothing but process-wide state; this flag is the only such state.
volatile std::sig_atomic_t gCaught = 0;
struct sigaction gPrevious[3];

void Record(int signal) { gCaught = signal; }

}  // namespace

QuitSignals::QuitSignals() {
    gCaught = 0;
    struct sigaction action {};
    action.sa_handler = Record;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &action, &gPrevious[i]);
}

QuitSignals::~QuitSignals() {
    for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &gPrevious[i], nullptr);
}

int QuitSignals::Caught() { return gCaught; }

const char* QuitSignals::Name(int signal) {
    switch (signal) {
    case SIGTERM: return "SIGTERM";
    case SIGINT: return "SIGINT";
    case SIGHUP: return "SIGHUP";
    default: return "a signal";
    }
}

}  // namespace engine
