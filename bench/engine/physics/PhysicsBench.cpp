// One fixed step of a street-sized scene: ~200 moving bodies over ~2000 static colliders (road
// tiles, props, triggers), in the physics world alone and through the scene's components.

#include "engine/components/BoxCollider.h"
#include "engine/components/Physics.h"
#include "engine/components/PhysicsComponents.h"
#include "engine/components/Rigidbody.h"
#include "engine/components/SphereCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>

// Every heap allocation of the process, so the benchmarks can report allocations per step.
namespace {
size_t gAllocations = 0;
}

// Replaces the global operator for the whole program. A zero size asks malloc for one byte,
// because malloc(0) may return null while operator new must not. The default array form calls this
// one, so arrays are counted too.
void* operator new(std::size_t size) {
    ++gAllocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
// Memory here comes from malloc, so both the plain and the sized delete have to hand it to free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr int kBodies = 200;
constexpr int kStatics = 2000;
constexpr float kStep = 0.0166667f;

// Statics laid along a street 20 wide: a tile, a prop or a sensor every few metres.
glm::vec3 StaticPlace(int i) { return {static_cast<float>(i % 5) * 4.0f - 8.0f, 0.0f, static_cast<float>(i / 5) * 2.0f}; }
// Rows of ten across the street, 40 apart along it, at heights 1 to 3. Body 199 starts at x 9, y
// 2, z 760, still over the statics, which reach z 798.
glm::vec3 BodyPlace(int i) { return {static_cast<float>(i % 10) * 2.0f - 9.0f, 1.0f + static_cast<float>(i % 3), static_cast<float>(i / 10) * 40.0f}; }

void BM_PhysicsWorldStep(benchmark::State& state) {
    engine::PhysicsWorld world;
    for (int i = 0; i < kStatics; ++i) {
        engine::ColliderDesc d;
        d.Shape.Type = engine::ShapeType::Box;
        // Every third static is a 4 by 1 by 2 tile and the others are 0.8 cubes; these are half
        // sizes.
        d.Shape.HalfExtents = i % 3 == 0 ? glm::vec3(2.0f, 0.5f, 1.0f) : glm::vec3(0.4f);
        // Tiles are lowered by their half height so their tops lie at y 0, and cubes are raised by
        // theirs so they stand on that level.
        d.Position = StaticPlace(i) + (i % 3 == 0 ? glm::vec3(0, -0.5f, 0) : glm::vec3(0, 0.4f, 0.5f));
        d.IsTrigger = i % 7 == 0;
        d.Layer = i % 3 == 0 ? 23 : 8;
        (void)world.CreateCollider(d);
    }
    for (int i = 0; i < kBodies; ++i) {
        engine::BodyDesc b;
        b.Position = BodyPlace(i);
        const engine::BodyId body = world.CreateBody(b);
        engine::ColliderDesc c;
        // Odd bodies are spheres and even ones boxes. Both the radius and the half extents are
        // filled in, whichever shape is chosen.
        c.Shape.Type = i % 2 ? engine::ShapeType::Sphere : engine::ShapeType::Box;
        c.Shape.Radius = 0.4f;
        c.Shape.HalfExtents = glm::vec3(0.4f);
        c.Body = body;
        c.Layer = 10;
        (void)world.CreateCollider(c);
        // A starting speed along the street gives the bodies motion beyond the fall.
        world.SetVelocity(body, {0.0f, 0.0f, 5.0f});
    }
    // Let the bodies land first: the steady state is what a frame costs.
    for (int i = 0; i < 60; ++i) world.Step(kStep);
    // Taken after the landing steps, so setup and settling do not count towards allocations per
    // step.
    const size_t before = gAllocations;
    for (auto _ : state) {
        world.Step(kStep);
        benchmark::ClobberMemory();
    }
    // The lower bound of 1 avoids dividing by zero if no iteration ran.
    state.counters["allocs/step"] =
        static_cast<double>(gAllocations - before) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    state.counters["bodies"] = world.BodyCount();
    state.counters["colliders"] = world.ColliderCount();
}
BENCHMARK(BM_PhysicsWorldStep)->Unit(benchmark::kMicrosecond);

void BM_PhysicsSceneStep(benchmark::State& state) {
    engine::TypeRegistry types;
    engine::RegisterPhysicsComponents(types);
    engine::Time time;
    engine::World world(types, time);
    engine::Physics physics(world);
    engine::GameObject& street = world.CreateObject("Street");
    for (int i = 0; i < kStatics; ++i) {
        engine::GameObject& o = world.CreateObject("Static", &street.GetTransform());
        o.GetTransform().SetPosition(StaticPlace(i));
        auto* box = o.AddComponent<engine::BoxCollider>();
        // The component takes full sizes, twice the half extents used in the world-only benchmark,
        // so the boxes have the same dimensions.
        box->SetSize(i % 3 == 0 ? glm::vec3(4.0f, 1.0f, 2.0f) : glm::vec3(0.8f));
        // The offset goes into the collider's centre, leaving the object itself at its street
        // position.
        box->SetCenter(i % 3 == 0 ? glm::vec3(0, -0.5f, 0) : glm::vec3(0, 0.4f, 0.5f));
        box->SetIsTrigger(i % 7 == 0);
    }
    for (int i = 0; i < kBodies; ++i) {
        engine::GameObject& o = world.CreateObject("Body");
        o.GetTransform().SetPosition(BodyPlace(i));
        o.AddComponent<engine::Rigidbody>();
        // Every body here is a sphere and none gets a starting velocity, unlike the world-only
        // benchmark, so the two times are not a pure measure of component overhead.
        o.AddComponent<engine::SphereCollider>()->SetRadius(0.4f);
    }
    // Warm-up runs whole frames of the world, while the timed loop calls the physics step directly
    // and leaves the rest of the frame out.
    for (int i = 0; i < 60; ++i) world.Frame(kStep);
    const size_t before = gAllocations;
    for (auto _ : state) {
        physics.Step(kStep);
        benchmark::ClobberMemory();
    }
    state.counters["allocs/step"] =
        static_cast<double>(gAllocations - before) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
}
BENCHMARK(BM_PhysicsSceneStep)->Unit(benchmark::kMicrosecond);

} // namespace
