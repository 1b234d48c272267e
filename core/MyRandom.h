#pragma once

#include "engine/random/Random.h"
#include "engine/scene/Component.h"

#include <map>

// Reproducible random streams by integer key beside one ordinary stream, all over the process
// generator. Keys in use: 1 room choice, 2 room-object variation, 3 power-ups and big coins,
// 4 street monsters, 5 letters (seeded per run by the street generator), 10 daily tasks.
//
// Every call leaves the process generator holding the ordinary stream's saved state, so code that
// draws from the generator directly continues the ordinary stream, but those draws are not saved:
// the next call here starts again from the saved state. A key without a seed draws from the
// ordinary stream. The state is class-wide; the component only binds the running engine's
// generator and captures the ordinary stream when it starts.
class MyRandom : public engine::Component {
public:
    static constexpr int kLevelRandomizerKey = 2;

    // Replaces any stream under the key; the ordinary stream is untouched.
    static void SetSeed(int key, int seed);
    static void RemoveSeed(int key);
    [[nodiscard]] static bool HasSeed(int key);

    // Integers in [a, b) (a when b <= a), floats in [a, b].
    [[nodiscard]] static int Range(int a, int b);
    [[nodiscard]] static float Range(float a, float b);
    [[nodiscard]] static int Range(int a, int b, int key);
    [[nodiscard]] static float Range(float a, float b, int key);
    // The room-object randomizers' draws: key 2 when asked to, else the ordinary stream.
    [[nodiscard]] static int RangeLevelRandomizer(int a, int b, bool useSeedLevelGenerator);
    [[nodiscard]] static float RangeLevelRandomizer(float a, float b, bool useSeedLevelGenerator);

    // The process generator the streams run on. Until an engine's generator is bound (by the
    // component's awake, or by start-up code) a generator owned by this class stands in, so early
    // draws never crash; binding nullptr goes back to it.
    static void BindGenerator(engine::Random* generator);
    [[nodiscard]] static engine::Random& Generator();
    [[nodiscard]] static bool IsInitialized() { return initialized; }
    // Forgets every stream, the capture and the binding; for tests that start a fresh process.
    static void ResetAll();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // A world tears down without destroy calls, so the destructor lets go of the binding too.
    ~MyRandom() override;

private:
    void Unbind();

    // A draw made before the component started must not run on an uncaptured (all-zero) state, so
    // the first use captures the ordinary stream; the component's start captures it again.
    static void EnsureCaptured();
    template <class Draw>
    static auto DrawOrdinary(Draw&& draw);
    template <class Draw>
    static auto DrawKeyed(int key, Draw&& draw);

    // An ordered map keeps no per-draw allocation and only a handful of keys ever exist.
    static inline std::map<int, engine::Random::State> customSeeds;
    static inline engine::Random::State normalState{};
    static inline bool initialized = false;
    static inline engine::Random* sBound = nullptr;

    engine::Random* mBound = nullptr;
};
