/*
 * Checks that Validated swaps each malformed settings value for its default and logs the field
 * name without the value, while well-formed values pass through with nothing logged.
 */
#include "services/ServicesSettings.h"

#include "engine/log/LogCapture.h"

#include <gtest/gtest.h>

TEST(ServicesSettings, AValueOfTheWrongFormIsLoggedByFieldWithoutTheValueAndItsDefaultKept) {
    ServicesSettings broken;
    broken.adsAppKey = "5E7A91C";               // seven characters
    broken.adsRewardedAdUnit = "unit with spaces";
    broken.attributionDevKey = "Qt3pXe8LkRnd2YwHs6bFj!"; // a character that is not a letter or digit
    broken.attributionStoreId = "14938a";
    engine::LogCapture log;
    const ServicesSettings settings = ServicesSettings::Validated(broken, "ServicesSettings.json");
    // A default-built object supplies the expected values, so the test still holds when a default
    // changes.
    const ServicesSettings defaults;
    EXPECT_EQ(settings.adsAppKey, defaults.adsAppKey);
    EXPECT_EQ(settings.adsRewardedAdUnit, defaults.adsRewardedAdUnit);
    EXPECT_EQ(settings.attributionDevKey, defaults.attributionDevKey);
    EXPECT_EQ(settings.attributionStoreId, defaults.attributionStoreId);
    for (const char* field : {"adsAppKey", "adsRewardedAdUnit", "attributionDevKey", "attributionStoreId"}) {
        EXPECT_TRUE(log.Contains(std::string("ServicesSettings.json: field ") + field + ": invalid value, default kept")) << field;
    }
    for (const engine::CapturedLine& line : log.Lines()) {
        EXPECT_EQ(line.Text.find("5E7A91C"), std::string::npos);
        // Only the start of the bad value is searched for, so a log line showing it cut short
        // would be caught as well.
        EXPECT_EQ(line.Text.find("Qt3pXe8"), std::string::npos);
    }

    ServicesSettings good;
    good.adsAppKey = "0123abcd";
    good.attributionStoreId = "42";
    // A second capture, begun after the errors above, so the check for no lines covers the good
    // settings alone.
    engine::LogCapture quiet;
    EXPECT_EQ(ServicesSettings::Validated(good, "ServicesSettings.json").adsAppKey, "0123abcd");
    EXPECT_TRUE(quiet.Lines().empty());
}
