/*
 * Emits one burst of particles from a shifted emitter, turns them into draw items for a rotated
 * camera, and checks each item's place, bounds, facing, colour and layer against the particle at
 * the same index.
 */
#include "engine/fx/ParticleDraw.h"

#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/fx/ParticleSystemState.h"

namespace engine {
namespace {

TEST(ParticleDrawTests, BillboardsSitAtParticlesAndFaceTheCamera) {
    ParticleEmitterSettings settings;
    // With no steady rate, the burst at time 0 is the sole source, so exactly six items are
    // expected.
    settings.RateOverTime = 0.0f;
    settings.Bursts = {{0.0f, 6}};
    settings.StartSize = {0.5f, 0.5f};
    settings.StartColor = {1, 0.5f, 0, 1};
    settings.Space = SimulationSpace::Local;
    ParticleSystemState system(settings);
    // The shift of 10 along x exposes a local position drawn without the emitter's transform.
    system.SetEmitterTransform(glm::translate(glm::mat4(1.0f), {10, 0, 0}));
    system.Play();
    // A constant random value makes the run repeatable.
    system.Simulate(0.1f, [] { return 0.5f; });

    const glm::quat cameraRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    std::vector<DrawItem> items;
    AppendParticleBillboards(system, cameraRotation, MeshId{1}, MaterialId{2}, 3, items);
    ASSERT_EQ(items.size(), 6u);
    for (size_t i = 0; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        // Local particles are drawn through the emitter's pose.
        const glm::vec3 expected = glm::vec3(system.EmitterTransform() * glm::vec4(system.Particles()[i].Position, 1));
        EXPECT_NEAR(glm::distance(glm::vec3(item.World[3]), expected), 0.0f, 1e-5f);
        EXPECT_TRUE(item.WorldBounds.Contains(expected));
        // The quad's front (-z) turns to face against the camera's forward.
        const glm::vec3 front = glm::normalize(glm::vec3(item.World * glm::vec4(0, 0, -1, 0)));
        // A 90 degree turn about y takes +z to +x, so the front must point along -x and the dot
        // product is -1.
        EXPECT_NEAR(glm::dot(front, cameraRotation * glm::vec3(0, 0, 1)), -1.0f, 1e-5f);
        EXPECT_TRUE(item.HasColorOverride);
        EXPECT_EQ(item.ColorOverride, glm::vec4(1, 0.5f, 0, 1));
        EXPECT_EQ(item.Layer, 3u);
    }
}

} // namespace
} // namespace engine
