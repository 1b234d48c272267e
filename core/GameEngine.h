#pragma once

#include "core/BuildingManager.h"
#include "core/Singleton.h"
#include "engine/events/Event.h"
#include "engine/time/DateTime.h"

#include <map>
#include <string>
#include <vector>

class IRunnerPaint;

// The state keeper of one run: the game state that every run object, spawner and screen follows,
// the die reason, the game type, and the run's counters (distance, coins, paint per colour, paint
// multiplier, letters, continues). At the end of a run it moves the coins into the wallet and the
// paint into the paint held for the progress scene. Lives in "GameplayMaster", so every reload of
// that scene brings fresh counters.
class GameEngine : public Singleton<GameEngine> {
public:
    enum class GameState { Start = 0, Running = 1, Bonus = 2, GameOver = 3 };
    enum class DieReason { Damage = 0, DropHole = 1, Success = 2 };
    enum class GameType { Normal = 0, Infinite = 1 };

    static constexpr int kMaxMultiplierPaint = 9;
    static constexpr float kSuccessPowerupExtensionSeconds = 10.0f;
    static constexpr const char* kShieldTutorialFree = "SHIELD1";
    static constexpr const char* kShieldTutorialDone = "SHIELD2";

    // Metres run, as last reported by the runner.
    float distance = 0.0f;
    // The end-of-run telemetry has been sent.
    bool scorePosted = false;
    int gameContinueCounter = 0;
    // Paint per paint id collected in this run, each addition already multiplied by its caller's
    // multiplier. Kept after the run ends, so a continued run goes on counting.
    std::map<int, int> paints;
    GameType gameType = GameType::Normal;
    GameState gameState = GameState::Start;
    DieReason dieReason = DieReason::Damage;
    // Universal time at which the run started.
    engine::DateTime timeStart;
    // 1 to 9.
    int multiplierPaint = 1;
    BuildingManager::Level currentLevel;
    std::vector<char> letters;

    // Instance events first, then the class-wide ones, so every instance subscriber has run before
    // any class-wide one.
    engine::Event<GameState> OnGameStateUpdated;
    static inline engine::Event<GameState> OnGameStateUpdatedStatic;
    // The coins this call added (already multiplied).
    engine::Event<int> OnCoinsUpdated;
    engine::Event<float> OnDistanceUpdated;
    engine::Event<int> OnMultiplierUpdated;
    static inline engine::Event<int> OnMultiplierUpdatedStatic;
    // Raised for every paint addition made while the target is met; subscribers act once.
    engine::Event<> OnPaintTargetCompleted;
    engine::Event<char> OnLetterCollected;

    void Start() override;

    [[nodiscard]] bool isRunning() const { return gameState == GameState::Running; }
    [[nodiscard]] bool isBonus() const { return gameState == GameState::Bonus; }
    [[nodiscard]] bool isIdle() const { return gameState == GameState::Start; }
    // Rounded to the nearest integer, halves to even.
    [[nodiscard]] int distanceInt() const;
    // Coins of this run not yet in the wallet.
    [[nodiscard]] int runCoins() const { return _coins; }
    // Run coins plus the wallet's.
    [[nodiscard]] int totalCoins() const;
    [[nodiscard]] int multiplierCoin() const;
    // 1 while the remote count has not been read yet.
    [[nodiscard]] int gameContinueLeft() const { return _gameContinueLeft < 0 ? 1 : _gameContinueLeft; }
    [[nodiscard]] const std::vector<char>& collectedLetters() const { return letters; }
    // Whole seconds since the run started.
    [[nodiscard]] int secondsSinceStart() const;

    void StartGame();
    void AddCoin();
    // Only while running or in the bonus stretch; multiplied by the coin multiplier.
    void AddCoins(int count);
    // Up to 9; nothing at 9.
    void AddMultiplier();
    // No state guard of its own: the three callers below guard.
    void AddPaint(const IRunnerPaint& runner, int count, int multiplier);
    // These three count only while running.
    void BumpEnemy(const IRunnerPaint& runner, int multiplier);
    void KillEnemy(const IRunnerPaint& runner, int multiplier);
    void CollectPuddle(const IRunnerPaint& runner, int puddleSize, int multiplier);
    // 0 for a colour without paint in this run.
    [[nodiscard]] int GetPaintCount(int paintId) const;
    // The challenge's score: the rounded distance in the daily challenge, else 0.
    [[nodiscard]] int GetChallengePaintCount() const;
    void CollectLetter(char letter);
    void UpdateDistance(float value);

    void SetGameSuccess();
    void SetBonusModeFinished();
    void SetGameover(DieReason reason);
    void ContinueGame();
    // Once per run, and never in the start state or the daily challenge.
    void LogPostScore(bool levelCompleted);
    // Moves the run's paint (times the paint multiplier now) into the paint store and its coins into
    // the wallet. The paint stays counted here, so a second save adds it again; the coins move once.
    void SaveStats();

private:
    void UpdateGameState(GameState state);
    void CheckPaintTarget();
    [[nodiscard]] static std::string CurrentRoomName();

    // Run coins, not yet in the wallet.
    int _coins = 0;
    // Continues still allowed: -1 until the run state starts, then the remote "saveme_count".
    int _gameContinueLeft = -1;
};
