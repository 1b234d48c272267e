/*
 * Checks the triangulator by its results instead of comparing exact index lists, so another valid
 * split of a polygon passes too. Each sample polygon is tried in both windings, and its triangles
 * must have the right count, the right facing and the polygon's total area. Inputs that cannot be
 * split properly are tested separately.
 */
#include "street/Triangulator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Positive for counter-clockwise corners, negative for clockwise ones and zero when they lie on a
// line. (0,0), (4,0), (0,3) gives 0.5 * 4 * 3 = 6.
float SignedArea(const glm::vec2& a, const glm::vec2& b, const glm::vec2& c) {
    return 0.5f * ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
}

// Walking the same outline backwards flips its winding and so the sign of its area.
std::vector<glm::vec2> Reversed(std::vector<glm::vec2> points) {
    return {points.rbegin(), points.rend()};
}

struct Case {
    std::string name;
    std::vector<glm::vec2> points;
};

// All are listed counter-clockwise. The L, the U and the star have inward corners, where a
// triangle cut carelessly would lie outside; the collinear run has a corner on a straight edge.
std::vector<Case> SimplePolygons() {
    std::vector<glm::vec2> hexagon;
    for (int i = 0; i < 6; ++i) {
        const float a = static_cast<float>(i) * 3.14159265f / 3.0f;
        hexagon.emplace_back(2.0f * std::cos(a), 2.0f * std::sin(a));
    }
    std::vector<glm::vec2> star;
    for (int i = 0; i < 10; ++i) {
        const float a = static_cast<float>(i) * 3.14159265f / 5.0f;
        // Even points are tips at radius 3 and odd ones notches at 1.2, which gives five inward
        // corners.
        const float r = (i % 2 == 0) ? 3.0f : 1.2f;
        star.emplace_back(r * std::cos(a), r * std::sin(a));
    }
    return {
        {"triangle", {{0, 0}, {4, 0}, {0, 3}}},
        {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
        {"hexagon", hexagon},
        {"L shape", {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}}},
        {"U shape", {{0, 0}, {5, 0}, {5, 4}, {4, 4}, {4, 1}, {1, 1}, {1, 4}, {0, 4}}},
        {"star", star},
        {"collinear run", {{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}}},
    };
}

TEST(Triangulator, CoversSimplePolygonsInEitherWinding) {
    for (const Case& c : SimplePolygons()) {
        for (const bool reverse : {false, true}) {
            const std::vector<glm::vec2> points = reverse ? Reversed(c.points) : c.points;
            const Triangulator triangulator(points);
            const std::vector<uint32_t> indices = triangulator.Triangulate();
            SCOPED_TRACE(c.name + (reverse ? " reversed" : ""));
            // A polygon with n corners splits into n - 2 triangles: the star's 10 points give 8
            // triangles, or 24 indices.
            ASSERT_EQ(indices.size(), (points.size() - 2) * 3);
            float area = 0.0f;
            for (size_t i = 0; i < indices.size(); i += 3) {
                // Checked before the indices are used to read the points; a fatal failure stops
                // the test before a read out of range.
                for (size_t k = 0; k < 3; ++k) ASSERT_LT(indices[i + k], points.size());
                const float triangle = SignedArea(points[indices[i]], points[indices[i + 1]], points[indices[i + 2]]);
                // Clockwise in the xy plane: the front face for a camera looking along +z.
                EXPECT_LE(triangle, 0.0f);
                area += -triangle;
            }
            // Since no triangle faces the wrong way, a gap makes the sum too small and an overlap
            // too large. The L shape must add up to 5. Area depends on the winding for its sign,
            // hence the absolute value.
            EXPECT_NEAR(area, std::abs(triangulator.Area()), 1e-4f);
        }
    }
}

TEST(Triangulator, SquareGivesTwoTriangles) {
    EXPECT_EQ(Triangulator({{0, 0}, {1, 0}, {1, 1}, {0, 1}}).Triangulate().size(), 6u);
}

TEST(Triangulator, DegenerateInputGivesWhatItCan) {
    // Fewer than three points enclose nothing, so the result is empty.
    EXPECT_TRUE(Triangulator({}).Triangulate().empty());
    EXPECT_TRUE(Triangulator({{0, 0}, {1, 1}}).Triangulate().empty());
    // All on one line: no corner is convex.
    EXPECT_TRUE(Triangulator({{0, 0}, {1, 0}, {2, 0}, {3, 0}}).Triangulate().empty());
    // A bow tie crosses itself: clipping stops, and what was found stays in range.
    const std::vector<glm::vec2> bowTie{{0, 0}, {2, 2}, {2, 0}, {0, 2}};
    const std::vector<uint32_t> indices = Triangulator(bowTie).Triangulate();
    // Four points allow at most two triangles, and a result cut short must still consist of whole
    // ones.
    EXPECT_LE(indices.size(), 6u);
    EXPECT_EQ(indices.size() % 3, 0u);
    for (uint32_t index : indices) EXPECT_LT(index, bowTie.size());
}

} // namespace
