#include "core/GameEngine.h"

#include "core/CoinMultiplierEngine.h"
#include "core/CurrencyEngine.h"
#include "core/ICollectible.h"
#include "core/ICurrentCollectible.h"
#include "core/ICurrentRoom.h"
#include "core/IRunAnalytics.h"
#include "core/IRunPowerup.h"
#include "core/IRunnerPaint.h"
#include "core/PaintEngine.h"
#include "core/PlayerData.h"
#include "core/RemoteConfig.h"
#include "core/TextHash.h"
#include "engine/assets/Resources.h"
#include "engine/log/LogCapture.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/time/VirtualClock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using State = GameEngine::GameState;
using ::testing::ElementsAre;

constexpr double kFrameSeconds = 0.0166667;
// Paint amounts are keyed by the hash of the colour name. The names match the two paint assets
// that the fixture writes.
const int kBlue = TextHash::Of("Blue");
const int kRed = TextHash::Of("Red");

std::string Name(State state) {
    switch (state) {
    case State::Start: return "Start";
    case State::Running: return "Running";
    case State::Bonus: return "Bonus";
    case State::GameOver: return "GameOver";
    }
    // Reached only by a value that is none of the enumerators.
    return "?";
}

// A rival with fixed yields. Kick is the paint of a bump and Kill that of a knock-out or of one
// puddle unit, each times the multiplier passed along. With Kill 10, a puddle of 2 at multiplier 3
// gives 2 x 10 x 3 = 60.
struct Rival final : IRunnerPaint {
    Rival(int paint, int kick, int kill) : Paint(paint), Kick(kick), Kill(kill) {}
    int GetPaint() const override { return Paint; }
    int GetPaintCountKick() const override { return Kick; }
    int GetPaintCountKill() const override { return Kill; }
    int Paint, Kick, Kill;
};

// Every stand-in writes into one journal, so the tests can check the order across subsystems.
struct Journal {
    std::vector<std::string> Lines;
    void Add(std::string line) { Lines.push_back(std::move(line)); }
    // Hands the lines over and leaves the journal empty, so each check sees only what happened
    // since the last one.
    std::vector<std::string> Take() { return std::exchange(Lines, {}); }
};

struct RecordingAnalytics final : IRunAnalytics {
    explicit RecordingAnalytics(Journal& journal) : mJournal(journal) {}
    void LogCurrentScreen(std::string_view name, std::string_view) override { mJournal.Add("screen " + std::string(name)); }
    void LogTutorialBegin() override { mJournal.Add("tutorial begin"); }
    void LogLevelStart(int w, int l, int p, int retry) override {
        mJournal.Add("level start " + Level(w, l, p) + " retry " + std::to_string(retry));
    }
    void LogLevelBonusModeComplete(int w, int l, int p) override { mJournal.Add("bonus complete " + Level(w, l, p)); }
    // The room is put in quotes so that an empty name still shows in the expected line, as it does
    // for a won run.
    void LogPostScore(int w, int l, int p, int score, bool completed, std::string_view room) override {
        mJournal.Add("post score " + Level(w, l, p) + " score " + std::to_string(score) + (completed ? " won" : " lost") +
                     " room '" + std::string(room) + "'");
    }
    void LogLevelProgress(int w, int l, int p) override { mJournal.Add("level progress " + Level(w, l, p)); }
    void LogChallengeRunComplete(int level, int distance, int count, std::string_view room) override {
        mJournal.Add("challenge run level " + std::to_string(level) + " score " + std::to_string(distance) + " count " +
                     std::to_string(count) + " room '" + std::string(room) + "'");
    }
    static std::string Level(int w, int l, int p) {
        return std::to_string(w) + "-" + std::to_string(l) + "-" + std::to_string(p);
    }
    Journal& mJournal;
};

struct RecordingPowerup final : IRunPowerup {
    explicit RecordingPowerup(Journal& journal) : mJournal(journal) {}
    // Whole seconds keep the line free of float digits; a fraction would be cut off.
    void ExtendTimeLeft(float seconds) override { mJournal.Add("powerup extend " + std::to_string(static_cast<int>(seconds))); }
    void StopPowerup() override { mJournal.Add("powerup stop"); }
    Journal& mJournal;
};

