/*
 * Checks the wallet: how coins and tickets are stored, announced to displays and reported to
 * telemetry. The fixture starts the wallet, then listens to both of its events and copies what a
 * listener can read during each call. Coins can be added at once or collected and committed later,
 * and their earnings wait for PushAnalytics, while spending and ticket changes are reported
 * straight away. The tests compare the store, the recorded announcements and the report texts.
 */
#include "core/CurrencyEngine.h"

#include "EconomyFixture.h"
#include "engine/log/LogCapture.h"
#include "engine/scene/Transform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What a coin display sees during each announcement.
struct CoinAnnouncement {
    int transaction = 0;
    int storedCoins = 0;
    engine::Transform* source = nullptr;
    float animationTime = 0.0f;
};

class CurrencyEngineTests : public economytest::EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        MarkStoreCurrent();
        AddPlayerData();
        mWallet = &AddManager<CurrencyEngine>("CurrencyEngine");
        // The wallet starts on this frame; the handlers attach after it, so the vectors begin with
        // what a test itself causes.
        Frame();
        mWallet->OnCoinsUpdated.Add(this, &CurrencyEngineTests::HandleCoinsUpdated);
        mWallet->OnTicketsUpdated.Add(this, &CurrencyEngineTests::HandleTicketsUpdated);
    }

    void HandleCoinsUpdated() {
        // Copied during the call because the wallet clears transaction, coinSource and
        // animationTime once the announcement is over. Reading the store here shows that it is
        // written before listeners are told.
        coins.push_back({mWallet->transaction, mStore.GetInt("coins"), mWallet->coinSource, mWallet->animationTime});
    }
    void HandleTicketsUpdated(int change) {
        tickets.push_back(change);
        ticketSources.push_back(mWallet->ticketSource);
    }

    CurrencyEngine* mWallet = nullptr;
    std::vector<CoinAnnouncement> coins;
    std::vector<int> tickets;
    std::vector<engine::Transform*> ticketSources;
};

