#pragma once

#include <cstdint>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/render/DrawItem.h"
#include "engine/render/MeshData.h"
#include "engine/render/RenderIds.h"

namespace engine {

class ParticleSystemState;
class TrailState;

// Appends one camera-facing quad per live particle: quad is a unit quad facing -z (MakeQuad), so
// the camera's rotation turns it towards the camera. Same mesh and material for all, so the device
// draws them as one instanced batch. Reserve out once; appending then never allocates.
void AppendParticleBillboards(const ParticleSystemState& system, const glm::quat& cameraRotation, MeshId quad,
                              MaterialId material, uint32_t layer, std::vector<DrawItem>& out);

// Rebuilds mesh as a ribbon through the trail's points and head, turned to face cameraPosition, with
// vertex colours and uvs (u along the trail from the head). Keeps the mesh's capacity; an empty
// trail leaves an empty mesh. Upload with RenderDevice::UpdateMesh and draw double-sided, unlit.
void BuildTrailMesh(const TrailState& trail, const glm::vec3& cameraPosition, MeshData& mesh);

} // namespace engine
