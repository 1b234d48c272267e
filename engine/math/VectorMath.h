#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

// Vector and rotation helpers in our world's axes (+x right, +y up, +z forward). Angles are
// degrees. Rotations follow the right-hand rule about their axis, so a positive turn about +y
// takes +z towards +x, as the Transform does.
class VectorMath {
public:
    // Squared distance below 1e-10 (a tolerance of 1e-5 per length) counts as equal.
    static bool Approximately(const glm::vec3& a, const glm::vec3& b);
    static bool Approximately(const glm::vec2& a, const glm::vec2& b);
    // Same rotation within about 0.16 degrees; q and −q are the same rotation.
    static bool Approximately(const glm::quat& a, const glm::quat& b);

    static glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t); // t clamped to [0, 1]
    static glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistanceDelta);
    // Per-vector critically damped smoothing; see Mathf::SmoothDamp. maxSpeed caps the length of the move.
    static glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity,
                                float smoothTime, float maxSpeed, float deltaTime);
    // The unsigned angle in [0, 180]; 0 when either vector is (nearly) zero.
    static float Angle(const glm::vec3& from, const glm::vec3& to);
    // Angle(from, to), negative when the turn from → to runs clockwise about axis (left-hand sense).
    static float SignedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis);
    // length clamped to maxLength.
    static glm::vec3 ClampMagnitude(const glm::vec3& v, float maxLength);
    // Unit vector, or zero for a (nearly) zero input.
    static glm::vec3 SafeNormalize(const glm::vec3& v);

    // The rotation that turns +z onto forward and keeps +y as close to up as it can. A zero forward
    // gives identity; a forward along up uses the shortest turn from +z instead.
    static glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0, 1, 0));
    // Shortest-path spherical blend; t clamped to [0, 1]. The result is normalised.
    static glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t);
    static glm::quat SlerpUnclamped(const glm::quat& a, const glm::quat& b, float t);
    // The angle of the turn from a to b, in [0, 180].
    static float Angle(const glm::quat& a, const glm::quat& b);
    // Turns from towards to by at most maxDegrees (to itself once within reach).
    static glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees);
    static glm::quat AngleAxis(float degrees, const glm::vec3& axis);
    // The shortest turn taking direction from onto direction to (identity for a zero input).
    static glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to);
    // Euler degrees applied z, then x, then y (the Transform's order).
    static glm::quat Euler(const glm::vec3& degrees);
};

} // namespace engine
