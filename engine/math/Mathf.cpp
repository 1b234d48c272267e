/*
 * Scalar helpers for interpolation, angles in degrees, damping, rounding, noise and saturating
 * integers. The functions keep no state; SmoothDamp carries its velocity in the caller's variable.
 * Angle functions rest on DeltaAngle, which wraps through Repeat, and float-to-int conversions end
 * in SaturatedInt so that extreme input gives a defined result.
 */
#include "engine/math/Mathf.h"

#include <climits>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

namespace {

// Ken Perlin's reference permutation of 0..255; read twice over so lookups never wrap.
constexpr uint8_t kPermutation[256] = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,  69,  142,
    8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,  94,  252, 219, 203,
    117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136, 171, 168, 68,  175, 74,  165,
    71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122, 60,  211, 133, 230, 220, 105, 92,  41,
    55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187, 208, 89,
    18,  169, 200, 196, 135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250,
    124, 123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189,
    28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,
    129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,
    242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,  222, 114,
    67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};

// The mask lets callers pass sums past the table's end: 256 reads entry 0 again.
int Perm(int i) { return kPermutation[i & 255]; }

// 6t^5 − 15t^4 + 10t^3: zero first and second derivatives at the lattice, so cells join smoothly.
float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

// Eight gradient directions, 45 degrees apart and 22.5 degrees off the axes, of length sqrt(2) so
// the noise spans about [-1, 1]. None is perpendicular to an axis: a slice along a whole-number x
// or y (the camera shake reads noise(x, 0)) still varies inside every cell.
constexpr float kGradients[8][2] = {{1.30656f, 0.541196f},   {0.541196f, 1.30656f},   {-0.541196f, 1.30656f},
                                    {-1.30656f, 0.541196f},  {-1.30656f, -0.541196f}, {-0.541196f, -1.30656f},
                                    {0.541196f, -1.30656f},  {1.30656f, -0.541196f}};

// Dot product of the corner's gradient with the offset from that corner; the low three hash bits
// pick the direction.
float Gradient(int hash, float x, float y) {
    const float* g = kGradients[hash & 7];
    return g[0] * x + g[1] * y;
}

// Casting a float outside int's range is undefined, so the limits are tested first. 2147483647 has
// no float form and rounds up to 2^31, which is why the test is >=: the next float below,
// 2147483520, still fits.
int SaturatedInt(float value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0f) return std::numeric_limits<int>::max();
    if (value <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

} // namespace

// NaN fails both comparisons and comes back unchanged.
float Mathf::Clamp(float value, float min, float max) { return value < min ? min : (value > max ? max : value); }

int Mathf::Clamp(int value, int min, int max) { return value < min ? min : (value > max ? max : value); }

float Mathf::Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

float Mathf::Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

float Mathf::LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

// Works for descending ranges as well: from 10 to 0, the value 2.5 gives -7.5 / -10 = 0.75. The
// equality test avoids dividing by zero.
float Mathf::InverseLerp(float a, float b, float value) {
    if (a == b) return 0.0f;
    return Clamp01((value - a) / (b - a));
}

// Takes the short way round and leaves the result unwrapped: halfway from 350 to 10 is 360, not
// 180 or 0.
float Mathf::LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

// Floor rather than truncation keeps negative input in range: -30 with length 360 gives -30 + 360
// = 330. The negated test also rejects a NaN length, and the clamp absorbs rounding, so the result
// can equal length.
float Mathf::Repeat(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

// Folds a double-length sawtooth into a triangle: t = 5 with length 3 gives 3 - |5 - 3| = 1.
float Mathf::PingPong(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    const float wrapped = Repeat(t, length * 2.0f);
    return length - std::fabs(wrapped - length);
}

// Signed shortest turn: from 10 to 350 wraps to 340, then becomes -20. A half turn stays +180.
float Mathf::DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

// Lands exactly on the target once it is within reach. A negative maxDelta moves away from it.
float Mathf::MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

// The goal is rebuilt as current + delta so that the step follows the short way: 350 towards 10 by
// 5 gives 355, and by 30 gives 370, an equivalent of the target rather than the target itself.
float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return current + delta;
    return MoveTowards(current, current + delta, maxDelta);
}

