/*
 * Checks how PrefsExtension keeps booleans as integers in a PrefsStore, and when the caller's
 * default is used.
 */
#include "core/PrefsExtension.h"

#include "engine/prefs/PrefsStore.h"

#include <gtest/gtest.h>

#include <optional>

TEST(PrefsExtension, BooleansAreStoredAsOneOrZeroAndReadAsGreaterThanZero) {
    struct Case {
        std::optional<int> stored;
        bool defaultValue;
        bool expected;
    };
    // The default counts when nothing is stored. A stored -1 reads as false even with a default of
    // true.
    const Case cases[] = {
        {std::nullopt, true, true}, {std::nullopt, false, false}, {1, false, true}, {0, true, false},
        {5, false, true},           {-1, true, false},
    };
    for (const Case& c : cases) {
        engine::PrefsStore store;
        if (c.stored) store.SetInt("flag", *c.stored);
        EXPECT_EQ(PrefsExtension::GetBool(store, "flag", c.defaultValue), c.expected)
            << "stored " << (c.stored ? std::to_string(*c.stored) : "nothing") << ", default " << c.defaultValue;
    }

    engine::PrefsStore store;
    PrefsExtension::SetBool(store, "on", true);
    PrefsExtension::SetBool(store, "off", false);
    // The default of -7 shows that 1 and 0 were really written.
    EXPECT_EQ(store.GetInt("on", -7), 1);
    EXPECT_EQ(store.GetInt("off", -7), 0);
}

TEST(PrefsExtension, AFlagStoredAsTextReadsAsMissing) {
    engine::PrefsStore store;
    store.SetString("flag", "1");
    // Asking with both defaults proves that the text "1" is ignored, not converted.
    EXPECT_TRUE(PrefsExtension::GetBool(store, "flag", true));
    EXPECT_FALSE(PrefsExtension::GetBool(store, "flag", false));
}