struct FixedRoom final : ICurrentRoom {
    std::string GetCurrentRoomName() const override { return "Room_Alley"; }
};

// One object is both the collectible and the provider that returns it. Only paint of the colour in
// Paint counts towards Target, so a test raises Target when a run must not be completed by its
// paint.
struct FixedCollectible final : ICollectible, ICurrentCollectible {
    int GetPaint() const override { return Paint; }
    int GetPaintTarget() const override { return Target; }
    ICollectible* currentCollectible() override { return this; }
    int Paint = kBlue;
    int Target = 30;
};

// A bare world holding what a run reaches: the player data, the wallet and the paint store of
// "Master", and the run state of "GameplayMaster", with two paint colours, a fixed paint target
// and recording stand-ins for the power-up, the current room and telemetry.
class GameEngineTests : public ::testing::Test {
protected:
    // The paint assets are written first, so that they are on disk when the paint store looks for
    // them. The multiplier, the remote values and the current pointers are process-wide and are
    // set anew for each test.
    GameEngineTests() {
        WriteAsset("Paints/Blue", R"({"$type": "DataPaint"})");
        WriteAsset("Paints/Red", R"({"$type": "DataPaint"})");
        mWorld.SetService<engine::Resources>(&mResources);
        mWorld.SetService<engine::PrefsStore>(&mPrefs);
        mWorld.SetService<engine::Clock>(&mClock);
        RegisterSingleton<PlayerData>(mTypes, "PlayerData");
        RegisterSingleton<CurrencyEngine>(mTypes, "CurrencyEngine");
        RegisterSingleton<PaintEngine>(mTypes, "PaintEngine");
        RegisterSingleton<GameEngine>(mTypes, "GameEngine");

        RemoteConfig::Reset();
        RemoteConfig::InitRemoteDefaultValues();
        // Set after the defaults are filled in, which could otherwise replace it. The 2 differs
        // from the 1 a run state holds before its first frame, so a test can tell whether the
        // remote count was read.
        RemoteConfig::remoteDefaults[RemoteConfig::kSavemeCount] = std::int64_t{2};
        CoinMultiplierEngine::instance.multiplier = 1;
        IRunAnalytics::current = &mAnalytics;
        IRunPowerup::current = &mPowerup;
        ICurrentRoom::current = &mRoom;
        ICurrentCollectible::current = &mCollectible;
    }
    ~GameEngineTests() override {
        // These pointers refer to members of this fixture and must not outlive it.
        IRunAnalytics::current = nullptr;
        IRunPowerup::current = nullptr;
        ICurrentRoom::current = nullptr;
        ICurrentCollectible::current = nullptr;
        CoinMultiplierEngine::instance.multiplier = 1;
        RemoteConfig::Reset();
        std::filesystem::remove_all(mRoot);
    }

    // The scenes load and start; then the journal watches the run state and the wallet.
    void StartScenes() {
        engine::GameObject& master = mWorld.CreateObject("Master");
        master.AddComponent<PlayerData>();
        mWallet = master.AddComponent<CurrencyEngine>();
        mPaintStore = master.AddComponent<PaintEngine>();
        mGame = mWorld.CreateObject("GameplayMaster").AddComponent<GameEngine>();
        // This frame starts the components, and the run state already reports its opening screen
        // during it. Those lines are in the journal before the handlers below attach, so tests
        // that compare the full list call Take first.
        mWorld.Frame(kFrameSeconds);
        ASSERT_EQ(GameEngine::instance, mGame);
        ASSERT_EQ(mPaintStore->paints.size(), 2u);

        (void)mGame->OnGameStateUpdated.Add(this, [this](State s) { mJournal.Add("state " + Name(s)); });
        (void)GameEngine::OnGameStateUpdatedStatic.Add(this, [this](State s) { mJournal.Add("static state " + Name(s)); });
        (void)mGame->OnCoinsUpdated.Add(this, [this](int n) { mJournal.Add("coins " + std::to_string(n)); });
        (void)mGame->OnMultiplierUpdated.Add(this, [this](int n) { mJournal.Add("multiplier " + std::to_string(n)); });
        (void)GameEngine::OnMultiplierUpdatedStatic.Add(this, [this](int n) { mJournal.Add("static multiplier " + std::to_string(n)); });
        (void)mGame->OnPaintTargetCompleted.Add(this, [this] { mJournal.Add("paint target completed"); });
        (void)mGame->OnLetterCollected.Add(this, [this](char c) { mJournal.Add(std::string("letter ") + c); });
        (void)mWallet->OnCoinsUpdated.Add(this, [this] { mJournal.Add("wallet +" + std::to_string(mWallet->transaction)); });
    }
    void TearDown() override {
        // The static events outlive the fixture, and their handlers capture it. The handlers on
        // mGame and mWallet belong to objects of this test's own world.
        GameEngine::OnGameStateUpdatedStatic.RemoveAll(this);
        GameEngine::OnMultiplierUpdatedStatic.RemoveAll(this);
    }

