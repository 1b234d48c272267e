/*
 * Tracks one run from start to game over and settles its earnings. Start reads the continue
 * allowance and the level and picks the game type; StartGame sets the run going, and the coin and
 * paint methods feed counters that SaveStats hands to the wallet and the paint store. A run ends
 * through SetGameover, or through SetGameSuccess and then SetBonusModeFinished. State changes pass
 * through UpdateGameState, which tells the subscribers, and scorePosted keeps the end telemetry to
 * one posting.
 */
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
#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "engine/time/Clock.h"

#include <cmath>
#include <limits>

namespace {

constexpr const char* kScreenGameStart = "Game start";
constexpr const char* kScreenGameOver = "Game over";

engine::DateTime UtcNow(const engine::World& world) {
    const auto* clock = world.Service<engine::Clock>();
    return clock != nullptr ? clock->UtcNow() : engine::DateTime();
}

// Halves to even, as the game rounds everywhere; saturates instead of overflowing.
int RoundToInt(float value) {
    // NaN would fail both range tests below and reach the cast, whose result is then undefined.
    if (!std::isfinite(value)) {
        return 0;
    }
    const double rounded = std::nearbyint(static_cast<double>(value));
    if (rounded >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (rounded <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(rounded);
}

} // namespace

void GameEngine::Start() {
    _coins = 0;
    _gameContinueLeft = RemoteConfig::GetRemoteConfigValueInt(RemoteConfig::kSavemeCount);
    if (PaintEngine::instance != nullptr) {
        PaintEngine::instance->Empty();
    }
    IRunAnalytics::Get().LogCurrentScreen(kScreenGameStart, "");
    if (BuildingManager::instance != nullptr) {
        currentLevel = BuildingManager::instance->GetCurrentLevel();
    }
    // Has to follow the level lookup; without a BuildingManager the default level decides.
    gameType = currentLevel.isChallenge ? GameType::Infinite : GameType::Normal;
    if (currentLevel.IsFirstLevel()) {
        IRunAnalytics::Get().LogTutorialBegin();
    }
}

int GameEngine::distanceInt() const { return RoundToInt(distance); }

int GameEngine::totalCoins() const {
    const int wallet = CurrencyEngine::instance != nullptr ? CurrencyEngine::instance->coins() : 0;
    return _coins + wallet;
}

int GameEngine::multiplierCoin() const { return CoinMultiplierEngine::instance.GetCoinMultiplier(); }

int GameEngine::secondsSinceStart() const {
    return static_cast<int>((UtcNow(GetWorld()) - timeStart).TotalSeconds());
}

void GameEngine::UpdateGameState(GameState state) {
    // Set before the events, so handlers that read gameState see the new value. The class-wide
    // event passes the member, not the argument: if an instance handler answers Running by setting
    // GameOver, class-wide subscribers get GameOver twice and never Running.
    gameState = state;
    OnGameStateUpdated.Raise(state);
    OnGameStateUpdatedStatic.Raise(gameState);
}

void GameEngine::StartGame() {
    // Stamped before the state change, so handlers of Running can already use secondsSinceStart.
    timeStart = UtcNow(GetWorld());
    UpdateGameState(GameState::Running);
    int retryCount = 0;
    if (PlayerData::instance != nullptr) {
        PlayerData::instance->AddRetryCount(currentLevel.world);
        retryCount = PlayerData::instance->GetRetryCount(currentLevel.world);
        if (retryCount < 0) {
            engine::LogWarningF("GameEngine : world {0} has a stored retry count of {1}; read as 0", currentLevel.world,
                                retryCount);
            retryCount = 0;
        }
    }
    if (gameType == GameType::Normal) {
        IRunAnalytics::Get().LogLevelStart(currentLevel.world, currentLevel.level, currentLevel.progress, retryCount);
    }
}

void GameEngine::AddCoin() { AddCoins(1); }

void GameEngine::AddCoins(int count) {
    if (gameState != GameState::Running && gameState != GameState::Bonus) {
        return;
    }
    // With a coin multiplier of 2, 3 coins add 6 to the run and the event carries 6. SaveStats
    // passes the sum on without multiplying again.
    const int added = count * multiplierCoin();
    _coins += added;
    OnCoinsUpdated.Raise(added);
}

void GameEngine::AddMultiplier() {
    if (multiplierPaint >= kMaxMultiplierPaint) {
        return;
    }
    multiplierPaint += 1;
    OnMultiplierUpdated.Raise(multiplierPaint);
    OnMultiplierUpdatedStatic.Raise(multiplierPaint);
}

void GameEngine::AddPaint(const IRunnerPaint& runner, int count, int multiplier) {
    // The run's own map grows a colour on its first paint; that is its purpose.
    paints[runner.GetPaint()] += count * multiplier;
    if (gameType == GameType::Normal) {
        CheckPaintTarget();
    }
}

void GameEngine::CheckPaintTarget() {
    const ICollectible* collectible = ICurrentCollectible::Get().currentCollectible();
    if (collectible == nullptr) {
        return;
    }
    // Stays true once met: with a target of 20 and paint going 18, 21, 24, the event is raised at
    // 21 and again at 24.
    if (GetPaintCount(collectible->GetPaint()) >= collectible->GetPaintTarget()) {
        engine::LogInfo("Paint target completed");
        OnPaintTargetCompleted.Raise();
    }
}

void GameEngine::BumpEnemy(const IRunnerPaint& runner, int multiplier) {
    if (gameState == GameState::Running) {
        AddPaint(runner, runner.GetPaintCountKick(), multiplier);
    }
}

void GameEngine::KillEnemy(const IRunnerPaint& runner, int multiplier) {
    if (gameState == GameState::Running) {
        AddPaint(runner, runner.GetPaintCountKill(), multiplier);
    }
}

void GameEngine::CollectPuddle(const IRunnerPaint& runner, int puddleSize, int multiplier) {
    if (gameState == GameState::Running) {
        // A puddle counts as puddleSize kills: size 3, 4 paint per kill and a multiplier of 2 add
        // 24.
        AddPaint(runner, puddleSize * runner.GetPaintCountKill(), multiplier);
    }
}

int GameEngine::GetPaintCount(int paintId) const {
    const auto it = paints.find(paintId);
    return it != paints.end() ? it->second : 0;
}

int GameEngine::GetChallengePaintCount() const { return gameType == GameType::Infinite ? distanceInt() : 0; }

void GameEngine::CollectLetter(char letter) {
    letters.push_back(letter);
    OnLetterCollected.Raise(letter);
}

void GameEngine::UpdateDistance(float value) {
    distance = value;
    OnDistanceUpdated.Raise(value);
}

// Opens the bonus stretch and saves nothing yet. Coins still count there, because AddCoins accepts
// Bonus, but bumps, kills and puddles no longer do, because they need Running.
void GameEngine::SetGameSuccess() {
    dieReason = DieReason::Success;
    if (IRunPowerup::current != nullptr) {
        IRunPowerup::current->ExtendTimeLeft(kSuccessPowerupExtensionSeconds);
    }
    UpdateGameState(GameState::Bonus);
    if (PlayerData* data = PlayerData::instance;
        data != nullptr && data->GetTutorial(kShieldTutorialFree) && !data->GetTutorial(kShieldTutorialDone)) {
        data->SetTutorial(kShieldTutorialDone, true);
    }
    LogPostScore(true);
}

void GameEngine::SetBonusModeFinished() {
    if (IRunPowerup::current != nullptr) {
        IRunPowerup::current->StopPowerup();
    }
    IRunAnalytics::Get().LogLevelBonusModeComplete(currentLevel.world, currentLevel.level, currentLevel.progress);
    SaveStats();
    UpdateGameState(GameState::GameOver);
}

void GameEngine::SetGameover(DieReason reason) {
    dieReason = reason;
    // Saved before the state changes, so GameOver handlers find the run's coins already moved out
    // of _coins.
    SaveStats();
    UpdateGameState(GameState::GameOver);
    IRunAnalytics::Get().LogCurrentScreen(kScreenGameOver, "");
}

void GameEngine::SaveStats() {
    if (PaintEngine::instance != nullptr) {
        for (const auto& [paintId, count] : paints) {
            // The multiplier held at save time applies to the whole run: 30 paint and a multiplier
            // of 3 hand over 90, even if part was collected at 1.
            PaintEngine::instance->AddPaint(paintId, count * multiplierPaint);
        }
    }
    const int coins = _coins;
    // Zeroed before the wallet announces the coins, so a handler that reads totalCoins does not
    // count them twice.
    _coins = 0;
    if (CurrencyEngine::instance != nullptr) {
        CurrencyEngine::instance->AddCoins(coins, CurrencyEngine::COINS_SOURCE_INGAME);
        // Has to follow AddCoins, which logs the earning that this call reports.
        CurrencyEngine::instance->PushAnalytics();
    }
    if (gameType == GameType::Infinite) {
        int dailyChallengeCount = 0;
        if (PlayerData::instance != nullptr) {
            PlayerData::instance->AddDailyChallengeRunCount();
            dailyChallengeCount = PlayerData::instance->GetDailyChallengeCount();
        }
        // LogPostScore leaves challenge runs out, so the flag is set here. A continued challenge
        // that ends again raises the run count but is not logged a second time.
        if (!scorePosted) {
            IRunAnalytics::Get().LogChallengeRunComplete(currentLevel.level, distanceInt(), dailyChallengeCount,
                                                         CurrentRoomName());
            scorePosted = true;
        }
    }
}

void GameEngine::ContinueGame() {
    gameContinueCounter += 1;
    // Stops at 0 and leaves the unread value -1 alone, while the counter above grows on every
    // call.
    if (_gameContinueLeft > 0) {
        _gameContinueLeft -= 1;
    }
    UpdateGameState(GameState::Running);
}

void GameEngine::LogPostScore(bool levelCompleted) {
    if (gameState == GameState::Start || gameType == GameType::Infinite || scorePosted) {
        return;
    }
    IRunAnalytics& analytics = IRunAnalytics::Get();
    // The room name goes out only for a failed run; a completed level sends an empty text.
    analytics.LogPostScore(currentLevel.world, currentLevel.level, currentLevel.progress, distanceInt(),
                           levelCompleted, levelCompleted ? std::string() : CurrentRoomName());
    if (levelCompleted) {
        analytics.LogLevelProgress(currentLevel.world, currentLevel.level, currentLevel.progress);
    }
    scorePosted = true;
}

std::string GameEngine::CurrentRoomName() {
    return ICurrentRoom::current != nullptr ? ICurrentRoom::current->GetCurrentRoomName() : std::string();
}
