#include "engine/random/Random.h"

#include <algorithm>

namespace engine {

namespace {

// The 32-bit finaliser of MurmurHash3: every input bit affects every output bit.
constexpr uint32_t Mix32(uint32_t x) {
    x ^= x >> 16;
    x *= 0x85ebca6bu;
    x ^= x >> 13;
    x *= 0xc2b2ae35u;
    x ^= x >> 16;
    return x;
}

constexpr uint32_t kGolden = 0x9e3779b9u;
constexpr uint32_t kValueMask = 0x7fffffu;

} // namespace

Random::Random() { InitState(0); }

Random::Random(int32_t seed) { InitState(seed); }

void Random::SetState(const State& state) {
    if (state[0] == 0 && state[1] == 0 && state[2] == 0 && state[3] == 0) {
        InitState(0);
        return;
    }
    mState = state;
}

void Random::InitState(int32_t seed) {
    // Successive golden-ratio steps from the seed keep the four mixer inputs distinct, and the mixer
    // is a bijection, so at most one word can be zero.
    uint32_t x = static_cast<uint32_t>(seed);
    for (uint32_t& word : mState) {
        x += kGolden;
        word = Mix32(x);
    }
}

uint32_t Random::NextU32() {
    uint32_t t = mState[0];
    const uint32_t s = mState[3];
    mState[0] = mState[1];
    mState[1] = mState[2];
    mState[2] = s;
    t ^= t << 11;
    t ^= t >> 8;
    mState[3] = t ^ s ^ (s >> 19);
    return mState[3];
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Multiply-shift maps a 32-bit draw onto the span without a division.
    const uint64_t offset = (static_cast<uint64_t>(NextU32()) * span) >> 32;
    return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(offset));
}

float Random::Range(float minInclusive, float maxInclusive) {
    const float t = Value();
    const float value = minInclusive + (maxInclusive - minInclusive) * t;
    // Rounding in the sum may step just past a bound; keep the promise of the closed range.
    const float low = std::min(minInclusive, maxInclusive);
    const float high = std::max(minInclusive, maxInclusive);
    return std::clamp(value, low, high);
}

float Random::Value() {
    // Both operands are exact in float, and IEEE division is correctly rounded, so the result is
    // the same everywhere.
    return static_cast<float>(NextU32() & kValueMask) / static_cast<float>(kValueMask);
}

} // namespace engine
