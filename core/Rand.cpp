/*
 * Draws distinct integers by rejection: a value already seen is thrown away and another is drawn
 * until enough are found.
 */
#include "core/Rand.h"

#include <algorithm>
#include <cstdint>
#include <unordered_set>

std::vector<int> Rand::GenerateRandomNumbers(int count, int min, int max) {
    std::vector<int> result;
    if (count <= 0 || max <= min) {
        return result;
    }
    // Widened before subtracting, since the difference can overflow int: -2000000000 to 2000000000
    // spans 4000000000.
    const int64_t span = static_cast<int64_t>(max) - min;
    const auto wanted = static_cast<size_t>(std::min<int64_t>(count, span));
    result.reserve(wanted);
    std::unordered_set<int> seen;
    seen.reserve(wanted);
    engine::Random& generator = MyRandom::Generator();
    while (result.size() < wanted) {
        const int value = generator.Range(min, max);
        if (seen.insert(value).second) {
            result.push_back(value);
        }
    }
    return result;
}
