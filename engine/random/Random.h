#pragma once

#include <array>
#include <cstdint>

namespace engine {

// The engine's pseudo-random generator (xorshift128). The game owns one shared process generator
// and saves, swaps and restores its state to run keyed streams, so the state is plain data that is
// read and written whole. Only integer arithmetic touches the state and each float is derived from
// one integer draw by a fixed formula, so a seed gives the same sequence on every run and platform.
class Random {
public:
    using State = std::array<uint32_t, 4>;

    // Seeded with 0, so an unseeded generator is still reproducible.
    Random();
    explicit Random(int32_t seed);

    State GetState() const { return mState; }
    // An all-zero state would make xorshift return zero forever; it is replaced by the seed-0 state.
    void SetState(const State& state);
    // Expands the seed into the four words with a fixed integer mixer; never all zero.
    void InitState(int32_t seed);

    uint32_t NextU32();
    // Uniform in [minInclusive, maxExclusive); minInclusive when maxExclusive <= minInclusive.
    int Range(int minInclusive, int maxExclusive);
    // Uniform in [minInclusive, maxInclusive]; the bounds may come in either order.
    float Range(float minInclusive, float maxInclusive);
    // Uniform in [0, 1], both ends included (a 23-bit draw divided by 2^23 - 1).
    float Value();

private:
    State mState{};
};

} // namespace engine
