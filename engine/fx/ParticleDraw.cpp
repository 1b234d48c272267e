/*
 * Turns effect state into data the renderer can draw: particles become one draw item each, and a
 * trail becomes a strip of triangles two vertices wide. Both functions only read the state, so
 * they show it as the last simulation step left it.
 */
#include "engine/fx/ParticleDraw.h"

#include <algorithm>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/fx/ParticleSystemState.h"
#include "engine/fx/TrailState.h"

namespace engine {

void AppendParticleBillboards(const ParticleSystemState& system, const glm::quat& cameraRotation, MeshId quad,
                              MaterialId material, uint32_t layer, std::vector<DrawItem>& out) {
    const bool isLocal = system.Settings().Space == SimulationSpace::Local;
    const glm::mat4& emitter = system.EmitterTransform();
    const glm::mat4 rotation = glm::mat4_cast(cameraRotation);
    for (const Particle& p : system.Particles()) {
        // Local particles go through the emitter's current pose here, so moving the emitter
        // carries the ones already alive along with it.
        const glm::vec3 position = isLocal ? glm::vec3(emitter * glm::vec4(p.Position, 1.0f)) : p.Position;
        DrawItem item;
        item.Mesh = quad;
        item.Material = material;
        // Scale is applied first, then the camera's rotation, then the move, so the quad turns
        // about its own centre.
        item.World = glm::scale(glm::translate(glm::mat4(1.0f), position) * rotation, glm::vec3(p.Size));
        item.ColorOverride = p.Color;
        item.HasColorOverride = true;
        item.Layer = layer;
        // A turned unit quad reaches at most half its diagonal from the centre.
        const glm::vec3 extents(p.Size * 0.7072f);
        item.WorldBounds = Aabb{position - extents, position + extents};
        out.push_back(item);
    }
}

void BuildTrailMesh(const TrailState& trail, const glm::vec3& cameraPosition, MeshData& mesh) {
    // Cleared field by field (not MeshData::Clear) so fx needs no renderer code at link time.
    mesh.Positions.clear();
    mesh.Normals.clear();
    mesh.Uvs.clear();
    mesh.Colors.clear();
    mesh.Indices.clear();
    mesh.Bounds = Aabb{};
    const auto points = trail.Points();
    const size_t count = points.size() + (trail.HasHead() ? 1 : 0);
    if (count < 2) {
        return;
    }
    const TrailSettings& settings = trail.Settings();
    // The floor keeps the age ratio below from dividing by zero.
    const float lifetime = std::max(settings.Lifetime, 1e-4f);
    // The head is treated as one extra point of age 0 after the newest laid one, so the loop needs
    // no special case for it.
    auto positionAt = [&](size_t i) { return i < points.size() ? points[i].Position : trail.Head(); };
    auto ageAt = [&](size_t i) { return i < points.size() ? trail.Age(points[i]) : 0.0f; };

    glm::vec3 lastSide(1.0f, 0.0f, 0.0f);
    for (size_t i = 0; i < count; ++i) {
        const glm::vec3 p = positionAt(i);
        // The direction runs from the previous point to the next; the two ends use themselves in
        // place of the missing neighbour.
        const glm::vec3 tangent = positionAt(std::min(i + 1, count - 1)) - positionAt(i > 0 ? i - 1 : 0);
        glm::vec3 side = glm::cross(tangent, cameraPosition - p);
        const float length = glm::length(side);
        // Coincident points, or a trail seen end on, give no usable cross product, so the previous
        // side is kept rather than dividing by almost zero.
        side = length > 1e-6f ? side / length : lastSide;
        lastSide = side;
        const float t = std::clamp(ageAt(i) / lifetime, 0.0f, 1.0f);
        const float halfWidth = 0.5f * (settings.StartWidth + (settings.EndWidth - settings.StartWidth) * t);
        const glm::vec4 color = glm::mix(settings.StartColor, settings.EndColor, t);
        mesh.Positions.push_back(p - side * halfWidth);
        mesh.Positions.push_back(p + side * halfWidth);
        mesh.Colors.push_back(color);
        mesh.Colors.push_back(color);
        const float u = 1.0f - static_cast<float>(i) / static_cast<float>(count - 1);
        mesh.Uvs.emplace_back(u, 0.0f);
        mesh.Uvs.emplace_back(u, 1.0f);
        if (i + 1 < count) {
            const auto base = static_cast<uint32_t>(i * 2);
            // Each segment joins its own vertex pair to the next one: i = 1 gives base 2 and the
            // triangles 2, 3, 5 and 2, 5, 4.
            mesh.Indices.insert(mesh.Indices.end(), {base, base + 1, base + 3, base, base + 3, base + 2});
        }
    }
    mesh.Bounds = Aabb{mesh.Positions.front(), mesh.Positions.front()};
    for (const glm::vec3& p : mesh.Positions) {
        mesh.Bounds.Min = glm::min(mesh.Bounds.Min, p);
        mesh.Bounds.Max = glm::max(mesh.Bounds.Max, p);
    }
}

} // namespace engine
