// What every navigation bake checks and cuts from its input, whichever library bakes it.
#include "platform/nav/NavBakeInput.h"

#include <algorithm>
#include <cmath>

namespace platform {

// Returns the first problem found. NaN and infinity are refused along with values out of range, so
// no later grid arithmetic has to deal with them.
std::string checkBakeSettings(const NavBakeSettings& s) {
    const auto positive = [](float v) { return std::isfinite(v) && v > 0.f; };
    const auto nonNegative = [](float v) { return std::isfinite(v) && v >= 0.f; };
    if (!positive(s.cellSize) || !positive(s.cellHeight)) return "cell size and height must be > 0";
    if (!positive(s.agentHeight)) return "agent height must be > 0";
    if (!nonNegative(s.agentRadius) || !nonNegative(s.maxClimb)) {
        return "agent radius and climb must be >= 0";
    }
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(s.maxSlope > 0.f && s.maxSlope < 90.f)) return "max slope must lie between 0 and 90 degrees";
    return {};
}

// The outline of a box seen from above: the convex hull of its eight corners on the xz plane.
std::vector<float> obstacleFootprint(const NavObstacleBox& box, float& ymin, float& ymax) {
    std::vector<Vec2> pts;
    ymin = INFINITY;
    ymax = -INFINITY;
    const Vec3 h = box.halfExtents;
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i choose the signs: i = 5 (binary 101) is the corner +x, -y, +z.
        const Vec3 local{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
        const Vec3 p = box.pose.position + box.pose.rotation * local;
        pts.push_back({p.x, p.z});
        ymin = std::min(ymin, p.y);
        ymax = std::max(ymax, p.y);
    }
    // The hull is built in one sweep that relies on this order: by x, then by world z, which Vec2
    // holds in y.
    std::sort(pts.begin(), pts.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    const auto cross = [](Vec2 o, Vec2 a, Vec2 b) {
        // Positive when o, a, b turn left. The loops below drop a point at zero or less, which
        // removes duplicates and points on a straight edge as well.
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    std::vector<Vec2> hull(pts.size() * 2);
    std::size_t k = 0;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
        hull[k++] = pts[i];
    }
    // The way back along the other side. `lower` keeps it from popping points of the finished
    // first chain.
    for (std::size_t i = pts.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
        hull[k++] = pts[i];
    }
    // The sweep ends on the point it began with, so that repeat is cut. For an upright box the
    // eight corners fall on four points, k ends at 5 and four remain.
    hull.resize(k > 1 ? k - 1 : k);
    std::vector<float> verts;
    for (const Vec2 p : hull) verts.insert(verts.end(), {p.x, 0.f, p.y});
    return verts;
}

}  // namespace platform
