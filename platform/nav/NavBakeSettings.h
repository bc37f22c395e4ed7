// The settings of a navigation bake: the agent it is cut for and the resolution of the grid.
#pragma once

namespace platform {

struct NavBakeSettings {
    float agentRadius = 0.4f;   // metres kept clear of walls and obstacles
    float agentHeight = 1.8f;   // clearance an agent needs overhead
    float maxClimb = 0.4f;      // highest step an agent walks up
    float maxSlope = 45.f;      // degrees; steeper ground is not walkable
    float cellSize = 0.25f;     // horizontal grid step; finer is slower to bake
    // Vertical grid step. Mesh heights come out between 0 and one step above the ground, so a
    // fine step keeps agents standing on it (half a step is taken off every height).
    float cellHeight = 0.02f;
};

}  // namespace platform