// Pass the same velocity variable on every call, since it holds the motion between steps. From 0
// to 10 at rest, with smoothTime 0.2, deltaTime 0.1 and a high maxSpeed: omega is 10, x is 1,
// decay about 0.368, temp -10, so the result is 10 - 20 * 0.368, about 2.63, and velocity about
// 36.8.
float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    // A zero step would divide by zero further down; velocity is left as it was.
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    // The spring's exact decay e^(−ωt) replaced by a cheap rational fit that stays stable at any step.
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float maxChange = maxSpeed * smoothTime;
    // Speed is limited by shortening the distance the spring sees, which pulls the working target
    // closer to current.
    const float change = Clamp(current - target, -maxChange, maxChange);
    const float limitedTarget = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = limitedTarget + (change + temp) * decay;
    // A large step can carry the fit past the target; stop there instead of swinging back.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = (output - target) / deltaTime;
    }
    return output;
}

// The tolerance grows with the larger magnitude, about 0.001 at 1000. kTiny lets two zeros pass
// the strict comparison, yet 0 and 1e-7 still count as different.
bool Mathf::Approximately(float a, float b) {
    constexpr float kTiny = 8.0f * std::numeric_limits<float>::denorm_min();
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), kTiny);
}

// Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
float Mathf::Round(float value) {
    if (!std::isfinite(value)) return value;
    const float down = std::floor(value);
    const float fraction = value - down;
    if (fraction > 0.5f) return down + 1.0f;
    if (fraction < 0.5f) return down;
    return std::fmod(down, 2.0f) == 0.0f ? down : down + 1.0f;
}

int Mathf::RoundToInt(float value) { return SaturatedInt(Round(value)); }

int Mathf::FloorToInt(float value) { return SaturatedInt(std::floor(value)); }

int Mathf::CeilToInt(float value) { return SaturatedInt(std::ceil(value)); }

// Blends the gradients of the cell's four corners, first along x and then along y. The pattern
// repeats every 256 units on each axis, and a point with both coordinates whole gives exactly 0.5,
// because its own corner's offset is zero.
float Mathf::PerlinNoise(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    const float floorX = std::floor(x);
    const float floorY = std::floor(y);
    // Wrapping the cell index keeps huge inputs inside the table; the cast is safe after the fmod.
    const int cellX = static_cast<int>(std::fmod(floorX, 256.0f)) & 255;
    // The mask also maps negative cells into the table: -3 becomes 253, so the pattern runs on
    // unbroken across zero.
    const int cellY = static_cast<int>(std::fmod(floorY, 256.0f)) & 255;
    const float fx = x - floorX;
    const float fy = y - floorY;
    const float u = Fade(fx);
    const float v = Fade(fy);
    // a hashes the left column of corners and b the right; adding 1 moves to the top row.
    // Neighbouring cells get the same hash for a shared corner, which keeps the noise continuous.
    const int a = Perm(cellX) + cellY;
    const int b = Perm(cellX + 1) + cellY;
    // Each gradient needs the offset from its own corner, hence fx - 1 on the right and fy - 1 at
    // the top.
    const float bottom = LerpUnclamped(Gradient(Perm(a), fx, fy), Gradient(Perm(b), fx - 1.0f, fy), u);
    const float top =
        LerpUnclamped(Gradient(Perm(a + 1), fx, fy - 1.0f), Gradient(Perm(b + 1), fx - 1.0f, fy - 1.0f), u);
    const float noise = LerpUnclamped(bottom, top, v);
    return Clamp01(0.5f + 0.5f * noise);
}

// Summing in 64 bits avoids signed overflow, which is undefined: 2147483647 + 1 stays 2147483647.
int32_t Mathf::SaturatingAdd(int32_t a, int32_t b) {
    const int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

// Widening matters for the lowest value too: 0 - INT32_MIN is 2147483648 and is cut to INT32_MAX.
int32_t Mathf::SaturatingSubtract(int32_t a, int32_t b) {
    const int64_t difference = static_cast<int64_t>(a) - b;
    return static_cast<int32_t>(std::clamp<int64_t>(difference, INT32_MIN, INT32_MAX));
}

} // namespace engine