// Each coin operation, from a wallet of 100 coins: what it stores, what its announcement carries
// and what it reports.
TEST_F(CurrencyEngineTests, CoinOperationsStoreAnnounceAndReport) {
    struct Case {
        const char* name;
        void (*run)(CurrencyEngine&);
        int coinsAfter;
        std::vector<int> announced;  // transaction of each announcement
        int pendingAfter;            // collected and not yet announced
        std::vector<std::string> reports;
    };
    // Removals announce a positive amount: taking 40 from 100 stores 60 and carries 40, not -40.
    // Collecting 10 stores 110 at once but announces nothing and leaves the 10 in transaction.
    const Case cases[] = {
        {"add", [](CurrencyEngine& w) { w.AddCoins(25, CurrencyEngine::COINS_SOURCE_DAILYBONUS); }, 125, {25}, 0, {}},
        {"add then report", [](CurrencyEngine& w) {
             w.AddCoins(25, CurrencyEngine::COINS_SOURCE_INGAME);
             w.PushAnalytics();
         }, 125, {25}, 0, {"earn coin 25 core"}},
        {"remove", [](CurrencyEngine& w) { w.RemoveCoins("gacha", 40); }, 60, {40}, 0, {"spend coin 40 gacha"}},
        // No lower bound: the price buttons check first.
        {"remove beyond", [](CurrencyEngine& w) { w.RemoveCoins("unlockworld", 130); }, -30, {130}, 0,
         {"spend coin 130 unlockworld"}},
        // Still announced, but nothing spent.
        {"remove none", [](CurrencyEngine& w) { w.RemoveCoins("shield", 0); }, 100, {0}, 0, {}},
        {"collect only", [](CurrencyEngine& w) { w.CollectCoins(10, "gacha"); }, 110, {}, 10, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mStore.SetInt("coins", 100);
        coins.clear();
        mAnalytics.reports.clear();
        // Earnings pile up here until PushAnalytics. Without the clear, the 25 of the first case
        // would show up in the report of the second.
        mWallet->coinsLogEarned.clear();
        mWallet->transaction = 0;
        c.run(*mWallet);
        EXPECT_EQ(mWallet->GetCoins(), c.coinsAfter);
        std::vector<int> announced;
        for (const CoinAnnouncement& a : coins) {
            announced.push_back(a.transaction);
            // The store holds the new amount by the time the display hears of it.
            EXPECT_EQ(a.storedCoins, c.coinsAfter);
        }
        EXPECT_EQ(announced, c.announced);
        EXPECT_EQ(mAnalytics.reports, c.reports);
        EXPECT_EQ(mWallet->transaction, c.pendingAfter);
    }
}

// A dialog collects coins in steps and announces them once, with its animation, when its coin-fly
// starts; the announcement's state is gone afterwards.
TEST_F(CurrencyEngineTests, CollectThenCommitAnnouncesTheSumOnce) {
    engine::Transform& flyFrom = mWorld.CreateObject("CoinFly").GetTransform();
    mWallet->CollectCoins(10, CurrencyEngine::COINS_SOURCE_GACHA);
    mWallet->CollectCoins(5, CurrencyEngine::COINS_SOURCE_VIDEOFREE);
    EXPECT_TRUE(coins.empty());
    EXPECT_EQ(mStore.GetInt("coins"), 15);

    // The store already holds 10 + 5 = 15 at this point; the commit adds no coins and only
    // announces the pending sum with its source and duration.
    mWallet->CommitCoins(&flyFrom, 1.5f);
    // A hard assertion, because the lines below index the vector.
    ASSERT_EQ(coins.size(), 1u);
    EXPECT_EQ(coins[0].transaction, 15);
    EXPECT_EQ(coins[0].storedCoins, 15);
    EXPECT_EQ(coins[0].source, &flyFrom);
    EXPECT_FLOAT_EQ(coins[0].animationTime, 1.5f);
    EXPECT_EQ(mWallet->transaction, 0);
    EXPECT_EQ(mWallet->coinSource, nullptr);
    EXPECT_EQ(mWallet->animationTime, 0.0f);

    // The earnings wait for the next report, one line per source.
    EXPECT_TRUE(mAnalytics.reports.empty());
    mWallet->PushAnalytics();
    EXPECT_EQ(mAnalytics.reports, (std::vector<std::string>{"earn coin 10 gacha", "earn coin 5 video_free"}));
    EXPECT_TRUE(mWallet->coinsLogEarned.empty());

    // A plain add afterwards announces only its own coins.
    mWallet->AddCoins(3, CurrencyEngine::COINS_SOURCE_CHEAT);
    ASSERT_EQ(coins.size(), 2u);
    EXPECT_EQ(coins[1].transaction, 3);
    EXPECT_EQ(coins[1].source, nullptr);
}

TEST_F(CurrencyEngineTests, EarnedCoinsSumPerSourceUntilReported) {
    mWallet->AddCoins(20, CurrencyEngine::COINS_SOURCE_GACHA);
    mWallet->CollectCoins(7, CurrencyEngine::COINS_SOURCE_GACHA);
    mWallet->AddCoins(100, CurrencyEngine::COINS_SOURCE_INGAME);
    mWallet->PushAnalytics();
    // Both ways of earning feed one sum per source, so 20 added and 7 collected become 27. The
    // core line comes before the gacha line although gacha was earned first: the report does not
    // follow the order of earning.
    EXPECT_EQ(mAnalytics.reports, (std::vector<std::string>{"earn coin 100 core", "earn coin 27 gacha"}));
    mAnalytics.reports.clear();
    // The first push emptied the sums, so a second one has nothing to send.
    mWallet->PushAnalytics();
    EXPECT_TRUE(mAnalytics.reports.empty());
}

TEST_F(CurrencyEngineTests, TicketsAnnounceTheChangeWithItsSourceAndReport) {
    engine::Transform& button = mWorld.CreateObject("FreeTickets").GetTransform();
    mWallet->AddTickets(5, CurrencyEngine::TICKETS_SOURCE_SHOPFREE, &button);
    mWallet->RemoveTickets(3, "continue");
    mWallet->AddTickets(2, CurrencyEngine::TICKETS_SOURCE_DAILYTASKS);

    EXPECT_EQ(mWallet->GetTickets(), 4);
    EXPECT_EQ(mStore.GetInt("ticks"), 4);
    // Unlike coins, tickets announce a signed change: 5 - 3 + 2 leaves 4. The button is the source
    // of the first change only, as it is cleared after each announcement.
    EXPECT_EQ(tickets, (std::vector<int>{5, -3, 2}));
    EXPECT_EQ(ticketSources, (std::vector<engine::Transform*>{&button, nullptr, nullptr}));
    EXPECT_EQ(mWallet->ticketSource, nullptr);
    EXPECT_EQ(mAnalytics.reports, (std::vector<std::string>{"earn ticket 5 shop_free", "spend ticket 3 continue",
                                                            "earn ticket 2 daily_task"}));
    EXPECT_TRUE(coins.empty());
}

TEST_F(CurrencyEngineTests, WithoutAnalyticsTheReportsAreLogLines) {
    // The wallet falls back to log lines when no telemetry is set. The pointer needs no restoring
    // here, since the fixture clears it in TearDown anyway.
    IEconomyAnalytics::current = nullptr;
    engine::LogCapture log;
    mWallet->RemoveCoins("gacha", 40);
    mWallet->AddTickets(2, CurrencyEngine::TICKETS_SOURCE_CHEAT);
    EXPECT_TRUE(log.Contains("LogSpendVirtualCurrency: itemName gacha, currencyName coin, value 40"));
    EXPECT_TRUE(log.Contains("LogEarnVirtualCurrency: currencyName ticket, value 2, item_name cheat"));
}

// Adds no wallet in SetUp, so a test can choose the store and flags before the wallet starts.
class CurrencyEngineStartTests : public economytest::EconomyFixture {};

TEST_F(CurrencyEngineStartTests, TestModeStartsWithFiveThousandCoins) {
    MarkStoreCurrent();
    mStore.SetInt("coins", 12);
    AddPlayerData();
    PlayerData::testMode = true;
    CurrencyEngine& wallet = AddManager<CurrencyEngine>("CurrencyEngine");
    // Adding the component does not yet apply test mode; the first frame does, replacing the
    // stored 12 with 5000.
    EXPECT_EQ(wallet.GetCoins(), 12);
    Frame();
    // The flag is static and would carry over into later tests, so it is reset before the last
    // check.
    PlayerData::testMode = false;
    EXPECT_EQ(wallet.GetCoins(), 5000);
}

}  // namespace
