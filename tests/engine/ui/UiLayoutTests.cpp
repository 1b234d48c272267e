// Canvas fit and rect layout: where rectangles land for anchors, pivots and screens of other shapes.
#include "UiFixture.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/components/Text.h"
#include "tests/support/AllocationCounter.h"

namespace {

// CanvasSize is Screen divided by Scale: 540 x 1200 at 0.5 gives 1080 x 2400.
struct FitCase {
    glm::ivec2 Screen;
    float Scale;
    glm::vec2 CanvasSize;
};

// Not derived from UiFixture, because the screen size comes from the parameter and UiFixture needs
// it at construction. The test builds its own fixture instead.
class CanvasFit : public ::testing::TestWithParam<FitCase> {};

// The portrait reference always shows whole; the canvas grows along the screen's longer side.
TEST_P(CanvasFit, FitsTheReferenceToTheScreen) {
    // UiFixture is a gtest Test, whose TestBody is pure virtual. The empty override makes it
    // possible to create one as a plain local object.
    struct Fixture : uitest::UiFixture {
        explicit Fixture(glm::ivec2 s) : UiFixture(s) {}
        void TestBody() override {}
    } f(GetParam().Screen);
    engine::GameObject& canvas = f.MakeCanvas();
    f.Frame();
    const auto* c = canvas.GetComponent<engine::Canvas>();
    EXPECT_NEAR(c->ScaleFactor(), GetParam().Scale, 1e-5f);
    EXPECT_NEAR(c->Size().x, GetParam().CanvasSize.x, 1e-2f);
    EXPECT_NEAR(c->Size().y, GetParam().CanvasSize.y, 1e-2f);
}

// The scale is the smaller of width / 1080 and height / 1920. For 1536 x 2048 these are 1.42 and
// 1.067, so the height decides and the width becomes 1536 / 1.067 = 1440.
INSTANTIATE_TEST_SUITE_P(Screens, CanvasFit,
                         ::testing::Values(FitCase{{1080, 1920}, 1.0f, {1080, 1920}}, FitCase{{540, 960}, 0.5f, {1080, 1920}},
                                           FitCase{{1080, 1080}, 0.5625f, {1920, 1920}},
                                           FitCase{{540, 1200}, 0.5f, {1080, 2400}},
                                           FitCase{{1536, 2048}, 1.0666667f, {1440, 1920}}));

struct AnchorCase {
    glm::vec2 AnchorMin, AnchorMax, Position, Size, Pivot;
    glm::vec2 ExpectedMin, ExpectedSize; // in a 1080 x 1920 canvas
};

// Also used by plain TEST_F tests below, which have no parameter and so must not call GetParam().
class Anchors : public uitest::UiFixture, public ::testing::WithParamInterface<AnchorCase> {};

TEST_P(Anchors, PlaceTheRectInItsParent) {
    const AnchorCase& c = GetParam();
    engine::GameObject& canvas = MakeCanvas();
    engine::GameObject& rect = MakeRect(canvas, c.AnchorMin, c.AnchorMax, c.Position, c.Size, c.Pivot);
    Frame();
    const engine::UiRect& r = rect.GetComponent<engine::RectTransform>()->CanvasRect();
    EXPECT_NEAR(r.Min.x, c.ExpectedMin.x, 1e-3f);
    EXPECT_NEAR(r.Min.y, c.ExpectedMin.y, 1e-3f);
    EXPECT_NEAR(r.Size.x, c.ExpectedSize.x, 1e-3f);
    EXPECT_NEAR(r.Size.y, c.ExpectedSize.y, 1e-3f);
}

// Size is added to the span between the anchors, and Position moves the pivot away from its place
// in that span. First row: the anchors meet at (540, 960), the offset puts the pivot at (550,
// 980), and taking off half of 200 x 100 gives a minimum of (450, 930).
INSTANTIATE_TEST_SUITE_P(
    Table, Anchors,
    ::testing::Values(
        // Centred, offset.
        AnchorCase{{0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {200, 100}, {0.5f, 0.5f}, {450, 930}, {200, 100}},
        // Stretched with a margin.
        AnchorCase{{0, 0}, {1, 1}, {0, 0}, {-100, -200}, {0.5f, 0.5f}, {50, 100}, {980, 1720}},
        // Top-right corner, pivot at the corner.
        AnchorCase{{1, 1}, {1, 1}, {-20, -30}, {100, 50}, {1, 1}, {960, 1840}, {100, 50}},
        // A full-width strip at the bottom, pivot at its bottom.
        AnchorCase{{0, 0}, {1, 0}, {0, 60}, {-120, 640}, {0.5f, 0}, {60, 60}, {960, 640}},
        // Anchors spanning the left half, pivot bottom-left.
        AnchorCase{{0, 0}, {0.5f, 1}, {5, 0}, {0, 0}, {0, 0}, {5, 0}, {540, 1920}}));

TEST_F(Anchors, ChildrenFollowTheirParentAndItsScale) {
    engine::GameObject& canvas = MakeCanvas();
    engine::GameObject& parent = MakeRect(canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400});
    engine::GameObject& child = MakeRect(parent, {0, 0}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Frame();
    // The parent spans 340 to 740 across, and the child takes the lower-left half of it, 200 wide.
    EXPECT_NEAR(child.GetComponent<engine::RectTransform>()->CanvasRect().Min.x, 340.0f, 1e-3f);
    EXPECT_NEAR(child.GetComponent<engine::RectTransform>()->CanvasRect().Size.x, 200.0f, 1e-3f);
    // Scaling the parent about its pivot (the centre) scales the child with it.
    parent.GetTransform().SetLocalScale({2.0f, 2.0f, 1.0f});
    // CanvasRect is worked out during layout, so the new scale shows only after another frame.
    Frame();
    const engine::UiRect& r = child.GetComponent<engine::RectTransform>()->CanvasRect();
    // Doubled about (540, 960), the parent is 800 wide and starts at (140, 560). The child shares
    // that corner and grows from 200 to 400.
    EXPECT_NEAR(r.Min.x, 140.0f, 1e-3f);
    EXPECT_NEAR(r.Size.x, 400.0f, 1e-3f);
    EXPECT_NEAR(r.Min.y, 560.0f, 1e-3f);
}

TEST_F(Anchors, NothingIsAllocatedWhileNothingChanges) {
    engine::GameObject& canvas = MakeCanvas();
    // Sliced images and a label with markup are used, so the check covers more than plain quads.
    for (int i = 0; i < 20; ++i) {
        engine::GameObject& rect = MakeRect(canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, i * 10.0f}, {300, 80});
        AddImage(rect).type = engine::ImageType::Sliced;
    }
    engine::GameObject& label = MakeRect(canvas, {0, 0}, {1, 0}, {0, 100}, {0, 120});
    label.AddComponent<engine::Text>()->SetText("Score <color=#FF0000>12</color>");
    // The first frames may allocate while things are built and buffers grow. Counting starts only
    // after them.
    Frame();
    Frame();
    const uint64_t before = engine::bench::AllocationCount();
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(engine::bench::AllocationCount(), before);
    // Guards against an empty pass: if nothing were drawn, nothing would be allocated either.
    // Twenty images at four vertices each are the least to expect.
    EXPECT_GT(mUi.DrawList().Vertices.size(), 20u * 4u);
}

} // namespace
