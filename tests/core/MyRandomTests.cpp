#include "core/MyRandom.h"

#include "engine/random/Random.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int kRoomKey = 1;
constexpr int kObjectKey = 2;
constexpr int kPowerupKey = 3;
constexpr int kMonsterKey = 4;
constexpr int kLetterKey = 5;
constexpr int kTaskKey = 10;

class MyRandomTests : public ::testing::Test {
protected:
    void SetUp() override {
        MyRandom::ResetAll();
        MyRandom::BindGenerator(&mGenerator);
    }
    void TearDown() override { MyRandom::ResetAll(); }

    // A copy of the process generator as it stands, to predict ordinary draws.
    engine::Random Snapshot() const {
        engine::Random copy;
        copy.SetState(mGenerator.GetState());
        return copy;
    }

    engine::Random mGenerator{20261226};
};

// What a run's street draws from its five streams, interleaved the way spawners interleave them.
std::vector<int> DrawRunStreams() {
    std::vector<int> draws;
    for (int i = 0; i < 8; ++i) {
        for (int key : {kRoomKey, kObjectKey, kPowerupKey, kMonsterKey, kLetterKey}) {
            draws.push_back(MyRandom::Range(0, 1'000'000, key));
        }
        draws.push_back(static_cast<int>(MyRandom::Range(0.0f, 1000.0f, kObjectKey) * 1000.0f));
    }
    return draws;
}

void SeedRunStreams(int seed) {
    for (int key : {kRoomKey, kObjectKey, kPowerupKey, kMonsterKey, kLetterKey}) {
        MyRandom::RemoveSeed(key);
        MyRandom::SetSeed(key, seed);
    }
}

TEST_F(MyRandomTests, SameSeedGivesSameDrawsWhateverTheOrdinaryStreamDrewInBetween) {
    SeedRunStreams(-340447639);
    const std::vector<int> first = DrawRunStreams();

    // The rest of the game draws freely in between: ordinary draws, direct draws, other keys.
    for (int i = 0; i < 37; ++i) {
        (void)MyRandom::Range(0, 100);
        (void)MyRandom::Range(0.0f, 1.0f);
        (void)mGenerator.NextU32();
    }
    MyRandom::SetSeed(kTaskKey, 99);
    (void)MyRandom::Range(0, 10, kTaskKey);

    SeedRunStreams(-340447639);
    EXPECT_EQ(DrawRunStreams(), first);

    SeedRunStreams(12345);
    EXPECT_NE(DrawRunStreams(), first);
}

TEST_F(MyRandomTests, KeyWithoutSeedDrawsFromTheOrdinaryStream) {
    for (int key : {kRoomKey, kObjectKey, kMonsterKey, kLetterKey}) MyRandom::SetSeed(key, 7);
    (void)MyRandom::Range(0, 10); // captures the ordinary stream

    engine::Random expected = Snapshot();
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(MyRandom::Range(0, 1'000'000, kPowerupKey), expected.Range(0, 1'000'000)) << i;
        EXPECT_EQ(MyRandom::Range(-5.0f, 5.0f, kPowerupKey), expected.Range(-5.0f, 5.0f)) << i;
    }
    // It really was the ordinary stream: plain draws carry on where it left off.
    EXPECT_EQ(MyRandom::Range(0, 1'000'000), expected.Range(0, 1'000'000));
    // A removed key falls back the same way.
    MyRandom::RemoveSeed(kRoomKey);
    EXPECT_FALSE(MyRandom::HasSeed(kRoomKey));
    EXPECT_EQ(MyRandom::Range(0, 1'000'000, kRoomKey), expected.Range(0, 1'000'000));
}

TEST_F(MyRandomTests, EveryCallRestoresTheOrdinaryStreamSoDirectDrawsAreRepeated) {
    (void)MyRandom::Range(0, 10);
    const engine::Random::State ordinary = mGenerator.GetState();

    MyRandom::SetSeed(kRoomKey, 42);
    EXPECT_EQ(mGenerator.GetState(), ordinary) << "seeding leaves the ordinary stream loaded";
    (void)MyRandom::Range(0, 100, kRoomKey);
    EXPECT_EQ(mGenerator.GetState(), ordinary) << "a keyed draw loads the ordinary stream back";

    // A direct draw continues the ordinary stream but is not saved into it.
    const int direct = mGenerator.Range(0, 1'000'000);
    EXPECT_EQ(MyRandom::Range(0, 1'000'000), direct);
}

