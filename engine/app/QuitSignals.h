#pragma once

namespace engine {

// Turns SIGTERM, SIGINT and SIGHUP into a quit: the handler only records the signal, and the main
// loop ends after the frame in which it arrived, so the store is closed and the shutdown runs as
// for any other quit. Installed by the app's engine context for its lifetime; the previous
// handlers come back when it goes.
class QuitSignals {
public:
    QuitSignals();
    ~QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    // The signal that asked to quit, 0 while none has.
    static int Caught();
    // "SIGTERM", "SIGINT", "SIGHUP" or the number.
    static const char* Name(int signal);
};

}  // namespace engine