    void WriteAsset(const std::string& path, const std::string& json) {
        const auto file = mRoot / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << json;
    }
    static std::filesystem::path MakeRoot() {
        // Process id and test name make the folder unique. It is cleared first, so files of an
        // interrupted run cannot add a third paint.
        auto root = std::filesystem::temp_directory_path() /
                    ("splotchly_game_" + std::to_string(::getpid()) + "_" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        return root;
    }

    // The order of these members matters, because they are built from top to bottom: the world
    // takes the registry and the time, the resources take the root, and both recorders keep a
    // reference to the journal.
    std::filesystem::path mRoot = MakeRoot();
    engine::TypeRegistry mTypes;
    engine::Time mTime;
    engine::World mWorld{mTypes, mTime};
    engine::Resources mResources{mRoot};
    engine::PrefsStore mPrefs;
    engine::VirtualClock mClock;
    Journal mJournal;
    RecordingAnalytics mAnalytics{mJournal};
    RecordingPowerup mPowerup{mJournal};
    FixedRoom mRoom;
    FixedCollectible mCollectible;
    CurrencyEngine* mWallet = nullptr;
    PaintEngine* mPaintStore = nullptr;
    GameEngine* mGame = nullptr;
};

TEST_F(GameEngineTests, StartReadsTheContinuesEmptiesHeldPaintAndTakesTheLevel) {
    // Built by hand instead of through StartScenes, because paint has to be in the started store
    // before the run state starts. No handlers are attached, so the journal holds telemetry lines
    // alone.
    engine::GameObject& master = mWorld.CreateObject("Master");
    master.AddComponent<PlayerData>();
    mPaintStore = master.AddComponent<PaintEngine>();
    mWorld.Frame(kFrameSeconds);
    mPaintStore->AddPaint(kBlue, 12); // left over from the last run
    mGame = mWorld.CreateObject("GameplayMaster").AddComponent<GameEngine>();
    // The count is 1 until the first frame, which reads the remote value of 2 and also empties the
    // 12 blue left in the store.
    EXPECT_EQ(mGame->gameContinueLeft(), 1) << "before the remote count is read";

    mWorld.Frame(kFrameSeconds);
    EXPECT_EQ(mGame->gameContinueLeft(), 2);
    EXPECT_EQ(mPaintStore->GetPaintAmount(kBlue), 0);
    EXPECT_EQ(mGame->gameState, State::Start);
    EXPECT_EQ(mGame->gameType, GameEngine::GameType::Normal);
    EXPECT_EQ(mGame->currentLevel.world, 1);
    EXPECT_THAT(mJournal.Take(), ElementsAre("screen Game start", "tutorial begin"));
}

TEST_F(GameEngineTests, WonRunRaisesEventsInOrderAndMovesCoinsAndPaint) {
    StartScenes();
    mJournal.Take();
    PlayerData::instance->SetTutorial(GameEngine::kShieldTutorialFree, true);
    const int walletBefore = mWallet->coins();
    CoinMultiplierEngine::instance.multiplier = 3;
    // The runner reaches success on the first completion it hears of, as the runner does.
    bool succeeded = false;
    (void)mGame->OnPaintTargetCompleted.Add(this, [&] {
        // The call is made from inside the event, after the journal's own handler, so the
        // completion line comes before the Bonus state. The flag keeps a repeated completion from
        // ending the run twice.
        if (!succeeded) {
            succeeded = true;
            mGame->SetGameSuccess();
        }
    });
    const Rival blue(kBlue, 1, 10);
    const Rival red(kRed, 1, 10);

    mGame->StartGame();
    mGame->AddCoins(5);
    mGame->AddMultiplier();
    mGame->AddMultiplier();
    // The paint multiplier is 3 by now, after two steps from 1. The bump gives 1 x 3, and the
    // knock-out below adds 10 x 3, which makes 33 and passes the target of 30. The 60 red do not
    // count towards it.
    mGame->BumpEnemy(blue, mGame->multiplierPaint);    // blue 3
    mGame->CollectPuddle(red, 2, mGame->multiplierPaint); // red 60, the target is blue
    engine::LogCapture log;
    mGame->KillEnemy(blue, mGame->multiplierPaint);    // blue 33: target met, success
    EXPECT_TRUE(log.Contains("Paint target completed"));
    mGame->AddCoins(2);                                // the bonus stretch still pays
    mGame->KillEnemy(blue, 3);                         // but rivals no longer give paint
    mGame->UpdateDistance(42.5f);
    mGame->SetBonusModeFinished();
    mGame->LogPostScore(false);                        // the restart path: already posted

    // Coins use the coin multiplier of 3: 5 become 15 and 2 become 6, and the wallet gets the sum
    // of 21 in one move before GameOver is raised. The score is posted on success, before
    // UpdateDistance is called, and therefore reads 0. The later LogPostScore adds no line.
    EXPECT_THAT(mJournal.Take(),
                ElementsAre("state Running", "static state Running", "level start 1-1-1 retry 1", "coins 15",
                            "multiplier 2", "static multiplier 2", "multiplier 3", "static multiplier 3",
                            "paint target completed", "powerup extend 10", "state Bonus", "static state Bonus",
                            "post score 1-1-1 score 0 won room ''", "level progress 1-1-1", "coins 6", "powerup stop", "bonus complete 1-1-1",
                            "wallet +21", "state GameOver", "static state GameOver"));
    EXPECT_EQ(mGame->dieReason, GameEngine::DieReason::Success);
    EXPECT_EQ(mGame->GetPaintCount(kBlue), 33);
    EXPECT_EQ(mGame->GetPaintCount(kRed), 60);
    // The paint multiplier applies again when the run is saved.
    EXPECT_EQ(mPaintStore->GetPaintAmount(kBlue), 33 * 3);
    EXPECT_EQ(mPaintStore->GetPaintAmount(kRed), 60 * 3);
    EXPECT_EQ(mWallet->coins(), walletBefore + 21);
    EXPECT_EQ(mGame->runCoins(), 0);
    EXPECT_EQ(mGame->totalCoins(), walletBefore + 21);
    // The distance is 42.5, halfway between two integers, and becomes 42 rather than 43.
    EXPECT_EQ(mGame->distanceInt(), 42) << "halves round to even";
    EXPECT_TRUE(PlayerData::instance->GetTutorial(GameEngine::kShieldTutorialDone));
    EXPECT_EQ(PlayerData::instance->GetRetryCount(1), 1);
}

TEST_F(GameEngineTests, FailedRunContinuesAndFailsAgainAddingItsWholePaintTwice) {
    StartScenes();
    mJournal.Take();
    // Out of reach for the 30 blue collected here, so the run can only end by failing.
    mCollectible.Target = 1000;
    const int walletBefore = mWallet->coins();
    const Rival blue(kBlue, 1, 10);

    mGame->StartGame();
    mGame->AddCoins(4);
    mGame->KillEnemy(blue, 1);       // blue 10
    mGame->AddMultiplier();          // x2
    mGame->UpdateDistance(120.0f);
    mGame->SetGameover(GameEngine::DieReason::Damage);
    // The run holds 10 blue, but the multiplier rose to 2 after they were collected. Saving
    // applies the multiplier at the end of the run, so 20 reach the store.
    EXPECT_EQ(mPaintStore->GetPaintAmount(kBlue), 20);
    EXPECT_EQ(mGame->gameContinueLeft(), 2);
    mGame->ContinueGame();
    EXPECT_EQ(mGame->gameContinueLeft(), 1);
    EXPECT_EQ(mGame->gameContinueCounter, 1);
    mGame->AddCoins(3);
    mGame->KillEnemy(blue, 2);       // blue 30
    mGame->SetGameover(GameEngine::DieReason::DropHole);
    mGame->LogPostScore(false);
    mGame->LogPostScore(false);

    // A continue raises Running again but reports no second level start. The wallet gets 4 and
    // then only the 3 new coins, because run coins leave the run when saved, while paint stays.
    // The score waits for LogPostScore, since a continue may follow a failure, and the second call
    // adds nothing.
    EXPECT_THAT(mJournal.Take(),
                ElementsAre("state Running", "static state Running", "level start 1-1-1 retry 1", "coins 4",
                            "multiplier 2", "static multiplier 2", "wallet +4", "state GameOver",
                            "static state GameOver", "screen Game over", "state Running", "static state Running",
                            "coins 3", "wallet +3", "state GameOver", "static state GameOver", "screen Game over",
                            "post score 1-1-1 score 120 lost room 'Room_Alley'"));
    EXPECT_EQ(mGame->dieReason, GameEngine::DieReason::DropHole);
    // 10 x 2 at the first end, then the whole 30 x 2 again at the second.
    EXPECT_EQ(mPaintStore->GetPaintAmount(kBlue), 20 + 60);
    EXPECT_EQ(mWallet->coins(), walletBefore + 7);
}

TEST_F(GameEngineTests, RunCountersFollowTheGameState) {
    StartScenes();
    CoinMultiplierEngine::instance.multiplier = 3;
    // Far above what the cases collect, so no completion line or change of state gets into the
    // journal.
    mCollectible.Target = 1'000'000;
    const Rival blue(kBlue, 2, 10);
    struct Case {
        State state;
        int coinsAdded;
        int paintAdded; // bump 2 + knock-out 10 + puddle 3 x 10, times 1
    };
    const Case cases[] = {
        {State::Start, 0, 0},
        {State::Running, 15, 42},
        {State::Bonus, 15, 0},
        {State::GameOver, 0, 0},
    };
    for (const Case& c : cases) {
        // Set directly rather than through the run methods, so no state event is raised and each
        // state can be tried in turn.
        mGame->gameState = c.state;
        // The run is shared by the cases and its counters keep growing, so differences are
        // compared. In the Bonus case the run holds 30 coins, yet the event carries 15: it reports
        // the change, not the total.
        const int coinsBefore = mGame->runCoins();
        const int paintBefore = mGame->GetPaintCount(kBlue);
        mJournal.Take();
        mGame->AddCoins(5);
        mGame->BumpEnemy(blue, 1);
        mGame->KillEnemy(blue, 1);
        mGame->CollectPuddle(blue, 3, 1);
        mGame->CollectLetter('P');
        mGame->UpdateDistance(7.0f);
        EXPECT_EQ(mGame->runCoins() - coinsBefore, c.coinsAdded) << Name(c.state);
        EXPECT_EQ(mGame->GetPaintCount(kBlue) - paintBefore, c.paintAdded) << Name(c.state);
        std::vector<std::string> expected;
        if (c.coinsAdded > 0) expected.push_back("coins " + std::to_string(c.coinsAdded));
        expected.push_back("letter P"); // letters and distance count in any state
        EXPECT_EQ(mJournal.Take(), expected) << Name(c.state);
    }
    // One letter from each of the four cases, including those where coins and paint were ignored.
    EXPECT_EQ(mGame->collectedLetters().size(), 4u);
    EXPECT_EQ(mGame->GetPaintCount(kRed), 0) << "asking does not add a colour";
    EXPECT_FALSE(mGame->paints.contains(kRed));
}

TEST_F(GameEngineTests, PaintMultiplierStopsAtNine) {
    StartScenes();
    mJournal.Take();
    // Eight of the ten calls raise the multiplier from 1 to 9. The last two change nothing and
    // raise no event, so the expected list ends at 9.
    for (int i = 0; i < 10; ++i) mGame->AddMultiplier();
    EXPECT_EQ(mGame->multiplierPaint, 9);
    std::vector<std::string> expected;
    for (int n = 2; n <= 9; ++n) {
        expected.push_back("multiplier " + std::to_string(n));
        expected.push_back("static multiplier " + std::to_string(n));
    }
    EXPECT_EQ(mJournal.Take(), expected);
}

TEST_F(GameEngineTests, ContinuesCountDownToZeroAndNoFurther) {
    struct Case {
        std::int64_t remote;
        int continues;
        int leftAfter;
    };
    // The second and fourth rows continue more often than the remote count allows. ContinueGame
    // still resumes the run; the number left stays at 0 while gameContinueCounter counts each
    // continue.
    const Case cases[] = {{2, 2, 0}, {2, 3, 0}, {1, 1, 0}, {0, 1, 0}, {3, 1, 2}};
    StartScenes();
    for (const Case& c : cases) {
        RemoteConfig::remoteDefaults[RemoteConfig::kSavemeCount] = c.remote;
        // A new run state for each case, since the remote count is read on its first frame.
        GameEngine* game = mWorld.CreateObject("Gameplay").AddComponent<GameEngine>();
        mWorld.Frame(kFrameSeconds);
        EXPECT_EQ(game->gameContinueLeft(), static_cast<int>(c.remote));
        game->StartGame();
        for (int i = 0; i < c.continues; ++i) {
            game->SetGameover(GameEngine::DieReason::Damage);
            game->ContinueGame();
            EXPECT_EQ(game->gameState, State::Running);
        }
        EXPECT_EQ(game->gameContinueLeft(), c.leftAfter) << c.remote << " with " << c.continues;
        EXPECT_EQ(game->gameContinueCounter, c.continues);
        mWorld.Destroy(game->GetGameObject());
        // Lets the world finish the removal before the next case adds its own run state.
        mWorld.Frame(kFrameSeconds);
    }
}

TEST_F(GameEngineTests, DailyChallengeCountsPaintWithoutTargetAndReportsItsRunOnce) {
    StartScenes();
    mGame->gameType = GameEngine::GameType::Infinite;
    mGame->currentLevel = {100, 4, 1, true};
    // The 10 blue from the knock-out exceed this target, yet no completion line is expected: an
    // infinite run does not check it.
    mCollectible.Target = 1;
    mJournal.Take();
    const int runsBefore = PlayerData::instance->GetDailyChallengeRunCount();

    mGame->StartGame();
    mGame->KillEnemy(Rival(kBlue, 1, 10), 1);
    mGame->UpdateDistance(316.4f);
    // The challenge count comes from the distance, 316.4 cut to 316, and not from the 10 paint
    // collected.
    EXPECT_EQ(mGame->GetChallengePaintCount(), 316);
    mGame->SetGameover(GameEngine::DieReason::Damage);
    mGame->SaveStats();
    mGame->LogPostScore(false);

    // Saving comes before the GameOver state, and the challenge report is part of it. The second
    // SaveStats moves 0 coins and stays silent about the run, although the run count has gone up
    // by 2 in the end.
    EXPECT_THAT(mJournal.Take(), ElementsAre("state Running", "static state Running", "wallet +0",
                                             "challenge run level 4 score 316 count 0 room 'Room_Alley'",
                                             "state GameOver", "static state GameOver", "screen Game over",
                                             "wallet +0"));
    EXPECT_EQ(mGame->GetPaintCount(kBlue), 10);
    EXPECT_EQ(PlayerData::instance->GetDailyChallengeRunCount(), runsBefore + 2);
    EXPECT_EQ(mGame->GetChallengePaintCount(), 316);
    // The same distance counts for nothing once the run is a normal one.
    mGame->gameType = GameEngine::GameType::Normal;
    EXPECT_EQ(mGame->GetChallengePaintCount(), 0);
}

TEST_F(GameEngineTests, SavingTwiceMovesCoinsOnceAndPaintTwice) {
    StartScenes();
    mCollectible.Target = 1000;
    const int walletBefore = mWallet->coins();
    mGame->StartGame();
    mGame->AddCoins(9);
    mGame->KillEnemy(Rival(kRed, 1, 10), 1);
    // The first save takes the 9 coins out of the run, so the second finds none. The paint stays
    // in the run and is added again: 10 + 10 = 20.
    mGame->SaveStats();
    mGame->SaveStats();
    EXPECT_EQ(mWallet->coins(), walletBefore + 9);
    EXPECT_EQ(mPaintStore->GetPaintAmount(kRed), 20);
}

TEST_F(GameEngineTests, ScoreIsNotPostedBeforeTheRunStarts) {
    StartScenes();
    mJournal.Take();
    mGame->LogPostScore(false);
    EXPECT_TRUE(mJournal.Take().empty());
    // The refused call must not mark the score as posted, or the real one at the end of the run
    // would be dropped.
    EXPECT_FALSE(mGame->scorePosted);
}

TEST_F(GameEngineTests, SecondsSinceStartFollowTheClock) {
    StartScenes();
    mGame->StartGame();
    // The virtual clock moves only when told to. 61.7 seconds read as 61, so the fraction is cut,
    // not rounded.
    mClock.Advance(61.7);
    EXPECT_EQ(mGame->secondsSinceStart(), 61);
}

TEST_F(GameEngineTests, WithoutHigherSubsystemsARunStillCompletes) {
    // Cleared before the scenes start, so that starting is covered as well as the run.
    IRunAnalytics::current = nullptr;
    IRunPowerup::current = nullptr;
    ICurrentRoom::current = nullptr;
    ICurrentCollectible::current = nullptr;
    StartScenes();
    mGame->StartGame();
    mGame->KillEnemy(Rival(kBlue, 1, 10), 1); // no collectible: no target check
    mGame->SetGameSuccess();
    mGame->SetBonusModeFinished();
    EXPECT_EQ(mGame->gameState, State::GameOver);
    EXPECT_EQ(mPaintStore->GetPaintAmount(kBlue), 10);
}

} // namespace

