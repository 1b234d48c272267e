// What images put in the draw list: fills, nine slices and the inverse mask's cover.
#include "UiFixture.h"

#include "engine/components/Camera.h"
#include "engine/components/Text.h"
#include "engine/log/LogCapture.h"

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

namespace {

// A label on a world canvas, as a gameplay component would put one over a pickup: a canvas in
// world mode at the pickup, scaled down to metres, with a text child whose colour carries the alpha.
TEST_F(Fills, AWorldCanvasLabelIsDrawnWhereItsCameraSeesIt) {
    engine::GameObject& cameraObject = mWorld.CreateObject("Camera");
    cameraObject.GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
    auto* camera = cameraObject.AddComponent<engine::Camera>();
    engine::GameObject& label = mWorld.CreateObject("Label");
    label.GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
    label.GetTransform().SetLocalScale({0.01f, 0.01f, 0.01f});
    auto* canvas = label.AddComponent<engine::Canvas>();
    canvas->renderMode = engine::CanvasRenderMode::WorldSpace;
    canvas->worldCamera.Reset(camera);
    label.AddComponent<engine::RectTransform>()->sizeDelta = {300.0f, 100.0f};
    engine::GameObject& textObject = MakeRect(label, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* text = textObject.AddComponent<engine::Text>();
    text->SetText("+10 <sprite name=\"Coin\">");
    text->SetFontSize(60.0f);
    text->SetColor({1.0f, 0.9f, 0.2f, 0.5f});
    engine::LogCapture log;
    Frame();
    const auto [lo, hi] = Bounds();
    ASSERT_FALSE(mUi.DrawList().Vertices.empty());
    // Centred on the screen, where the camera looks, and small: 3 m x 1 m at 10 m.
    EXPECT_NEAR((lo.x + hi.x) * 0.5f, 540.0f, 60.0f);
    EXPECT_NEAR((lo.y + hi.y) * 0.5f, 960.0f, 60.0f);
    EXPECT_LT(hi.x - lo.x, 700.0f);
    EXPECT_NEAR(mUi.DrawList().Vertices.front().Color.a, 0.5f, 1e-4f);
    EXPECT_FALSE(log.ContainsPart("inline sprite"));
}

TEST_F(Fills, AnUnknownInlineSpriteIsNamedOnceAndTheTextStillShows) {
    engine::GameObject& canvas = MakeCanvas();
    engine::GameObject& object = MakeRect(canvas, {0, 0}, {1, 0}, {0, 100}, {0, 120});
    object.AddComponent<engine::Text>()->SetText("a <sprite name=\"Nope\"> b");
    engine::LogCapture log;
    Frame();
    Frame();
    EXPECT_TRUE(log.ContainsPart("no inline sprite \"Nope\""));
    EXPECT_GT(mUi.DrawList().Vertices.size(), 0u);
}

} // namespace
