// What images put in the draw list: fills, nine slices and the inverse mask's cover.
#include "UiFixture.h"

#include <algorithm>

namespace {

class Fills : public uitest::UiFixture {
protected:
    engine::Image& FilledImage(engine::FillMethod method, int origin, float amount) {
        engine::GameObject& canvas = MakeCanvas();
        engine::GameObject& object = MakeRect(canvas, {0, 0}, {0, 0}, {100, 100}, {400, 200}, {0, 0});
        engine::Image& image = AddImage(object);
        image.type = engine::ImageType::Filled;
        image.fillMethod = method;
        image.fillOrigin = origin;
        image.fillAmount = amount;
        return image;
    }
    // Bounding box of every vertex drawn.
    std::pair<glm::vec2, glm::vec2> Bounds() const {
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (const engine::UiVertex& v : mUi.DrawList().Vertices) {
            lo = glm::min(lo, v.Position);
            hi = glm::max(hi, v.Position);
        }
        return {lo, hi};
    }
    // Area covered by the drawn triangles.
    float Area() const {
        const auto& list = mUi.DrawList();
        float area = 0.0f;
        for (size_t i = 0; i + 2 < list.Indices.size(); i += 3) {
            const glm::vec2 a = list.Vertices[list.Indices[i]].Position;
            const glm::vec2 b = list.Vertices[list.Indices[i + 1]].Position;
            const glm::vec2 c = list.Vertices[list.Indices[i + 2]].Position;
            area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
        }
        return area;
    }
};

struct FillCase {
    engine::FillMethod Method;
    int Origin;
    float Amount;
    glm::vec2 Min, Max;
    float Area;
};

class FillTable : public Fills, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillTable, CoversItsShareOfTheRect) {
    const FillCase& c = GetParam();
    FilledImage(c.Method, c.Origin, c.Amount);
    Frame();
    const auto [lo, hi] = Bounds();
    EXPECT_NEAR(lo.x, c.Min.x, 1e-2f);
    EXPECT_NEAR(lo.y, c.Min.y, 1e-2f);
    EXPECT_NEAR(hi.x, c.Max.x, 1e-2f);
    EXPECT_NEAR(hi.y, c.Max.y, 1e-2f);
    EXPECT_NEAR(Area(), c.Area, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FillTable,
    ::testing::Values(FillCase{engine::FillMethod::Horizontal, 0, 0.25f, {100, 100}, {200, 300}, 20000},
                      FillCase{engine::FillMethod::Horizontal, 1, 0.25f, {400, 100}, {500, 300}, 20000},
                      FillCase{engine::FillMethod::Vertical, 0, 0.5f, {100, 100}, {500, 200}, 40000},
                      FillCase{engine::FillMethod::Vertical, 1, 0.5f, {100, 200}, {500, 300}, 40000},
                      // Radial from the top, clockwise: half is the right half.
                      FillCase{engine::FillMethod::Radial360, 2, 0.5f, {300, 100}, {500, 300}, 40000},
                      // From the bottom, clockwise, a quarter: the bottom-left quarter.
                      FillCase{engine::FillMethod::Radial360, 0, 0.25f, {100, 100}, {300, 200}, 20000},
                      FillCase{engine::FillMethod::Radial360, 1, 1.0f, {100, 100}, {500, 300}, 80000}));

TEST_F(Fills, CounterClockwiseRadialTurnsTheOtherWay) {
    engine::Image& image = FilledImage(engine::FillMethod::Radial360, 2, 0.5f);
    image.fillClockwise = false;
    Frame();
    const auto [lo, hi] = Bounds();
    EXPECT_NEAR(lo.x, 100.0f, 1e-2f);
    EXPECT_NEAR(hi.x, 300.0f, 1e-2f);
}

TEST_F(Fills, EmptyFillDrawsNothing) {
    FilledImage(engine::FillMethod::Radial360, 0, 0.0f);
    Frame();
    EXPECT_TRUE(mUi.DrawList().Vertices.empty());
}

TEST_F(Fills, AnInverseMaskCoversEverythingButItsRect) {
    engine::GameObject& canvas = MakeCanvas();
    engine::GameObject& object = MakeRect(canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200});
    engine::Image& image = AddImage(object);
    image.coverOutside = true;
    Frame();
    // No sprite: the hole is the plain rect, covered too, so the cover is the whole screen.
    EXPECT_NEAR(Area(), 1080.0f * 1920.0f, 10.0f);
    image.sprite = "Sprites/NoSuchSprite";
    object.GetComponent<engine::RectTransform>()->sizeDelta = {0, 0};
    Frame();
    EXPECT_NEAR(Area(), 1080.0f * 1920.0f, 10.0f);
}

} // namespace
