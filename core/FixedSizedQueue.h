#pragma once

#include <algorithm>
#include <vector>

// The last Size elements enqueued, oldest first, in storage fixed at construction (the touch input
// keeps its recent drag deltas in one, every frame, without allocating).
template <class T>
class FixedSizedQueue {
public:
    explicit FixedSizedQueue(int size) : mSize(std::max(size, 0)), data(static_cast<size_t>(mSize)) {}

    // When full, the oldest element is dropped and the rest move one place toward the front.
    void Enqueue(const T& element) {
        if (mSize == 0) {
            return;
        }
        if (count >= mSize) {
            std::move(data.begin() + 1, data.end(), data.begin());
            --count;
        }
        data[static_cast<size_t>(count)] = element;
        ++count;
    }
    // 0 is the oldest; an index outside the storage gives T's default.
    [[nodiscard]] T ElementAt(int index) const {
        return index >= 0 && index < mSize ? data[static_cast<size_t>(index)] : T{};
    }
    // Forgets the elements; the storage keeps its contents.
    void Clear() { count = 0; }
    [[nodiscard]] int Count() const { return count; }
    [[nodiscard]] int Size() const { return mSize; }

private:
    int mSize;
    int count = 0;
    std::vector<T> data;
};
