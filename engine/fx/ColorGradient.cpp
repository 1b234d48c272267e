/*
 * Keys are copied and sorted once at construction, so evaluation can scan them in time order for
 * the first one at or after t and blend it with the key before.
 */
#include "engine/fx/ColorGradient.h"

#include <algorithm>

#include <glm/common.hpp>

namespace engine {

ColorGradient::ColorGradient(const glm::vec4& constant) : ColorGradient({Key{0.0f, constant}}) {}

ColorGradient::ColorGradient(std::initializer_list<Key> keys) {
    for (const Key& key : keys) {
        if (mCount == kMaxKeys) {
            break;
        }
        mKeys[static_cast<size_t>(mCount++)] = key;
    }
    std::sort(mKeys.begin(), mKeys.begin() + mCount, [](const Key& a, const Key& b) { return a.Time < b.Time; });
}

glm::vec4 ColorGradient::Evaluate(float t) const {
    if (mCount == 0) {
        return glm::vec4(1.0f);
    }
    if (t <= mKeys[0].Time) {
        return mKeys[0].Color;
    }
    for (int i = 1; i < mCount; ++i) {
        const Key& a = mKeys[static_cast<size_t>(i - 1)];
        const Key& b = mKeys[static_cast<size_t>(i)];
        if (t <= b.Time) {
            const float span = b.Time - a.Time;
            // The scan gets here only with t past a.Time, so the fraction is above 0 and at most
            // 1: between times 0.2 and 0.6, t = 0.3 takes a quarter of b.
            return span > 0.0f ? glm::mix(a.Color, b.Color, (t - a.Time) / span) : b.Color;
        }
    }
    return mKeys[static_cast<size_t>(mCount - 1)].Color;
}

} // namespace engine
