#pragma once

// Counts the player's sessions; the rating prompt reads the count.
class SessionManager {
public:
    static constexpr const char* kSessionKey = "session";
    // The stored "session" counter; 0 when none is stored or there is no store yet.
    [[nodiscard]] static int GetSessionCounter();
};
