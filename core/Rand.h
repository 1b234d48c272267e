#pragma once

#include "core/MyRandom.h"

#include <span>
#include <utility>
#include <vector>

// List helpers on the process generator, drawn directly (not through a keyed stream): they continue
// the ordinary stream without saving into it.
class Rand {
public:
    // For i from 0 to n - 1, swaps element i with one drawn from [i, n).
    template <class T>
    static void ShuffleList(std::vector<T>& list) {
        ShuffleArray(std::span<T>(list));
    }
    template <class T>
    static void ShuffleArray(std::span<T> array) {
        engine::Random& generator = MyRandom::Generator();
        const int length = static_cast<int>(array.size());
        for (int i = 0; i < length; ++i) {
            const int j = generator.Range(i, length);
            std::swap(array[static_cast<size_t>(i)], array[static_cast<size_t>(j)]);
        }
    }

    // count distinct integers of [min, max), in the order they were first drawn. A count larger
    // than the range gives every number of the range once instead of drawing for ever; a count
    // of 0 or less, or an empty range, gives none.
    [[nodiscard]] static std::vector<int> GenerateRandomNumbers(int count, int min, int max);
};
