// What a navigation bake is cut from: ground triangles (walkable where flat enough) and solid
// obstacle boxes that nobody walks through or under.
#pragma once

#include <vector>

#include "platform/physics/CollisionShape.h"

namespace platform {

struct NavObstacleBox {
    Pose pose;
    Vec3 halfExtents{0.5f};
};

class NavGeometry {
public:
    // The side (b - a) x (c - a) points to is the top; it is walkable when flat enough.
    void addTriangle(Vec3 a, Vec3 b, Vec3 c);
    // The six faces of a box, wound outwards: its top is walkable ground, its sides are not.
    void addGroundBox(const Pose& pose, Vec3 halfExtents);
    void addObstacle(const Pose& pose, Vec3 halfExtents);

    const std::vector<float>& vertices() const { return vertices_; }  // x, y, z triples
    const std::vector<int>& triangles() const { return triangles_; }  // index triples
    const std::vector<NavObstacleBox>& obstacles() const { return obstacles_; }
    bool empty() const { return triangles_.empty(); }

private:
    int addVertex(Vec3 v);

    std::vector<float> vertices_;
    std::vector<int> triangles_;
    std::vector<NavObstacleBox> obstacles_;
};

}  // namespace platform
