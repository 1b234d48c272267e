/*
 * Checks that GUID text built from the seeded generator is reproducible and well formed, and that
 * the format check accepts either letter case but rejects near misses.
 */
#include "engine/random/Guid.h"

#include "engine/random/Random.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using engine::Guid;
using engine::Random;

TEST(GuidTest, NewIsLowerCaseDFormVersion4) {
    Random random(12345);
    // The seed's first four words, 457223c5 63c8d4dd a69ade3c 0267648c, appear in order; only the
    // d at index 14 becomes the version digit 4.
    EXPECT_EQ(Guid::New(random), "457223c5-63c8-44dd-a69a-de3c0267648c");
    std::set<std::string> seen;
    for (int i = 0; i < 500; ++i) {
        const std::string id = Guid::New(random);
        ASSERT_TRUE(Guid::IsDForm(id)) << id;
        EXPECT_EQ(id[14], '4') << id;
        // Index 19 holds the variant digit, whose top two bits are 10, leaving 8, 9, a or b.
        EXPECT_NE(std::string("89ab").find(id[19]), std::string::npos) << id;
        for (char c : id) {
            EXPECT_TRUE(c == '-' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')) << id;
        }
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 500u);
}

TEST(GuidTest, DFormCheckRejectsOtherShapes) {
    const std::string cases[] = {
        "",
        "457223c5-63c8-44dd-a69a-de3c0267648",   // short
        "457223c5-63c8-44dd-a69a-de3c0267648cc", // long
        "457223c563c8-44dd-a69a-de3c0267648c-",  // dash moved
        "457223c5-63c8-44dd-a69a-de3c0267648g",  // not hex
        "{457223c5-63c8-44dd-a69a-de3c02676}",   // braces
    };
    for (const std::string& text : cases) {
        EXPECT_FALSE(Guid::IsDForm(text)) << text;
    }
    EXPECT_TRUE(Guid::IsDForm("457223C5-63C8-44DD-A69A-DE3C0267648C"));
}

} // namespace
