#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/Aabb.h"

namespace engine {

// Names of the global shader values that drive the bend.
inline constexpr const char* kCurveStrengthXName = "_CurveStrengthX";
inline constexpr const char* kCurveStrengthYName = "_CurveStrengthY";
inline constexpr const char* kCurveScaleName = "_CurveScale";
// 0.32 makes the shader bend match the game's objects that follow the curve on the CPU
// (x -= d * d * strengthX * 0.32), so bent street and unbent props stay together.
inline constexpr float kDefaultCurveScale = 0.32f;
// Long primitives are split so no edge runs further than this along z: the bend moves vertices only,
// and between two of them a straight edge leaves the curve by strength * scale * length^2 / 4.
inline constexpr float kMaxMeshEdgeAlongZ = 10.0f;

// The world bend of materials flagged IsWorldBent, as the vertex shader applies it.
struct WorldBend {
    float StrengthX = 0.0f;
    float StrengthY = 0.0f;
    float Scale = kDefaultCurveScale;
};

// dz = world z of the point minus world z of the camera (the sign does not matter: it is squared).
// Returns the (x, y) offset: -(strength * scale * dz * dz) per axis, so a positive strength bends
// the far world left and down. The shader's BendOffset is this exact expression.
glm::vec2 BendOffset(float dz, const WorldBend& bend);
glm::vec3 BendPoint(const glm::vec3& world, const glm::vec3& cameraPosition, const WorldBend& bend);
// A box holding every bent point of the input box: culling tests this, so bent geometry never
// disappears while it is still on screen.
// How far a straight edge running edgeAlongZ along z leaves the bent curve at its middle (the
// offset is quadratic in dz, so this is the same wherever the edge lies).
float BendChordError(float edgeAlongZ, const WorldBend& bend);
Aabb BendBounds(const Aabb& bounds, const glm::vec3& cameraPosition, const WorldBend& bend);

} // namespace engine
