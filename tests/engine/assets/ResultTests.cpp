#include "engine/assets/Result.h"

#include <string>

#include <gtest/gtest.h>

namespace {

TEST(ResultTests, HoldsEitherAValueOrTheReason) {
    const auto ok = engine::Result<std::string>::Ok("text");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok.Value(), "text");
    EXPECT_TRUE(ok.Error().empty());

    // A failure carrying a string must not be confused with a value of the same type.
    const auto failed = engine::Result<std::string>::Fail("cannot open");
    EXPECT_FALSE(failed);
    EXPECT_EQ(failed.Error(), "cannot open");
    EXPECT_EQ(failed.ValueOr("fallback"), "fallback");

    const auto done = engine::Result<void>::Fail("no disk");
    EXPECT_FALSE(done.IsOk());
    EXPECT_EQ(done.Error(), "no disk");
    EXPECT_TRUE(engine::Result<void>::Ok());
}

}  // namespace
