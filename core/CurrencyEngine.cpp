/*
 * Changes the coins and tickets held by PlayerData and tells displays and analytics about it. The
 * add, collect and remove methods look the store up first; without one they log an error and
 * change nothing. Coin earnings are summed per source and leave only through PushAnalytics, while
 * positive coin spends and ticket changes are reported at once. Details for event handlers travel
 * in public fields that are filled before the event and reset after it.
 */
#include "core/CurrencyEngine.h"

#include "core/IEconomyAnalytics.h"
#include "core/PlayerData.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"

namespace {

constexpr std::string_view kCoin = "coin";
constexpr std::string_view kTicket = "ticket";
constexpr int kTestModeCoins = 5000;

void LogNoStore() { engine::LogError("CurrencyEngine : no PlayerData; the wallet is unchanged"); }

}  // namespace

PlayerData* CurrencyEngine::Store() { return PlayerData::instance; }

void CurrencyEngine::Start() {
    if (PlayerData::testMode) {
        if (PlayerData* store = Store()) {
            store->SetCoins(kTestModeCoins);
        }
    }
}

int CurrencyEngine::GetCoins() const {
    const PlayerData* store = Store();
    return store != nullptr ? store->GetCoins() : 0;
}

int CurrencyEngine::GetTickets() const {
    const PlayerData* store = Store();
    return store != nullptr ? store->GetTickets() : 0;
}

void CurrencyEngine::AddCoins(int count, std::string_view source) {
    PlayerData* store = Store();
    if (store == nullptr) {
        LogNoStore();
        return;
    }
    coinsLogEarned[std::string(source)] += count;
    transaction = count;
    store->AddCoins(count);
    OnCoinsUpdated.Raise();
    transaction = 0;
}

void CurrencyEngine::CollectCoins(int count, std::string_view source) {
    PlayerData* store = Store();
    if (store == nullptr) {
        LogNoStore();
        return;
    }
    coinsLogEarned[std::string(source)] += count;
    // Sums across calls: from 0, collecting 5 and then 10 leaves 15 for CommitCoins to announce,
    // though the store was given both amounts already.
    transaction += count;
    store->AddCoins(count);
}

void CurrencyEngine::CommitCoins(engine::Transform* source, float animationSeconds) {
    coinSource = source;
    animationTime = animationSeconds;
    OnCoinsUpdated.Raise();
    coinSource = nullptr;
    transaction = 0;
    animationTime = 0.0f;
}

void CurrencyEngine::RemoveCoins(std::string_view purpose, int count) {
    PlayerData* store = Store();
    if (store == nullptr) {
        LogNoStore();
        return;
    }
    transaction = count;
    store->RemoveCoins(count);
    // A zero or negative count still reaches the store and the displays, but sends no spend
    // report.
    if (count > 0) {
        IEconomyAnalytics::Get().LogSpendVirtualCurrency(kCoin, count, purpose);
    }
    OnCoinsUpdated.Raise();
    transaction = 0;
}

void CurrencyEngine::AddTickets(int count, std::string_view source, engine::Transform* sourceTransform) {
    PlayerData* store = Store();
    if (store == nullptr) {
        LogNoStore();
        return;
    }
    store->SetTickets(engine::Mathf::SaturatingAdd(store->GetTickets(), count));
    ticketSource = sourceTransform;
    OnTicketsUpdated.Raise(count);
    ticketSource = nullptr;
    IEconomyAnalytics::Get().LogEarnVirtualCurrency(kTicket, count, source);
}

void CurrencyEngine::RemoveTickets(int count, std::string_view purpose) {
    PlayerData* store = Store();
    if (store == nullptr) {
        LogNoStore();
        return;
    }
    store->SetTickets(engine::Mathf::SaturatingSubtract(store->GetTickets(), count));
    // Negated for the displays only: spending 3 tickets raises -3, while analytics gets 3.
    OnTicketsUpdated.Raise(-count);
    IEconomyAnalytics::Get().LogSpendVirtualCurrency(kTicket, count, purpose);
}

void CurrencyEngine::PushAnalytics() {
    for (const auto& [source, amount] : coinsLogEarned) {
        IEconomyAnalytics::Get().LogEarnVirtualCurrency(kCoin, amount, source);
    }
    // Cleared so that the next push reports only later earnings; an immediate second call reports
    // nothing.
    coinsLogEarned.clear();
}
