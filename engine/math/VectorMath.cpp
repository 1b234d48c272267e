/*
 * Vector and quaternion arithmetic for moving, smoothing and turning things, with no state beyond
 * the velocity that the caller passes to SmoothDamp. The rotation code is layered: Slerp and
 * RotateTowards both end in SlerpUnclamped, and LookRotation falls back on FromToRotation when its
 * axes collapse. Directions too short to use come out of SafeNormalize as an exact zero, which
 * callers test with ==. Quaternions passed in must have unit length, because their dot products
 * are read as cosines of half angles.
 */
#include "engine/math/VectorMath.h"

#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kEqualSquaredDistance = 1e-10f;

} // namespace

bool VectorMath::Approximately(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 d = a - b;
    return glm::dot(d, d) < kEqualSquaredDistance;
}

bool VectorMath::Approximately(const glm::vec2& a, const glm::vec2& b) {
    const glm::vec2 d = a - b;
    return glm::dot(d, d) < kEqualSquaredDistance;
}

// The dot is the cosine of half the turn: 1 - 1e-6 means a half angle of about 0.0014 radians,
// doubled to the full turn.
bool VectorMath::Approximately(const glm::quat& a, const glm::quat& b) {
    return std::fabs(glm::dot(a, b)) > 1.0f - 1e-6f;
}

glm::vec3 VectorMath::Lerp(const glm::vec3& a, const glm::vec3& b, float t) {
    return a + (b - a) * Mathf::Clamp01(t);
}

glm::vec3 VectorMath::MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistanceDelta) {
    const glm::vec3 delta = target - current;
    const float squared = glm::dot(delta, delta);
    // The zero test also guards the division below. A negative step skips the reach test, so it
    // moves away from target. From the origin to (3, 0, 4) with a step of 2, 25 exceeds 4 and the
    // result is (1.2, 0, 1.6).
    if (squared == 0.0f || (maxDistanceDelta >= 0.0f && squared <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    return current + delta / std::sqrt(squared) * maxDistanceDelta;
}

glm::vec3 VectorMath::SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity,
                                 float smoothTime, float maxSpeed, float deltaTime) {
    // Written as a negated comparison so that NaN also returns here; velocity is left untouched,
    // and the division by deltaTime further down never sees zero.
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // A rational approximation of exp(-x), which stays between 0 and 1 for any positive x, so long
    // frames cannot make the spring blow up.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    // Limits the gap the spring works on, not the step itself: maxSpeed 10 and smoothTime 0.2 pull
    // towards a point at most 2 units away.
    const glm::vec3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    const glm::vec3 limitedTarget = current - change;
    const glm::vec3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    glm::vec3 output = limitedTarget + (change + temp) * decay;
    // Past the target (seen along the original approach): stop on it.
    if (glm::dot(target - current, output - target) > 0.0f) {
        output = target;
        velocity = (output - target) / deltaTime;
    }
    return output;
}

float VectorMath::Angle(const glm::vec3& from, const glm::vec3& to) {
    const float denominator = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denominator < 1e-15f) return 0.0f;
    // Rounding can push the ratio just past 1, where acos would return NaN.
    const float cosine = std::clamp(glm::dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * Mathf::kRad2Deg;
}

float VectorMath::SignedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis) {
    const float angle = Angle(from, to);
    // Only the side of axis matters, not its length. From +z to +x about +y the cross product is
    // +y, giving +90; a dot of exactly zero keeps the positive angle.
    return glm::dot(axis, glm::cross(from, to)) < 0.0f ? -angle : angle;
}

glm::vec3 VectorMath::ClampMagnitude(const glm::vec3& v, float maxLength) {
    const float squared = glm::dot(v, v);
    if (squared > maxLength * maxLength && squared > 0.0f) return v / std::sqrt(squared) * maxLength;
    return v;
}

glm::vec3 VectorMath::SafeNormalize(const glm::vec3& v) {
    const float length = glm::length(v);
    return length > 1e-5f ? v / length : glm::vec3(0.0f);
}

glm::quat VectorMath::LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    const glm::vec3 z = SafeNormalize(forward);
    if (z == glm::vec3(0.0f)) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    // Up cross forward gives right, and forward cross right gives an up square to both, so up
    // needs neither unit length nor a right angle to forward.
    glm::vec3 x = glm::cross(up, z);
    const float xLength = glm::length(x);
    if (xLength < 1e-6f) return FromToRotation(glm::vec3(0, 0, 1), z);
    x /= xLength;
    const glm::vec3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

glm::quat VectorMath::Slerp(const glm::quat& a, const glm::quat& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

// Weights both ends by sines of their share of the arc. A t outside [0, 1] carries on along the
// same arc, which RotateTowards uses for negative steps.
glm::quat VectorMath::SlerpUnclamped(const glm::quat& a, const glm::quat& b, float t) {
    glm::quat target = b;
    float cosine = glm::dot(a, b);
    // b and -b are the same rotation; taking the one on a's side makes the blend follow the
    // shorter arc.
    if (cosine < 0.0f) {
        target = -b;
        cosine = -cosine;
    }
    // Nearly the same rotation: the sine below vanishes, and a straight blend is exact enough.
    if (cosine > 0.9995f) return glm::normalize(a + (target - a) * t);
    const float angle = std::acos(std::min(cosine, 1.0f));
    const float sine = std::sin(angle);
    const float wa = std::sin((1.0f - t) * angle) / sine;
    const float wb = std::sin(t * angle) / sine;
    return glm::normalize(a * wa + target * wb);
}

float VectorMath::Angle(const glm::quat& a, const glm::quat& b) {
    const float cosine = std::min(std::fabs(glm::dot(a, b)), 1.0f);
    if (cosine > 1.0f - 1e-7f) return 0.0f;
    return std::acos(cosine) * 2.0f * Mathf::kRad2Deg;
}

glm::quat VectorMath::RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // With 90 degrees to go and maxDegrees 30, t is 1/3; the cap at 1 stops the turn at to.
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

glm::quat VectorMath::AngleAxis(float degrees, const glm::vec3& axis) {
    const glm::vec3 unit = SafeNormalize(axis);
    if (unit == glm::vec3(0.0f)) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    return glm::angleAxis(degrees * Mathf::kDeg2Rad, unit);
}

glm::quat VectorMath::FromToRotation(const glm::vec3& from, const glm::vec3& to) {
    const glm::vec3 a = SafeNormalize(from);
    const glm::vec3 b = SafeNormalize(to);
    if (a == glm::vec3(0.0f) || b == glm::vec3(0.0f)) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const float cosine = glm::dot(a, b);
    // Here 1 + cosine and the cross product both approach zero, leaving the general formula below
    // nothing to normalise.
    if (cosine < -0.999999f) {
        // Opposite directions: any axis at right angles to a will do; prefer one in the ground plane.
        glm::vec3 axis = glm::cross(glm::vec3(0, 1, 0), a);
        if (glm::dot(axis, axis) < 1e-6f) axis = glm::cross(glm::vec3(1, 0, 0), a);
        return glm::angleAxis(Mathf::kPi, glm::normalize(axis));
    }
    const glm::vec3 axis = glm::cross(a, b);
    // Normalising (1 + cosine, cross) halves the angle without trigonometry: at 90 degrees it is 1
    // plus a unit axis, which scales to 0.707 each.
    return glm::normalize(glm::quat(1.0f + cosine, axis.x, axis.y, axis.z));
}

glm::quat VectorMath::Euler(const glm::vec3& degrees) {
    const glm::vec3 r = degrees * Mathf::kDeg2Rad;
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

} // namespace engine