// The real scenes, headless: every load of the gameplay scene brings a fresh run state.
#include "HeadlessGame.h"
#include "core/BuildingManager.h"
#include "core/CityEngine.h"
#include "core/MyRandom.h"
#include "core/MySceneManager.h"
#include "core/ParticleySystemPoolManager.h"

namespace {

TEST(GameEngineHeadless, EveryGameplayLoadBringsAFreshRunState) {
    const auto data = coretest::MakeTempDir("gameengine");
    {
        coretest::HeadlessGame game(data);
        ASSERT_TRUE(game.Initialised());
        int loads = 0;
        // The event is static and the handler refers to a local counter, so the token is removed
        // before the block ends.
        const engine::EventToken token = MySceneManager::OnSceneLoaded.Add([&] { ++loads; });
        game.Start();
        ASSERT_TRUE(game.StepUntil([&] { return loads == 1; }));
        // One more frame after the load lets the new run state start and read its continue count.
        game.StepFrames(1);

        GameEngine* first = GameEngine::instance;
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->gameState, GameEngine::GameState::Start);
        EXPECT_EQ(first->gameContinueLeft(), RemoteConfig::GetRemoteConfigValueInt(RemoteConfig::kSavemeCount));
        EXPECT_NE(ParticleySystemPoolManager::instance, nullptr);
        EXPECT_TRUE(MyRandom::IsInitialized());
        // The same object, not just an equal one: random numbers in the core draw from the
        // engine's own generator.
        EXPECT_EQ(&MyRandom::Generator(), &game.Engine().GetRandom());

        first->StartGame();
        // Leaves coins in a running run, so the reload below has something to get rid of.
        first->AddCoins(3);
        MySceneManager::instance->LoadLevel(false);
        ASSERT_TRUE(game.StepUntil([&] { return loads == 2; }));
        game.StepFrames(1);
        // The instance is looked up again, because the pointer taken earlier belongs to the scene
        // that was replaced.
        ASSERT_NE(GameEngine::instance, nullptr);
        EXPECT_EQ(GameEngine::instance->gameState, GameEngine::GameState::Start);
        EXPECT_EQ(GameEngine::instance->runCoins(), 0);
        MySceneManager::OnSceneLoaded.Remove(token);
    }
    // The engine and its generator are gone; the streams must not point at them.
    (void)MyRandom::Range(0, 10);
    MyRandom::ResetAll();
    std::filesystem::remove_all(data);
}

} // namespace

