/*
 * Cuts corners off an outline one triangle at a time until two corners remain. Triangulate uses
 * the sign of Area to list the point indices counter-clockwise, and Snip decides whether a corner
 * can go. Only that index list shrinks, so the results refer to the caller's original point order.
 */
#include "street/Triangulator.h"

#include <algorithm>

namespace {
// Below this (twice the area of a corner) a corner counts as straight, not convex.
constexpr float kEpsilon = 1e-6f;
}

float Triangulator::Area() const {
    const int n = static_cast<int>(mPoints.size());
    float area = 0.0f;
    // p trails q and starts at the last point, which includes the closing edge. A
    // counter-clockwise unit square sums to 2 and returns 1.
    for (int p = n - 1, q = 0; q < n; p = q++) {
        area += mPoints[static_cast<size_t>(p)].x * mPoints[static_cast<size_t>(q)].y -
                mPoints[static_cast<size_t>(q)].x * mPoints[static_cast<size_t>(p)].y;
    }
    return area * 0.5f;
}

std::vector<uint32_t> Triangulator::Triangulate() const {
    std::vector<uint32_t> indices;
    const int n = static_cast<int>(mPoints.size());
    if (n < 3) return indices;
    indices.reserve(static_cast<size_t>(n - 2) * 3);

    // Work on a counter-clockwise order, so a convex corner has a positive area.
    std::vector<int> order(static_cast<size_t>(n));
    const bool counterClockwise = Area() > 0.0f;
    for (int i = 0; i < n; ++i) order[static_cast<size_t>(i)] = counterClockwise ? i : n - 1 - i;

    int nv = n;
    // Allows two laps without a cut before giving up; each cut restarts the count.
    int attempts = 2 * nv;
    for (int v = nv - 1; nv > 2;) {
        if (attempts-- <= 0) break; // not a simple polygon
        // u, v and w are neighbors with wrap-around. For four points the first try is 3, 0, 1 and
        // the next 0, 1, 2.
        int u = v;
        if (nv <= u) u = 0;
        v = u + 1;
        if (nv <= v) v = 0;
        int w = v + 1;
        if (nv <= w) w = 0;
        if (!Snip(u, v, w, nv, order)) continue;
        // Stored clockwise: a, c, b of the counter-clockwise ear.
        indices.push_back(static_cast<uint32_t>(order[static_cast<size_t>(u)]));
        indices.push_back(static_cast<uint32_t>(order[static_cast<size_t>(w)]));
        indices.push_back(static_cast<uint32_t>(order[static_cast<size_t>(v)]));
        order.erase(order.begin() + v);
        --nv;
        attempts = 2 * nv;
    }
    return indices;
}

bool Triangulator::Snip(int u, int v, int w, int n, const std::vector<int>& order) const {
    const glm::vec2 a = mPoints[static_cast<size_t>(order[static_cast<size_t>(u)])];
    const glm::vec2 b = mPoints[static_cast<size_t>(order[static_cast<size_t>(v)])];
    const glm::vec2 c = mPoints[static_cast<size_t>(order[static_cast<size_t>(w)])];
    // Twice the signed area of a, b, c: (0,0), (1,0), (1,1) gives 1 and passes, while a reflex
    // corner is negative.
    if ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) < kEpsilon) return false;
    for (int p = 0; p < n; ++p) {
        if (p == u || p == v || p == w) continue;
        if (InsideTriangle(a, b, c, mPoints[static_cast<size_t>(order[static_cast<size_t>(p)])])) return false;
    }
    return true;
}

bool Triangulator::InsideTriangle(const glm::vec2& a, const glm::vec2& b, const glm::vec2& c, const glm::vec2& p) {
    const float c1 = (c.x - b.x) * (p.y - b.y) - (c.y - b.y) * (p.x - b.x);
    const float c2 = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    const float c3 = (a.x - c.x) * (p.y - c.y) - (a.y - c.y) * (p.x - c.x);
    // Expects a, b, c counter-clockwise, which Snip's area test has settled by then. Points on an
    // edge count as inside and block the cut.
    return c1 >= 0.0f && c2 >= 0.0f && c3 >= 0.0f;
}
