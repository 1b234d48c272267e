/*
 * Loads the service identifiers, checks them and keeps the result for the life of the process. The
 * first Get fills the cache from the resource by way of Validated, or with the defaults when
 * loading fails. Later calls return the same record, whichever Resources they pass. ResetInstance
 * empties the cache, so references obtained from Get must not be used after it.
 */
#include "services/ServicesSettings.h"

#include "engine/assets/Resources.h"
#include "engine/log/Log.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace {

// Created on first use, so it does not depend on the order in which files initialise their
// statics. Empty means not loaded yet.
std::optional<ServicesSettings>& Cached() {
    static std::optional<ServicesSettings> settings;
    return settings;
}

// The cast is needed because a plain char can be negative, which the cctype functions do not
// accept.
bool IsHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }
bool IsAlnum(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

template <class P>
void Check(std::string& value, const std::string& fallback, size_t length, P isValid, std::string_view fileName,
           const char* field) {
    // Length 0 stands for no fixed length and allows 1 to 20 characters; otherwise the size must
    // match exactly, so 7 characters fail a length of 8. The empty test matters because all_of is
    // true for an empty string.
    const bool lengthOk = length == 0 ? !value.empty() && value.size() <= 20 : value.size() == length;
    if (!lengthOk || !std::all_of(value.begin(), value.end(), isValid)) {
        engine::LogErrorF("{0}: field {1}: invalid value, default kept", fileName, field);
        value = fallback;
    }
}

} // namespace

void ServicesSettings::DeclareFields(engine::FieldSet<ServicesSettings>& fields) {
    fields.Add("adsAppKey", &ServicesSettings::adsAppKey)
        .Add("adsRewardedAdUnit", &ServicesSettings::adsRewardedAdUnit)
        .Add("attributionDevKey", &ServicesSettings::attributionDevKey)
        .Add("attributionStoreId", &ServicesSettings::attributionStoreId);
}

// Works on a copy and field by field, so one bad value falls back alone and the others stay.
ServicesSettings ServicesSettings::Validated(const ServicesSettings& loaded, std::string_view fileName) {
    const ServicesSettings defaults;
    ServicesSettings settings = loaded;
    Check(settings.adsAppKey, defaults.adsAppKey, 8, IsHex, fileName, "adsAppKey");
    Check(settings.adsRewardedAdUnit, defaults.adsRewardedAdUnit, 0,
          [](char c) { return IsAlnum(c) || c == '_' || c == '-'; }, fileName, "adsRewardedAdUnit");
    Check(settings.attributionDevKey, defaults.attributionDevKey, 22, IsAlnum, fileName, "attributionDevKey");
    Check(settings.attributionStoreId, defaults.attributionStoreId, 0, IsDigit, fileName, "attributionStoreId");
    return settings;
}

const ServicesSettings& ServicesSettings::Get(engine::Resources& resources) {
    std::optional<ServicesSettings>& cached = Cached();
    if (!cached) {
        if (const ServicesSettings* loaded = resources.Load<ServicesSettings>(kResourcePath)) {
            cached = Validated(*loaded, "ServicesSettings.json");
        } else {
            engine::LogError("ServicesSettings : ServicesSettings could not be loaded; using defaults");
            // The defaults are cached as well, so a failed load is logged once and not tried again
            // until ResetInstance.
            cached = ServicesSettings{};
        }
    }
    return *cached;
}

void ServicesSettings::ResetInstance() { Cached().reset(); }
