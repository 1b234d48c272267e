#pragma once

#include <map>
#include <string>
#include <string_view>

#include "core/Singleton.h"
#include "engine/events/Event.h"

namespace engine {
class Transform;
}

class PlayerData;

// The wallet: the only way to change the player's coins and tickets. Every change names its source
// or purpose for telemetry and is announced to the coin and ticket displays, with what they need to
// animate it. Lives in "Master". The wallet has no lower bound: callers check before they spend.
class CurrencyEngine : public Singleton<CurrencyEngine> {
public:
    enum class CurrencyType { Coins = 0, Tickets = 1 };

    static constexpr const char* COINS_SOURCE_INGAME = "core";
    static constexpr const char* COINS_SOURCE_GACHA = "gacha";
    static constexpr const char* COINS_SOURCE_DAILYBONUS = "daily_bonus";
    static constexpr const char* COINS_SOURCE_VIDEOFREE = "video_free";
    static constexpr const char* COIN_SOURCE_DAILYTASKS = "daily_task";
    static constexpr const char* COINS_SOURCE_CHEAT = "cheat";
    static constexpr const char* TICKETS_SOURCE_SHOPFREE = "shop_free";
    static constexpr const char* TICKETS_SOURCE_DAILYTASKS = "daily_task";
    static constexpr const char* TICKETS_SOURCE_CHEAT = "cheat";

    // The coins changed; handlers read transaction, coinSource and animationTime during the call.
    engine::Event<> OnCoinsUpdated;
    // The tickets changed by the argument (negative for a spend); handlers read ticketSource.
    engine::Event<int> OnTicketsUpdated;

    // Coins of the change being announced; 0 outside an announcement (CollectCoins sums into it).
    int transaction = 0;
    // Where a coin-fly animation starts; set only by CommitCoins, and only during its announcement.
    engine::Transform* coinSource = nullptr;
    // Where a ticket-fly animation starts; only during the announcement.
    engine::Transform* ticketSource = nullptr;
    // How long the coin display should animate; set only by CommitCoins.
    float animationTime = 0.0f;
    // Coins earned per source since the last report.
    std::map<std::string, int, std::less<>> coinsLogEarned;

    void Start() override;

    [[nodiscard]] int coins() const { return GetCoins(); }
    [[nodiscard]] int GetCoins() const;
    [[nodiscard]] int tickets() const { return GetTickets(); }
    [[nodiscard]] int GetTickets() const;

    // Stores the coins and announces them at once.
    void AddCoins(int count, std::string_view source);
    // Stores the coins without announcing them; the next CommitCoins announces everything collected.
    void CollectCoins(int count, std::string_view source);
    void CommitCoins(engine::Transform* source, float animationSeconds);
    void RemoveCoins(std::string_view purpose, int count);
    void AddTickets(int count, std::string_view source, engine::Transform* sourceTransform = nullptr);
    void RemoveTickets(int count, std::string_view purpose);
    // Reports the earned coins per source and clears the log.
    void PushAnalytics();

private:
    [[nodiscard]] static PlayerData* Store();
};
