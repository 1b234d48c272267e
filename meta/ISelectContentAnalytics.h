#pragma once

#include <string_view>

// Where the hero view reports which items the player left on: the analytics service, unless a test
// installs its own recorder in `current`.
class ISelectContentAnalytics {
public:
    virtual ~ISelectContentAnalytics() = default;
    virtual void LogSelectContent(std::string_view contentType, std::string_view itemId) = 0;

    static inline ISelectContentAnalytics* current = nullptr;
    // `current`, or the forwarder to the analytics service when nothing is installed.
    static ISelectContentAnalytics& Get();
};
