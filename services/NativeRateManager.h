#pragma once

#include <functional>

// The platform's in-app review flow. This desktop build has none: the request is counted and its
// callback runs at once, as when the platform shows nothing.
class NativeRateManager {
public:
    using Callback = std::function<void()>;
    static void RequestShow(Callback closedCallback);
    static inline int requests = 0;
};
