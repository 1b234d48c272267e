/*
 * Rounds integers to multiples by dividing in float, rounding the quotient to whole steps and
 * multiplying back in double, with the result clamped to the int range.
 */
#include "core/NumberExtensionMethods.h"

#include <cmath>
#include <limits>

namespace {

// Saturates instead of overflowing for results that do not fit an int.
int ToIntSaturated(double value) {
    // NaN fails both range checks below, and casting it to int is undefined.
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

} // namespace

// 41 gives 4.1, then 5 steps, so 50; -15 gives -1.5, then -1, so -10.
int NumberExtensionMethods::RoundToNextTen(int i) {
    const float tens = std::ceil(static_cast<float>(i) / 10.0f);
    return ToIntSaturated(static_cast<double>(tens) * 10.0);
}

// With digits 10, 25 gives 2.5 and goes to 20, while 35 gives 3.5 and goes to 40.
int NumberExtensionMethods::RoundDigits(int i, int digits) {
    if (digits == 0) return i;
    // nearbyint follows the default rounding mode, round-half-to-even.
    const float steps = std::nearbyint(static_cast<float>(i) / static_cast<float>(digits));
    return ToIntSaturated(static_cast<double>(steps) * digits);
}

// Rounds towards minus infinity: -15 with digits 10 gives -20.
int NumberExtensionMethods::FloorDigits(int i, int digits) {
    if (digits == 0) return i;
    const float steps = std::floor(static_cast<float>(i) / static_cast<float>(digits));
    return ToIntSaturated(static_cast<double>(steps) * digits);
}
