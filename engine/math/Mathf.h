#pragma once

#include <cstdint>

namespace engine {

// Scalar helpers the game code leans on: interpolation, clamping, angle wrapping, critically damped
// smoothing, tolerant comparison, half-to-even rounding and 2D Perlin noise. Angles are degrees.
// Pure functions; every result is deterministic across runs and machines with the same floats.
class Mathf {
public:
    static constexpr float kPi = 3.14159265358979f;
    static constexpr float kDeg2Rad = kPi / 180.0f;
    static constexpr float kRad2Deg = 180.0f / kPi;

    static float Clamp(float value, float min, float max);
    static int Clamp(int value, int min, int max);
    // a + b and a - b held at the ends of the 32-bit range instead of wrapping: for counters and
    // sums built on stored or remote values.
    static int32_t SaturatingAdd(int32_t a, int32_t b);
    static int32_t SaturatingSubtract(int32_t a, int32_t b);
    static float Clamp01(float value);

    // t is clamped to [0, 1].
    static float Lerp(float a, float b, float t);
    static float LerpUnclamped(float a, float b, float t);
    // Where value lies between a and b, clamped to [0, 1]; 0 when a == b.
    static float InverseLerp(float a, float b, float value);
    // Like Lerp, but the blend takes the shortest way round the circle.
    static float LerpAngle(float a, float b, float t);

    // t wrapped into [0, length); length must be positive.
    static float Repeat(float t, float length);
    // t bounced between 0 and length.
    static float PingPong(float t, float length);
    // The shortest signed difference target − current, in [−180, 180].
    static float DeltaAngle(float current, float target);

    // Moves current towards target by at most maxDelta, never past it. A negative maxDelta moves away.
    static float MoveTowards(float current, float target, float maxDelta);
    static float MoveTowardsAngle(float current, float target, float maxDelta);

    // Critically damped spring towards target: reaches it in about smoothTime seconds without
    // overshooting. velocity is the caller's state, read and written each call. maxSpeed limits the
    // rate of change (pass a huge value for none). deltaTime 0 leaves current where it is.
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                            float deltaTime);

    // Equal within a relative tolerance of 1e-6, or a few float epsilons near zero.
    static bool Approximately(float a, float b);

    // Rounds to the nearest whole number; halves go to the even neighbour (2.5 → 2, 3.5 → 4).
    static float Round(float value);
    // Round, then saturated to the int range (NaN gives 0).
    static int RoundToInt(float value);
    static int FloorToInt(float value);
    static int CeilToInt(float value);

    // Classic 2D gradient noise over a fixed permutation table, scaled into [0, 1]. Whole-number
    // inputs give 0.5; nearby inputs give nearby values. Inputs far beyond ±1e6 lose precision.
    static float PerlinNoise(float x, float y);
};

} // namespace engine
