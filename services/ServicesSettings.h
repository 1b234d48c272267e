#pragma once

#include "engine/assets/FieldSet.h"

#include <string>

namespace engine {
class Resources;
}

// The identifiers the platform services are started with: the advertising application key and
// rewarded ad unit, the attribution developer key and the game's id in the other platform's store.
// Loaded once from "ServicesSettings". A value of the wrong form is logged with the file and the
// field (never the value: these are keys) and the default kept.
struct ServicesSettings {
    static constexpr const char* kTypeName = "ServicesSettings";
    static constexpr const char* kResourcePath = "ServicesSettings";

    // 8 hexadecimal characters.
    std::string adsAppKey = "5e7a91c3";
    std::string adsRewardedAdUnit = "rewarded_video";
    // 22 letters and digits.
    std::string attributionDevKey = "Qt3pXe8LkRnd2YwHs6bFjA";
    // Digits only.
    std::string attributionStoreId = "1493862207";

    static void DeclareFields(engine::FieldSet<ServicesSettings>& fields);

    // The validated record, loaded on the first call.
    [[nodiscard]] static const ServicesSettings& Get(engine::Resources& resources);
    // Forgets it, so a test can load another assets folder.
    static void ResetInstance();

    [[nodiscard]] static ServicesSettings Validated(const ServicesSettings& loaded, std::string_view fileName);
};