TEST_F(MyRandomTests, SetSeedReplacesTheStreamUnderAKey) {
    MyRandom::SetSeed(kTaskKey, 5);
    const int a = MyRandom::Range(0, 1'000'000, kTaskKey);
    const int b = MyRandom::Range(0, 1'000'000, kTaskKey);
    MyRandom::SetSeed(kTaskKey, 5);
    EXPECT_EQ(MyRandom::Range(0, 1'000'000, kTaskKey), a);
    EXPECT_EQ(MyRandom::Range(0, 1'000'000, kTaskKey), b);
}

TEST_F(MyRandomTests, RangesAndTheLevelRandomizer) {
    EXPECT_EQ(MyRandom::Range(4, 4), 4);
    EXPECT_EQ(MyRandom::Range(4, 4, kRoomKey), 4);
    for (int i = 0; i < 200; ++i) {
        const int n = MyRandom::Range(-3, 3);
        EXPECT_GE(n, -3);
        EXPECT_LT(n, 3);
        const float f = MyRandom::Range(1.5f, 2.5f);
        EXPECT_GE(f, 1.5f);
        EXPECT_LE(f, 2.5f);
    }

    MyRandom::SetSeed(kObjectKey, 77);
    const int seeded = MyRandom::Range(0, 1'000'000, kObjectKey);
    MyRandom::SetSeed(kObjectKey, 77);
    EXPECT_EQ(MyRandom::RangeLevelRandomizer(0, 1'000'000, true), seeded);

    engine::Random expected = Snapshot();
    EXPECT_EQ(MyRandom::RangeLevelRandomizer(0, 1'000'000, false), expected.Range(0, 1'000'000));
    EXPECT_EQ(MyRandom::RangeLevelRandomizer(0.0f, 1.0f, false), expected.Range(0.0f, 1.0f));
}

TEST_F(MyRandomTests, DrawBeforeTheComponentStartsCapturesTheOrdinaryStream) {
    (void)mGenerator.NextU32(); // the engine's generator is somewhere in its sequence
    ASSERT_FALSE(MyRandom::IsInitialized());
    engine::Random expected = Snapshot();

    EXPECT_EQ(MyRandom::Range(0, 1'000'000), expected.Range(0, 1'000'000));
    EXPECT_TRUE(MyRandom::IsInitialized());

    // Seeding first is a use too: the ordinary stream it loads back is the captured one.
    MyRandom::ResetAll();
    MyRandom::BindGenerator(&mGenerator);
    engine::Random before = Snapshot();
    MyRandom::SetSeed(kRoomKey, 3);
    EXPECT_EQ(mGenerator.GetState(), before.GetState());
}

TEST_F(MyRandomTests, ComponentBindsTheWorldGeneratorAndRecapturesOnStart) {
    MyRandom::ResetAll(); // unbound: early draws use the class's own stand-in
    (void)MyRandom::Range(0, 10);

    engine::TypeRegistry types;
    engine::Time time;
    engine::Random worldGenerator(555);
    {
        engine::World world(types, time);
        world.SetService<engine::Random>(&worldGenerator);
        world.CreateObject("MyRandom").AddComponent<MyRandom>();
        EXPECT_EQ(&MyRandom::Generator(), &worldGenerator);

        (void)worldGenerator.NextU32();
        engine::Random expected;
        expected.SetState(worldGenerator.GetState());
        world.Frame(0.0166667); // Start: the ordinary stream is the world generator's state now
        EXPECT_EQ(MyRandom::Range(0, 1'000'000), expected.Range(0, 1'000'000));
    }
    // The world and its generator are gone; the streams carry on without touching them.
    engine::Random expected;
    expected.SetState(worldGenerator.GetState());
    EXPECT_NE(&MyRandom::Generator(), &worldGenerator);
    EXPECT_EQ(MyRandom::Range(0, 1'000'000), expected.Range(0, 1'000'000));
}

} // namespace
