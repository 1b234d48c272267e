/*
 * Runs several random streams over one generator by swapping saved states in and out: a draw loads
 * its stream's state, draws, and saves the advanced state. The Range overloads end in DrawOrdinary
 * or DrawKeyed. The component binds the world's generator in Awake, captures its state in Start
 * and lets go of it in Unbind.
 */
#include "core/MyRandom.h"

#include "engine/scene/World.h"

namespace {

// A function-local static is built on first use, so a draw made during static initialisation
// already finds it.
engine::Random& StandInGenerator() {
    static engine::Random generator;
    return generator;
}

} // namespace

void MyRandom::BindGenerator(engine::Random* generator) { sBound = generator; }

engine::Random& MyRandom::Generator() { return sBound != nullptr ? *sBound : StandInGenerator(); }

void MyRandom::ResetAll() {
    customSeeds.clear();
    normalState = {};
    initialized = false;
    sBound = nullptr;
    StandInGenerator().InitState(0);
}

void MyRandom::EnsureCaptured() {
    if (!initialized) {
        normalState = Generator().GetState();
        initialized = true;
    }
}

template <class Draw>
auto MyRandom::DrawOrdinary(Draw&& draw) {
    EnsureCaptured();
    engine::Random& generator = Generator();
    generator.SetState(normalState);
    const auto value = draw(generator);
    normalState = generator.GetState();
    return value;
}

template <class Draw>
auto MyRandom::DrawKeyed(int key, Draw&& draw) {
    // The iterator stays valid across the draw, since nothing in between inserts into or erases
    // from the map.
    const auto it = customSeeds.find(key);
    if (it == customSeeds.end()) {
        return DrawOrdinary(draw);
    }
    EnsureCaptured();
    engine::Random& generator = Generator();
    generator.SetState(it->second);
    const auto value = draw(generator);
    it->second = generator.GetState();
    // Without this, code that draws from the generator directly would continue the keyed stream.
    generator.SetState(normalState);
    return value;
}

// InitState overwrites the generator, so the ordinary state must be captured first and put back
// last. SetSeed(2, 7) stores the state made from seed 7, and the next draw with key 2 starts
// there.
void MyRandom::SetSeed(int key, int seed) {
    EnsureCaptured();
    engine::Random& generator = Generator();
    generator.InitState(seed);
    customSeeds[key] = generator.GetState();
    generator.SetState(normalState);
}

void MyRandom::RemoveSeed(int key) { customSeeds.erase(key); }

bool MyRandom::HasSeed(int key) { return customSeeds.contains(key); }

int MyRandom::Range(int a, int b) {
    return DrawOrdinary([&](engine::Random& generator) { return generator.Range(a, b); });
}

float MyRandom::Range(float a, float b) {
    return DrawOrdinary([&](engine::Random& generator) { return generator.Range(a, b); });
}

int MyRandom::Range(int a, int b, int key) {
    return DrawKeyed(key, [&](engine::Random& generator) { return generator.Range(a, b); });
}

float MyRandom::Range(float a, float b, int key) {
    return DrawKeyed(key, [&](engine::Random& generator) { return generator.Range(a, b); });
}

int MyRandom::RangeLevelRandomizer(int a, int b, bool useSeedLevelGenerator) {
    return useSeedLevelGenerator ? Range(a, b, kLevelRandomizerKey) : Range(a, b);
}

float MyRandom::RangeLevelRandomizer(float a, float b, bool useSeedLevelGenerator) {
    return useSeedLevelGenerator ? Range(a, b, kLevelRandomizerKey) : Range(a, b);
}

void MyRandom::Awake() {
    if (auto* generator = GetWorld().Service<engine::Random>()) {
        mBound = generator;
        BindGenerator(generator);
    }
}

// Captures even if an early draw already did, so the ordinary stream goes on from the bound
// generator's present state. Seeded streams are left alone.
void MyRandom::Start() {
    normalState = Generator().GetState();
    initialized = true;
}

void MyRandom::OnDestroy() { Unbind(); }

MyRandom::~MyRandom() { Unbind(); }

// Runs from both OnDestroy and the destructor; the second call finds mBound null and does nothing.
// Comparing with sBound leaves a binding made later by someone else in place.
void MyRandom::Unbind() {
    // The engine's generator goes away with its world; the streams carry on over the stand-in
    // instead of a dangling pointer.
    if (mBound != nullptr && sBound == mBound) {
        StandInGenerator().SetState(normalState);
        sBound = nullptr;
    }
    mBound = nullptr;
}
