#pragma once

#include <string_view>

// Where the hero view reports which items the player left on. The analytics service fills
// `current` when it starts; until then the logging stand-in below answers.
class ISelectContentAnalytics {
public:
    virtual ~ISelectContentAnalytics() = default;
    virtual void LogSelectContent(std::string_view contentType, std::string_view itemId) = 0;

    static inline ISelectContentAnalytics* current = nullptr;
    // `current`, or the logging stand-in when nothing is installed.
    static ISelectContentAnalytics& Get();
};
