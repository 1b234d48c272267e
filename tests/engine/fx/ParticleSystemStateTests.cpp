/*
 * Runs particle systems through hand-picked time steps and checks how many particles exist, how
 * old they are and whether the system still counts as playing or alive. BurstOf builds settings
 * whose particle count and lifetime are fixed, so expected numbers follow from simple sums of the
 * steps. SeededRandom feeds Simulate a repeatable sequence. Playing and alive are separate states
 * here: a stopped system stays alive until its last particle has expired.
 */
#include "engine/fx/ParticleSystemState.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

namespace engine {
namespace {

// A small seeded generator standing in for the engine's: same seed, same sequence.
UniformRandom SeededRandom(uint32_t seed) {
    // The state lives inside the returned callable, so each call of SeededRandom starts the
    // sequence afresh. Adding 1 keeps seed 0 from giving a zero state, from which these shifts and
    // xors would produce zero forever.
    return [state = seed * 2654435761u + 1u]() mutable {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // The low 24 bits fit a float exactly, and dividing by their largest value gives a range
        // from 0 to 1 with both ends included.
        return static_cast<float>(state & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
    };
}

// Settings for a single burst at time 0 and no steady emission. Both ends of the lifetime range
// are equal, so every particle lives equally long; count must not pass the 100 set as capacity, or
// the burst would be cut.
ParticleEmitterSettings BurstOf(int count, float lifetime) {
    ParticleEmitterSettings settings;
    settings.Duration = 2.0f;
    settings.IsLooping = false;
    settings.RateOverTime = 0.0f;
    settings.StartLifetime = {lifetime, lifetime};
    settings.Bursts = {{0.0f, count}};
    settings.MaxParticles = 100;
    return settings;
}

TEST(ParticleSystemStateTests, BurstLivesItsLifetimeThenTheSystemIsDeadOnceStopped) {
    ParticleSystemState system(BurstOf(20, 1.0f));
    const UniformRandom random = SeededRandom(1);
    EXPECT_FALSE(system.IsAlive());
    system.Play();
    system.Simulate(0.5f, random);
    EXPECT_EQ(system.Particles().size(), 20u);
    EXPECT_NEAR(system.Particles()[0].Age, 0.5f, 1e-6f);
    EXPECT_TRUE(system.IsAlive());

    system.Stop();
    EXPECT_FALSE(system.IsPlaying());
    EXPECT_TRUE(system.IsAlive()) << "stopping lets live particles finish";
    // The age becomes 0.5 + 0.6 = 1.1 s, past the lifetime of 1 s, so the stopped system has
    // nothing left to keep it alive.
    system.Simulate(0.6f, random);
    EXPECT_TRUE(system.Particles().empty());
    EXPECT_FALSE(system.IsAlive());
}

TEST(ParticleSystemStateTests, TimingDoesNotDependOnTheStepSize) {
    // However 0.9 s is cut into steps, a 0.95 s burst is alive after it and dead 0.1 s later.
    for (const int steps : {1, 3, 9}) {
        ParticleSystemState system(BurstOf(5, 0.95f));
        system.Play();
        for (int i = 0; i < steps; ++i) {
            // A fresh generator in every step repeats the same values, which does no harm because
            // the lifetime is fixed.
            system.Simulate(0.9f / static_cast<float>(steps), SeededRandom(2));
        }
        EXPECT_EQ(system.Particles().size(), 5u) << steps << " steps";
        system.Simulate(0.1f, SeededRandom(2));
        EXPECT_TRUE(system.Particles().empty()) << steps << " steps";
    }
}

TEST(ParticleSystemStateTests, PlayWhilePlayingDoesNothing) {
    ParticleEmitterSettings settings = BurstOf(10, 5.0f);
    settings.RateOverTime = 10.0f;
    ParticleSystemState system(settings);
    const UniformRandom random = SeededRandom(3);
    system.Play();
    system.Simulate(0.5f, random);
    const size_t count = system.Particles().size();
    const float cycle = system.CycleTime();
    // Effects replayed every frame must neither restart the cycle nor fire the burst again.
    system.Play();
    EXPECT_EQ(system.CycleTime(), cycle);
    system.Simulate(0.1f, random);
    // A tenth of a second at 10 particles per second adds one. Had the second Play fired the burst
    // again, there would be ten more.
    EXPECT_EQ(system.Particles().size(), count + 1);
}

TEST(ParticleSystemStateTests, NonLoopingSystemFinishesAndLoopingOneFiresEachCycle) {
    ParticleEmitterSettings once = BurstOf(3, 0.5f);
    once.Duration = 1.0f;
    ParticleSystemState single(once);
    single.Play();
    // One step of 1.2 s passes both the 1 s duration and the 0.5 s lifetime, so the system ends by
    // itself without Stop.
    single.Simulate(1.2f, SeededRandom(4));
    EXPECT_FALSE(single.IsPlaying());
    EXPECT_FALSE(single.IsAlive());

    ParticleEmitterSettings loop = once;
    loop.IsLooping = true;
    loop.StartLifetime = {10.0f, 10.0f};
    ParticleSystemState looping(loop);
    looping.Play();
    // Together 2.5 s, much less than the 10 s lifetime, so no particle expires and the three
    // bursts of three add up.
    for (int i = 0; i < 25; ++i) {
        looping.Simulate(0.1f, SeededRandom(4));
    }
    // Bursts at 0, 1 and 2 s.
    EXPECT_EQ(looping.Particles().size(), 9u);
    EXPECT_TRUE(looping.IsPlaying());
    // With true the living particles are dropped as well; a plain Stop would leave these nine
    // alive.
    looping.Stop(true);
    EXPECT_FALSE(looping.IsAlive());
}

TEST(ParticleSystemStateTests, RateCapacitySpeedAndGravityShapeTheSimulation) {
    ParticleEmitterSettings settings;
    settings.RateOverTime = 100.0f;
    settings.StartLifetime = {10.0f, 10.0f};
    settings.StartSpeed = {2.0f, 2.0f};
    settings.ConeAngleDegrees = 0.0f;
    settings.MaxParticles = 30;
    settings.GravityModifier = 1.0f;
    ParticleSystemState system(settings);
    system.Play();
    system.Simulate(0.1f, SeededRandom(5));
    // 100 per second for 0.1 s gives 10. The next full second would add 100 more, but the capacity
    // is 30.
    EXPECT_EQ(system.Particles().size(), 10u);
    const Particle* storage = system.Particles().data();
    system.Simulate(1.0f, SeededRandom(5));
    EXPECT_EQ(system.Particles().size(), 30u) << "emission past capacity is dropped";
    EXPECT_EQ(system.Particles().data(), storage) << "the preallocated storage is kept";
    // Straight up at 2 m/s, pulled down by gravity.
    for (const Particle& p : system.Particles()) {
        // A cone angle of 0 leaves no sideways speed, so x stays at the emitter.
        EXPECT_NEAR(p.Position.x, 0.0f, 1e-4f);
        EXPECT_LT(p.Velocity.y, 2.0f);
    }

    ParticleEmitterSettings paused = settings;
    // At speed 0 no simulated time passes, so a full second at 100 per second emits nothing.
    paused.SimulationSpeed = 0.0f;
    ParticleSystemState frozen(paused);
    frozen.Play();
    frozen.Simulate(1.0f, SeededRandom(5));
    EXPECT_TRUE(frozen.Particles().empty());
}

TEST(ParticleSystemStateTests, SameSeedSameParticlesAndCurvesApplyOverLife) {
    ParticleEmitterSettings settings = BurstOf(8, 2.0f);
    settings.StartLifetime = {1.0f, 3.0f};
    settings.StartSpeed = {1.0f, 4.0f};
    settings.SizeOverLifetime = FloatCurve({{0.0f, 1.0f}, {1.0f, 0.0f}});
    settings.ColorOverLifetime = ColorGradient({{0.0f, {1, 1, 1, 1}}, {1.0f, {1, 0, 0, 0}}});
    ParticleSystemState a(settings), b(settings);
    a.Play();
    b.Play();
    // Both systems get generators with the same seed, so the random lifetimes and speeds must
    // agree in order as well as in value.
    a.Simulate(0.5f, SeededRandom(9));
    b.Simulate(0.5f, SeededRandom(9));
    ASSERT_EQ(a.Particles().size(), b.Particles().size());
    for (size_t i = 0; i < a.Particles().size(); ++i) {
        const Particle& p = a.Particles()[i];
        EXPECT_EQ(p.Position, b.Particles()[i].Position);
        EXPECT_EQ(p.Lifetime, b.Particles()[i].Lifetime);
        // Both curves fall in a straight line over the particle's own lifetime. With a lifetime of
        // 2 s and an age of 0.5 s, t is 0.25, so size is three quarters of its start and green is
        // 0.75.
        const float t = p.Age / p.Lifetime;
        EXPECT_NEAR(p.Size, p.StartSize * (1.0f - t), 1e-5f);
        EXPECT_NEAR(p.Color.g, 1.0f - t, 1e-5f);
    }
}

TEST(ParticleSystemStateTests, AliveIncludingChildren) {
    ParticleSystemState parent(BurstOf(1, 1.0f)), child(BurstOf(1, 3.0f));
    // The null entry checks that AnyAlive skips missing systems.
    const ParticleSystemState* systems[] = {&parent, nullptr, &child};
    EXPECT_FALSE(AnyAlive(systems));
    parent.Play();
    child.Play();
    parent.Simulate(0.1f, SeededRandom(6));
    child.Simulate(0.1f, SeededRandom(6));
    parent.Stop();
    child.Stop();
    // The parent reaches 1.6 s and its 1 s particle is gone; the child's lives for 3 s and expires
    // only after the last step, at 3.6 s.
    parent.Simulate(1.5f, SeededRandom(6));
    child.Simulate(1.5f, SeededRandom(6));
    EXPECT_FALSE(parent.IsAlive());
    EXPECT_TRUE(AnyAlive(systems)) << "the child still has a particle";
    child.Simulate(2.0f, SeededRandom(6));
    EXPECT_FALSE(AnyAlive(systems));
}

} // namespace
} // namespace engine
