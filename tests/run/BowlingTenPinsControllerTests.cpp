// Bowling: a pin counts as down by its pose (its own up axis lies flat while it stands), and a set
// whose pins are all down pays its strike once, one multiplied coin at a time; a late strike or a
// standing set pays nothing, and coins still due when the set goes are added at once.
#include "run/BowlingPinController.h"
#include "run/BowlingTenPinsController.h"

#include "RoomObjectFixture.h"

#include "run/IBowlingReward.h"

namespace roomtest {
namespace {

// Standing: the pin's length along world up, its own up axis flat.
const glm::vec3 kStanding{-90.0f, 0.0f, 0.0f};

// Keeps the number of calls and the coin count of the latest one, so a second payout would show in
// shows even if its amount were the same.
class RecordingReward : public IBowlingReward {
public:
    int shows = 0;
    int coins = 0;
    void CollectCoinBowling(const glm::vec3&, int count) override {
        ++shows;
        coins = count;
    }
};

class BowlingTests : public RoomObjectFixture {
protected:
    RecordingReward mReward;

    // The static pointer may refer to mReward, a member of this test object. Cleared here, it
    // cannot dangle into the next test.
    void TearDown() override {
        IBowlingReward::current = nullptr;
        RoomObjectFixture::TearDown();
    }
    // Builds a set at the given z with its pins 0.6 apart, all standing. With zero pins the list
    // stays empty, which is a case of its own below.
    BowlingTenPinsController& Set(float z, int pins) {
        engine::GameObject& root = World().CreateObject("Bowling");
        root.GetTransform().SetPosition({0.0f, 0.0f, z});
        auto* set = root.AddComponent<BowlingTenPinsController>();
        set->strikeCoins = 10;
        set->strikeSfx.Reset(&Source(root, "Sounds/UISuccess"));
        set->hitSfx.Reset(&Source(root, "Sounds/Hit"));
        for (int i = 0; i < pins; ++i) {
            engine::GameObject& pin = World().CreateObject("Pin", &root.GetTransform());
            pin.GetTransform().SetLocalPosition({static_cast<float>(i) * 0.6f, 0.5f, 0.0f});
            pin.GetTransform().SetLocalEulerAngles(kStanding);
            set->bowlingPins.emplace_back(pin.AddComponent<BowlingPinController>());
        }
        return *set;
    }
    void KnockDown(BowlingTenPinsController& set) {
        for (auto& pin : set.bowlingPins) {
            pin->pinHit = true;
            // A turn about the vertical alone leaves the pin's own up axis pointing straight up,
            // which is the lying pose. pinHit is set as well, as for a pin that was struck.
            pin->GetTransform().SetLocalEulerAngles({0.0f, 30.0f, 0.0f});
        }
    }
};

// What matters is how far the pin's own up axis rises or drops from flat. It rises 0 when standing
// and sin 10 = 0.17 when wobbling, both still up. At 72 degrees round it is cos 72 = 0.31 and at
// 144 degrees -0.81, both down, so the sign must not matter. pinHit is not touched here.
TEST_F(BowlingTests, APinIsDownByItsPoseOnly) {
    struct Case {
        const char* name;
        glm::vec3 euler;
        bool down;
    };
    const Case cases[] = {
        {"standing", kStanding, false},
        {"standing, turned about its length", {-90.0f, 0.0f, 70.0f}, false},
        {"wobbling 10 degrees", {-80.0f, 0.0f, 0.0f}, false},
        {"lying on its side", {0.0f, 0.0f, 0.0f}, true},
        {"lying on another face (72 degrees round)", {0.0f, 0.0f, 72.0f}, true},
        {"lying on the far face", {0.0f, 0.0f, 144.0f}, true},
        {"well tipped", {-30.0f, 0.0f, 0.0f}, true},
    };
    engine::GameObject& object = World().CreateObject("Pin");
    auto* pin = object.AddComponent<BowlingPinController>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        object.GetTransform().SetEulerAngles(c.euler);
        EXPECT_EQ(pin->IsDown(), c.down);
    }
}

TEST_F(BowlingTests, AStrikePaysItsTotalOnceOneMultipliedCoinAtATime) {
    GameEngine& game = RunningGame();
    IBowlingReward::current = &mReward;
    int strikes = 0;
    // The event is static and the lambda refers to a local counter, so the handler has to be
    // removed before the test returns.
    const engine::EventToken token = BowlingTenPinsController::OnStrike.Add([&strikes](BowlingTenPinsController&) { ++strikes; });
    BowlingTenPinsController& set = Set(0.0f, 3);
    Frames(2);
    const int before = game.runCoins();
    // Drops earlier sounds, so the play counts below belong to the strike.
    Audio().ClearHistory();
    KnockDown(set);
    Frames(1);
    EXPECT_TRUE(set.scored);
    EXPECT_EQ(mReward.shows, 1);
    EXPECT_EQ(mReward.coins, set.rewardCoins());
    EXPECT_EQ(Plays(*set.strikeSfx).size(), 1u);
    EXPECT_EQ(Plays(*set.hitSfx).size(), 1u);
    // One frame after the strike the total is not yet paid, which shows that the coins arrive over
    // time.
    EXPECT_LT(game.runCoins() - before, set.rewardCoins());
    Frames(60); // the coins come over half a second
    EXPECT_EQ(game.runCoins() - before, set.rewardCoins());
    // A second wait with the pins still down: the set is already scored, so neither coins nor the
    // strike event may repeat.
    Frames(60);
    EXPECT_EQ(game.runCoins() - before, set.rewardCoins());
    EXPECT_EQ(strikes, 1);
    EXPECT_EQ(Plays(*set.strikeSfx).size(), 1u);
    BowlingTenPinsController::OnStrike.Remove(token);
}

TEST_F(BowlingTests, ALateStrikeAStandingSetOrAnEmptySetPaysNothing) {
    GameEngine& game = RunningGame();
    IBowlingReward::current = &mReward;
    // The late set at z 10 is 10.5 behind the rig, while the standing and empty sets at 30 and 40
    // are still ahead of it.
    mStreet.rigZ = 20.5f;
    IRoomCulling::current = &mStreet;
    BowlingTenPinsController& late = Set(10.0f, 3);
    BowlingTenPinsController& standing = Set(30.0f, 3);
    BowlingTenPinsController& empty = Set(40.0f, 0);
    Frames(2);
    const int before = game.runCoins();
    KnockDown(late);
    Frames(60);
    // The late set is still marked as scored, but shows no reward and pays no coins.
    EXPECT_TRUE(late.scored);
    EXPECT_FALSE(standing.scored);
    // Having no pins must not pass for having all pins down.
    EXPECT_FALSE(empty.scored);
    EXPECT_EQ(mReward.shows, 0);
    EXPECT_EQ(game.runCoins(), before);
}

TEST_F(BowlingTests, CoinsStillDueWhenTheSetGoesAreAddedAtOnce) {
    GameEngine& game = RunningGame();
    BowlingTenPinsController& set = Set(0.0f, 2);
    Frames(2);
    const int before = game.runCoins();
    KnockDown(set);
    Frames(3);
    // If every coin had been paid by now, destroying the set would prove nothing.
    ASSERT_GT(set.CoinsLeft(), 0);
    // Read before the set is destroyed, because it cannot be asked afterwards.
    const int total = set.rewardCoins();
    World().Destroy(set.GetGameObject());
    Frames(1);
    // Exact equality catches both coins lost with the set and coins paid twice.
    EXPECT_EQ(game.runCoins() - before, total);
}

} // namespace
} // namespace roomtest
