#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace engine {

// How the surface is cut into cells and tiles and which agent it is built for. Cells and tiles are
// sized for the road: curbs lower than AgentClimb are walked over, a lane is many cells wide.
struct NavSurfaceSettings {
    float CellSize = 0.3f;        // metres across a cell
    float CellHeight = 0.2f;      // metres up a cell
    int TileSizeCells = 64;       // cells along a tile's side
    float AgentRadius = 0.5f;
    float AgentHeight = 2.0f;
    float AgentClimb = 0.4f;      // highest step walked over
    float AgentSlopeDegrees = 45.0f;
    float MinRegionArea = 8.0f;   // square cells; smaller islands are dropped
    int MaxAgents = 32;           // the crowd's fixed capacity
    // Frames from a rebuild request to the adoption of its tiles: 1 adopts at the start of the next
    // frame. The same count every run, so how fast the worker is never shows in a run.
    int AdoptAfterFrames = 1;
};

// One solid collider's triangles in world space, with the box around them.
struct NavSource {
    glm::vec3 BoundsMin{0.0f};
    glm::vec3 BoundsMax{0.0f};
    std::vector<float> Vertices; // x, y, z per vertex
    std::vector<int> Triangles;  // three indices per triangle
};

// A jump link between two surface points, crossed by agents along the straight line.
struct NavLinkDesc {
    glm::vec3 Start{0.0f};
    glm::vec3 End{0.0f};
    float Radius = 1.0f;
    bool Bidirectional = false;
};

// An agent's movement limits.
struct NavAgentParams {
    float Radius = 0.5f;
    float Height = 2.0f;
    float Speed = 3.5f;         // m/s
    float Acceleration = 8.0f;  // m/s^2
    float StoppingDistance = 0.0f;
};

using NavAgentId = int;
constexpr NavAgentId kNoNavAgent = -1;

} // namespace engine
