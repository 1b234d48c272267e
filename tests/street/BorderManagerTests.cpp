/*
 * Runs a BorderManager in a game world with four 25 m fence pieces on each side of a street 16 m
 * wide, and checks the x limits it reports, when its fences are drawn and how pieces left behind
 * jump ahead of the runner. The fixture builds everything under an inactive owner, so a test can
 * still change fields before Start activates it and steps one frame. After that the tests move the
 * runner or call ActivateBorders and read the pieces back.
 */
#include "StreetGame.h"

#include "engine/components/MeshRenderer.h"
#include "street/BorderManager.h"

#include <gtest/gtest.h>

namespace {

using streettest::StreetGame;

class BorderManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game.Initialised());
        engine::GameObject& object = game.World().CreateObject("Borders", nullptr, false);
        borders = object.AddComponent<BorderManager>();
        for (int i = 0; i < 4; ++i) {
            // Both sides get centres at z = 12.5, 37.5, 62.5 and 87.5; the 25 m step matches the
            // fenceLength expected after Start.
            borders->bordersLeft.emplace_back(&Piece(object, -8.0f, 12.5f + 25.0f * static_cast<float>(i)));
            borders->bordersRight.emplace_back(&Piece(object, 8.0f, 12.5f + 25.0f * static_cast<float>(i)));
        }
        runner = &game.World().CreateObject("Runner");
        runner->SetTag("Player");
    }
    engine::GameObject& Piece(engine::GameObject& parent, float x, float z) {
        engine::GameObject& piece = game.World().CreateObject("Fence", &parent.GetTransform());
        piece.GetTransform().SetPosition({x, 0.0f, z});
        piece.AddComponent<engine::MeshRenderer>();
        return piece;
    }
    void Start() {
        borders->GetGameObject().SetActive(true);
        game.Engine().Step();
    }
    int VisiblePieces() const {
        int visible = 0;
        for (auto* side : {&borders->bordersLeft, &borders->bordersRight}) {
            for (const auto& piece : *side) visible += piece->GetComponent<engine::MeshRenderer>()->Enabled() ? 1 : 0;
        }
        return visible;
    }

    StreetGame game{"borders"};
    BorderManager* borders = nullptr;
    engine::GameObject* runner = nullptr;
};

TEST_F(BorderManagerTest, LimitsAreTheFirstPiecesOfEachSide) {
    Start();
    EXPECT_EQ(BorderManager::instance, borders);
    EXPECT_EQ(IStreetBorders::current, borders);
    EXPECT_FLOAT_EQ(borders->fenceLength, 25.0f);
    EXPECT_FLOAT_EQ(borders->GetLevelMinX(0.0f), -8.0f);
    EXPECT_FLOAT_EQ(borders->GetLevelMaxX(1000.0f), 8.0f);
    // The limits themselves count as outside, although GetLevelRandomX below may return them.
    const std::pair<float, bool> inside[] = {{-8.0f, false}, {-7.99f, true}, {0.0f, true}, {7.99f, true}, {8.0f, false}, {30.0f, false}};
    for (const auto& [x, expected] : inside) EXPECT_EQ(borders->IsInside(x, 5.0f), expected) << x;
    for (int i = 0; i < 200; ++i) {
        const float x = borders->GetLevelRandomX(0.0f);
        ASSERT_GE(x, -8.0f);
        ASSERT_LE(x, 8.0f);
    }
}

TEST_F(BorderManagerTest, FencesShowOnlyWhenTurnedOn) {
    Start();
    EXPECT_EQ(VisiblePieces(), 0);
    borders->ActivateBorders(false);  // the current value: nothing
    EXPECT_EQ(VisiblePieces(), 0);
    borders->ActivateBorders(true);
    EXPECT_TRUE(borders->hasBorders);
    EXPECT_EQ(VisiblePieces(), 8);
    // Hiding one piece by hand makes a repeated call detectable: if it enabled the renderers
    // again, the count would be 8, not 7.
    borders->bordersLeft[0]->GetComponent<engine::MeshRenderer>()->SetEnabled(false);
    borders->ActivateBorders(true);  // unchanged: the hidden piece stays hidden
    EXPECT_EQ(VisiblePieces(), 7);
}

TEST_F(BorderManagerTest, PiecesFarBehindTheRunnerJumpAhead) {
    borders->hasBorders = true;
    Start();
    runner->GetTransform().SetPosition({0.0f, 0.0f, 100.0f});
    game.Engine().Step();
    // Far end of the first piece: 12.5 - 12.5 + 25 = 25 < 100 - 50, so it moves 4 x 25 forward;
    // the second's far end is exactly 50 and stays.
    EXPECT_FLOAT_EQ(borders->bordersLeft[0]->GetTransform().Position().z, 112.5f);
    EXPECT_FLOAT_EQ(borders->bordersRight[0]->GetTransform().Position().z, 112.5f);
    EXPECT_FLOAT_EQ(borders->bordersLeft[1]->GetTransform().Position().z, 37.5f);
    // With the runner at 500 the second piece's far end, 50, lies well short of 500 - 50 = 450, so
    // only the switch keeps it in place.
    borders->ActivateBorders(false);
    runner->GetTransform().SetPosition({0.0f, 0.0f, 500.0f});
    game.Engine().Step();
    EXPECT_FLOAT_EQ(borders->bordersLeft[1]->GetTransform().Position().z, 37.5f);  // hidden fences stay
}

} // namespace
