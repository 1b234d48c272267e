#pragma once

#include <string_view>

namespace engine {
class PrefsStore;
}

// Booleans in the preferences store, which only knows integers: 1 or 0, read as "greater than 0".
// The store is passed in because it belongs to the running engine, not to the process.
class PrefsExtension {
public:
    static void SetBool(engine::PrefsStore& store, std::string_view key, bool value);
    [[nodiscard]] static bool GetBool(const engine::PrefsStore& store, std::string_view key, bool defaultValue);
};