namespace {

// Stored counters at the ends of their range: sums saturate instead of overflowing (the sanitizer
// build checks for signed and float-to-integer overflow), and negative counts read as 0 with a
// warning, while the store itself keeps what it holds.
TEST(GameEngineHeadless, HostileStoredCountersStayHarmless) {
    struct Case {
        const char* name;
        int32_t owned;
        int32_t retries;
        int32_t coins;
        int expectedLevel;
        int32_t expectedRetriesStored;
        int32_t expectedCoins;
        std::vector<std::string> warnings;
    };
    // In the first row each sum would pass the highest int and stays there. In the second, retries
    // rise by 1 and coins by 7 from the lowest int, and the negative owned count reads as 0, which
    // gives level 1. The retry warning shows -2147483647 because the run start has already added
    // 1.
    const Case cases[] = {
        {"highest", INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, {}},
        {"lowest", INT32_MIN, INT32_MIN, INT32_MIN, 1, INT32_MIN + 1, INT32_MIN + 7,
         {"CityEngine : world 2 has a stored objects owned count of -2147483648; read as 0",
          "GameEngine : world 2 has a stored retry count of -2147483647; read as 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto data = coretest::MakeTempDir(c.name);
        {
            engine::PrefsStore store;
            ASSERT_TRUE(store.Open(data / "prefs.db"));
            // Marks the data as current, so that the game keeps these values instead of resetting
            // them as on a fresh install.
            store.SetInt("v", PlayerData::version);
            store.SetInt("EUL", 1);
            store.SetInt("selw", 2);
            store.SetInt("wo1", 0);
            store.SetInt("wo2", 0);
            store.SetInt("woco2", c.owned);
            store.SetInt("wop2", c.owned);
            store.SetInt("woco1", c.owned);
            store.SetInt("AN_RE2", c.retries);
            store.SetInt("coins", c.coins);
            store.SetInt("ticks", c.coins);
            ASSERT_TRUE(store.Flush());
        }
        {
            // Set up before the game, so that warnings raised while it starts are caught too.
            engine::LogCapture log;
            coretest::HeadlessGame game(data);
            ASSERT_TRUE(game.Initialised());
            game.Start();
            ASSERT_TRUE(game.StepUntilLoaded(1));
            GameEngine* run = GameEngine::instance;
            ASSERT_NE(run, nullptr);
            EXPECT_EQ(run->currentLevel.world, 2);
            EXPECT_EQ(run->currentLevel.level, c.expectedLevel);
            run->StartGame();
            run->AddCoins(7);
            // Ending the run moves the 7 coins into the wallet, where the stored amount either
            // saturates or grows from the lowest value.
            run->SetGameover(GameEngine::DieReason::Damage);
            const engine::PrefsStore& store = game.Engine().Prefs();
            EXPECT_EQ(store.GetInt("AN_RE2"), c.expectedRetriesStored);
            EXPECT_EQ(store.GetInt("coins"), c.expectedCoins);
            CurrencyEngine::instance->AddTickets(7, "test", nullptr);
            EXPECT_EQ(store.GetInt("ticks"), c.expectedCoins);
            // Set directly to the same extreme, so the addition below meets the same limit as
            // coins and tickets.
            PaintEngine::instance->monumentPaintCount = c.coins;
            PaintEngine::instance->AddPaintMonument(7);
            EXPECT_EQ(PaintEngine::instance->monumentPaintCount, c.expectedCoins);
            // Reading a negative count as 0 does not repair the store; the original value is still
            // there.
            EXPECT_EQ(store.GetInt("woco2"), c.owned);
            // Targets and totals built on the counts stay in range.
            const CityEngine* city = BuildingManager::instance->GetCity(2);
            ASSERT_NE(city, nullptr);
            EXPECT_GT(city->GetPaintTarget(city->GetProgress()), 0);
            // The highest possible progress must still give a positive target; a sum that wrapped
            // around could turn negative.
            EXPECT_GT(city->GetPaintTarget(INT32_MAX), 0);
            EXPECT_GE(BuildingManager::instance->GetTotalObjectsOwned(), 0);
            EXPECT_GT(CityEngine::DefaultChallengePaintTarget(city->GetObjectsOwned()), 0);
            for (const std::string& warning : c.warnings) {
                EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, warning)) << warning;
            }
        }
        // Runs after the game of this case is gone, so the next case starts with fresh random
        // streams.
        MyRandom::ResetAll();
        std::filesystem::remove_all(data);
    }
}

} // namespace
