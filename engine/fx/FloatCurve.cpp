/*
 * Sorts a small set of keys once, then answers each lookup by walking them in order and
 * interpolating inside the first segment that reaches t.
 */
#include "engine/fx/FloatCurve.h"

#include <algorithm>

namespace engine {

FloatCurve::FloatCurve(std::initializer_list<Key> keys) {
    for (const Key& key : keys) {
        // The cut is made in list order before sorting, so a ninth key is lost even if its time is
        // the earliest.
        if (mCount == kMaxKeys) {
            break;
        }
        mKeys[static_cast<size_t>(mCount++)] = key;
    }
    std::sort(mKeys.begin(), mKeys.begin() + mCount, [](const Key& a, const Key& b) { return a.Time < b.Time; });
}

float FloatCurve::Evaluate(float t) const {
    if (mCount == 0) {
        return 1.0f;
    }
    if (t <= mKeys[0].Time) {
        return mKeys[0].Value;
    }
    for (int i = 1; i < mCount; ++i) {
        const Key& a = mKeys[static_cast<size_t>(i - 1)];
        const Key& b = mKeys[static_cast<size_t>(i)];
        if (t <= b.Time) {
            const float span = b.Time - a.Time;
            return span > 0.0f ? a.Value + (b.Value - a.Value) * (t - a.Time) / span : b.Value;
        }
    }
    return mKeys[static_cast<size_t>(mCount - 1)].Value;
}

} // namespace engine
