#pragma once

#include <glm/vec2.hpp>

#include <cstdint>
#include <vector>

// Ear-clipping triangulation of a simple polygon outline given in either winding.
class Triangulator {
public:
    explicit Triangulator(std::vector<glm::vec2> points) : mPoints(std::move(points)) {}

    // Indices into the points, three per triangle, each triangle clockwise in the xy plane (the
    // front face for a camera looking along +z). Fewer than three points give none; an outline that
    // is not simple gives the triangles found before clipping got stuck.
    [[nodiscard]] std::vector<uint32_t> Triangulate() const;
    // Positive for a counter-clockwise outline.
    [[nodiscard]] float Area() const;

private:
    [[nodiscard]] bool Snip(int u, int v, int w, int n, const std::vector<int>& order) const;
    [[nodiscard]] static bool InsideTriangle(const glm::vec2& a, const glm::vec2& b, const glm::vec2& c, const glm::vec2& p);

    std::vector<glm::vec2> mPoints;
};
