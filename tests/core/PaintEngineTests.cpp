/*
 * Covers the two kinds of paint PaintEngine holds: amounts per colour gathered during a run, and
 * the monument paint, which is also written to the store. StartPaints builds the engine and runs
 * one frame, after which the shipped colours are loaded under the hash of their names. A test that
 * needs stored values therefore seeds the store before calling it.
 */
#include "core/PaintEngine.h"

#include "EconomyFixture.h"
#include "core/TextHash.h"
#include "engine/log/LogCapture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

class PaintEngineTests : public economytest::EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        UseAssets(economytest::RealAssets());
        MarkStoreCurrent();
    }

    // Player data is added first and the monument is set before the frame, because the frame is
    // what starts the engine. An empty path leaves it without a monument colour.
    PaintEngine& StartPaints(const std::string& monument = "Paints/Gold") {
        AddPlayerData();
        PaintEngine& paints = AddManager<PaintEngine>("PaintEngine");
        paints.monumentPaint = engine::AssetRef<DataPaint>(monument);
        Frame();
        return paints;
    }
};

TEST_F(PaintEngineTests, ShippedColoursLoadUnderTheHashOfTheirNames) {
    engine::LogCapture log;
    PaintEngine& paints = StartPaints();
    const char* names[] = {"Red", "Orange", "Yellow", "Green", "Cyan", "Blue", "Purple", "Pink", "Gold"};
    std::set<int> ids;
    for (const char* name : names) {
        const int id = TextHash::Of(name);
        ids.insert(id);
        ASSERT_NE(paints.GetPaint(id), nullptr) << name;
        EXPECT_EQ(paints.GetPaint(id)->id, id);
        EXPECT_EQ(paints.GetPaintAmount(id), 0);
    }
    // A set drops duplicates, so equal sizes show that no two names hash to the same id.
    EXPECT_EQ(ids.size(), std::size(names));
    EXPECT_EQ(paints.paints.size(), std::size(names));
    ASSERT_NE(paints.GetMonumentPaint(), nullptr);
    EXPECT_EQ(paints.GetMonumentPaint()->id, TextHash::Of("Gold"));
    EXPECT_FALSE(log.ContainsPart("error"));
}

// The run's paint per colour waits for the progress scene; the next run empties it.
TEST_F(PaintEngineTests, RunPaintAddsPerColourAndEmpties) {
    PaintEngine& paints = StartPaints();
    const int red = TextHash::Of("Red");
    const int blue = TextHash::Of("Blue");
    paints.AddPaint(red, 12);
    paints.AddPaint(red, 3);
    paints.AddPaint(blue, 4);
    EXPECT_EQ(paints.GetPaintAmount(red), 15);
    EXPECT_EQ(paints.GetPaintAmount(blue), 4);
    paints.Empty();
    EXPECT_EQ(paints.GetPaintAmount(red), 0);
    EXPECT_EQ(paints.GetPaintAmount(blue), 0);
    // Empty clears the amounts but keeps one entry per colour.
    EXPECT_EQ(paints.paintResources.size(), paints.paints.size());
}

TEST_F(PaintEngineTests, UnknownPaintIdIsLoggedAndNeverAdded) {
    PaintEngine& paints = StartPaints();
    const std::size_t known = paints.paintResources.size();
    const int unknown = TextHash::Of("Mauve");
    engine::LogCapture log;
    EXPECT_EQ(paints.GetPaint(unknown), nullptr);
    paints.AddPaint(unknown, 5);
    EXPECT_EQ(paints.GetPaintAmount(unknown), 0);
    // One line each from GetPaint, AddPaint and GetPaintAmount.
    EXPECT_EQ(log.Count("PaintEngine : unknown paint id " + std::to_string(unknown)), 3);
    EXPECT_EQ(paints.paintResources.size(), known);
    EXPECT_EQ(paints.paints.size(), known);
}

// The challenge bank survives restarts under "p" + the monument colour's id.
TEST_F(PaintEngineTests, MonumentPaintIsBankedInTheStore) {
    const std::string key = "p" + std::to_string(TextHash::Of("Gold"));
    // Stored before StartPaints, since the bank is read while the engine starts.
    mStore.SetInt(key, 250);
    PaintEngine& paints = StartPaints();
    EXPECT_EQ(paints.monumentPaintCount, 250);
    paints.AddPaintMonument(1200);
    EXPECT_EQ(paints.monumentPaintCount, 1450);
    EXPECT_EQ(mStore.GetInt(key), 1450);
    // A negative amount takes from the bank: 1450 - 1450 writes 0.
    paints.AddPaintMonument(-1450);
    EXPECT_EQ(mStore.GetInt(key), 0);
}

TEST_F(PaintEngineTests, WithoutMonumentPaintTheBankStaysInMemory) {
    engine::LogCapture log;
    PaintEngine& paints = StartPaints("");
    EXPECT_EQ(paints.GetMonumentPaint(), nullptr);
    EXPECT_TRUE(log.Contains("PaintEngine : no monument paint set"));
    paints.AddPaintMonument(30);
    EXPECT_EQ(paints.monumentPaintCount, 30);
    EXPECT_TRUE(log.Contains("PaintEngine : no monument paint; the banked paint is not stored"));
}

// The interface shade keeps hue and saturation and scales the brightness by 1.35, unclamped.
TEST(PaintEnginePrepare, InterfaceColourIsBrighterAndOpaque) {
    DataPaint record;
    record.color = engine::Color(0.8f, 0.4f, 0.2f, 0.5f);
    const DataPaint paint = PaintEngine::Prepare(record, "Red");
    EXPECT_EQ(paint.id, TextHash::Of("Red"));
    // 0.8 * 1.35 = 1.08, where a clamp would give 1.0. Green and blue scale by the same factor, to
    // 0.54 and 0.27.
    EXPECT_NEAR(paint.colorUI.r, 1.08f, 1e-5f);
    EXPECT_NEAR(paint.colorUI.g, 0.54f, 1e-5f);
    EXPECT_NEAR(paint.colorUI.b, 0.27f, 1e-5f);
    // The record's alpha of 0.5 is replaced in the interface shade, while the paint's own colour
    // keeps it.
    EXPECT_EQ(paint.colorUI.a, 1.0f);
    EXPECT_EQ(paint.color, record.color);
}

}  // namespace
