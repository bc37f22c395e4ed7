// The stress field as a bare loop: the soldiers' look-reload-shoot cycle, their bursts, the
// bullets' flight and contacts, and the sight rays, written straight over plain arrays with no
// scene, components or physics service. It is the yardstick of what the game's own frame costs
// over the work itself: the same places, the same timings and the same geometric tests.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include <glm/geometric.hpp>

#include "platform/math/Math.h"

namespace bare {

using platform::Quat;
using platform::Vec3;

struct Box {
    Vec3 min{0.f};
    Vec3 max{0.f};
};

inline bool meets(const Box& a, const Box& b) {
    return glm::all(glm::lessThanEqual(a.min, b.max)) && glm::all(glm::lessThanEqual(b.min, a.max));
}

// Whether the segment from `o` along unit `d` (up to `length`) has a point in `b`; with `entry`,
// also where it comes in (0 for a start inside).
inline bool crosses(const Box& b, Vec3 o, Vec3 d, float length, float* entry = nullptr) {
    float enter = 0.f, leave = length;
    for (int i = 0; i < 3; ++i) {
        if (d[i] == 0.f) {
            if (o[i] < b.min[i] || o[i] > b.max[i]) return false;
            continue;
        }
        float t1 = (b.min[i] - o[i]) / d[i], t2 = (b.max[i] - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        enter = std::max(enter, t1);
        leave = std::min(leave, t2);
        if (enter > leave) return false;
    }
    if (entry) *entry = enter;
    return true;
}

// Entry distance of the segment into `b`; a start inside gives no entry. Negative when it misses.
inline float enters(const Box& b, Vec3 o, Vec3 d, float length) {
    float entry = 0.f;
    if (!crosses(b, o, d, length, &entry)) return -1.f;
    const bool inside = glm::all(glm::lessThanEqual(b.min, o)) && glm::all(glm::lessThanEqual(o, b.max));
    return inside ? -1.f : entry;
}

// A static bounding-volume tree over boxes, built once.
class Tree {
public:
    explicit Tree(std::vector<Box> boxes) : boxes_(std::move(boxes)) {
        order_.resize(boxes_.size());
        for (std::size_t i = 0; i < order_.size(); ++i) order_[i] = static_cast<int>(i);
        if (!boxes_.empty()) build(0, static_cast<int>(order_.size()));
    }

    // The nearest box the segment enters, or -1.
    int raycast(Vec3 o, Vec3 d, float length, int skip = -1) const {
        int best = -1;
        float reach = length;
        visit([&](const Box& b) { return crosses(b, o, d, reach); },
              [&](int i) {
                  if (i == skip) return;
                  const float e = enters(boxes_[i], o, d, reach);
                  if (e >= 0.f && (best < 0 || e < reach)) best = i, reach = e;
              });
        return best;
    }

    // Every box that meets `q`, handed to `found`.
    template <class F>
    void overlap(const Box& q, F&& found) const {
        visit([&](const Box& b) { return meets(b, q); }, [&](int i) { if (meets(boxes_[i], q)) found(i); });
    }

    const Box& box(int i) const { return boxes_[i]; }

private:
    struct Node {
        Box bounds;
        int first = 0, count = 0;  // a leaf's boxes in order_
        int left = -1, right = -1;
    };

    int build(int first, int count) {
        Node n;
        n.bounds = boxes_[order_[first]];
        for (int k = first; k < first + count; ++k) {
            n.bounds.min = glm::min(n.bounds.min, boxes_[order_[k]].min);
            n.bounds.max = glm::max(n.bounds.max, boxes_[order_[k]].max);
        }
        const int at = static_cast<int>(nodes_.size());
        nodes_.push_back(n);
        if (count <= 4) {
            nodes_[at].first = first;
            nodes_[at].count = count;
            return at;
        }
        const Vec3 size = n.bounds.max - n.bounds.min;
        const int axis = size.x > size.y && size.x > size.z ? 0 : (size.y > size.z ? 1 : 2);
        const auto mid = order_.begin() + first + count / 2;
        std::nth_element(order_.begin() + first, mid, order_.begin() + first + count, [&](int a, int b) {
            return boxes_[a].min[axis] + boxes_[a].max[axis] < boxes_[b].min[axis] + boxes_[b].max[axis];
        });
        const int left = build(first, count / 2);
        const int right = build(first + count / 2, count - count / 2);
        nodes_[at].left = left;
        nodes_[at].right = right;
        return at;
    }

    template <class Enter, class Leaf>
    void visit(Enter&& enter, Leaf&& leaf) const {
        if (nodes_.empty()) return;
        int stack[64];
        int top = 0;
        stack[top++] = 0;
        while (top > 0) {
            const Node& n = nodes_[stack[--top]];
            if (!enter(n.bounds)) continue;
            if (n.left < 0) {
                for (int k = n.first; k < n.first + n.count; ++k) leaf(order_[k]);
                continue;
            }
            stack[top++] = n.left;
            stack[top++] = n.right;
        }
    }

    std::vector<Box> boxes_;
    std::vector<int> order_;
    std::vector<Node> nodes_;
};

// The soldier's timings and the bullet's, as their templates give them.
struct Timings {
    float stand = 1.0f, reload = 1.6f, waitShoot = 1.0f;
    int burst = 3;
    float burstGap = 0.12f;
    float bulletSpeed = 28.f;
    Vec3 bulletHalf{0.125f, 0.125f, 0.35f};
    float aimHeight = 1.65f, overshoot = 10.f, arrive = 0.05f;
    float coverRayHeight = 0.2f, coverRayLength = 1.0f;
};

// The whole field: soldiers, bullets, the avatar's box and the static tree of everything solid
// (crates, the soldiers' bodies, the avatar).
class Field {
public:
    struct Soldier {
        Vec3 at{0.f};
        Vec3 muzzle{0.f};  // from the soldier, in its own frame
        Quat facing{1, 0, 0, 0};
        int body = -1;     // its box in the tree
        bool looks = false;  // casts a sight ray at the avatar every frame
        enum class State { Look, Stand, Reload, Wait } state = State::Look;
        float timer = 0;
        int stands = 0;
        int burstLeft = 0;
        float burstTimer = 0;
        Vec3 aim{0.f};
    };
    struct Bullet {
        Vec3 at{0.f}, previous{0.f}, target{0.f};
        Quat facing{1, 0, 0, 0};
    };

    Field(std::vector<Soldier> soldiers, Vec3 avatar, int avatarBox, std::vector<Box> solids)
        : soldiers_(std::move(soldiers)), avatar_(avatar), avatarBox_(avatarBox), tree_(std::move(solids)) {}

    void step(float dt) {
        for (Soldier& s : soldiers_) think(s, dt);
        for (std::size_t i = 0; i < bullets_.size();) {
            if (fly(bullets_[i], dt)) ++i;
            else {
                bullets_[i] = bullets_.back();
                bullets_.pop_back();
            }
        }
    }

    std::size_t bulletsInFlight() const { return bullets_.size(); }
    std::int64_t rays() const { return rays_; }
    std::int64_t hits() const { return hits_; }
    std::int64_t blocked() const { return blocked_; }  // sight rays that met something first
    std::int64_t covered() const { return covered_; }  // looks that found cover

private:
    void face(Soldier& s) {
        const Vec3 to = avatar_ - s.at;
        if (glm::dot(to, to) > 1e-10f) s.facing = platform::lookRotation(glm::normalize(to), platform::kUp);
    }

    void look(Soldier& s) {
        face(s);
        const Vec3 along = s.facing * Vec3{0, 0, 1};
        covered_ += tree_.raycast(s.at + Vec3{0, t_.coverRayHeight, 0}, along, t_.coverRayLength, s.body) >= 0;
        s.state = Soldier::State::Stand;
    }

    void fire(Soldier& s) {
        const Vec3 from = s.at + s.facing * s.muzzle;
        const Vec3 offset = s.aim - from;
        const float length = glm::length(offset);
        const Vec3 d = length > 1e-5f ? offset / length : Vec3{0.f};
        bullets_.push_back({from, from, s.aim + t_.overshoot * d, platform::lookRotation(offset)});
    }

    void think(Soldier& s, float dt) {
        if (s.looks) {
            const Vec3 eye = s.at + Vec3{0, 1.6f, 0}, chest = avatar_ + Vec3{0, 1.2f, 0};
            blocked_ += tree_.raycast(eye, glm::normalize(chest - eye), glm::length(chest - eye), s.body) >= 0;
            ++rays_;
        }
        if (s.burstLeft > 0 && (s.burstTimer -= dt) <= 0) {
            fire(s);
            s.burstTimer = t_.burstGap;
            --s.burstLeft;
        }
        s.timer += dt;
        switch (s.state) {
            case Soldier::State::Look:  // arrived where it stands: the first look counts as a stand
                ++s.stands;
                look(s);
                break;
            case Soldier::State::Stand:
                if (s.timer < t_.stand) return;
                s.state = Soldier::State::Reload;
                break;
            case Soldier::State::Reload:
                if (s.timer < t_.reload) return;
                face(s);
                s.aim = avatar_ + Vec3{0, t_.aimHeight, 0};
                fire(s);
                s.burstLeft = t_.burst - 1;
                s.burstTimer = t_.burstGap;
                s.state = Soldier::State::Wait;
                break;
            case Soldier::State::Wait:
                if (s.timer < t_.waitShoot) return;
                face(s);
                if (s.stands < 1) {
                    ++s.stands;
                    look(s);
                } else {
                    s.stands = 0;
                    s.state = Soldier::State::Reload;
                }
                break;
        }
        s.timer = 0;
    }

    // False when the bullet is done: arrived, or into the avatar.
    bool fly(Bullet& b, float dt) {
        b.previous = b.at;
        b.at = platform::moveTowards(b.at, b.target, t_.bulletSpeed * dt);
        if (glm::distance(b.at, b.target) <= t_.arrive) return false;
        // Its bounds as it lies, over the step it just made; each solid met is tested exactly.
        Vec3 half{0.f};
        const glm::mat3 m = glm::mat3_cast(b.facing);
        for (int i = 0; i < 3; ++i) half += glm::abs(m[i]) * t_.bulletHalf[i];
        const Box swept{glm::min(b.at, b.previous) - half, glm::max(b.at, b.previous) + half};
        bool hit = false;
        const Vec3 step = b.at - b.previous;
        const float length = glm::length(step);
        tree_.overlap(swept, [&](int i) {
            const Box grown{tree_.box(i).min - half, tree_.box(i).max + half};
            const bool touches = length == 0.f ? meets({b.at, b.at}, grown)
                                               : crosses(grown, b.previous, step / length, length);
            if (touches && i == avatarBox_) hit = true;
        });
        if (hit) ++hits_;
        return !hit;
    }

    Timings t_;
    std::vector<Soldier> soldiers_;
    std::vector<Bullet> bullets_;
    Vec3 avatar_;
    int avatarBox_;
    Tree tree_;
    std::int64_t rays_ = 0;
    std::int64_t hits_ = 0;
    std::int64_t blocked_ = 0;
    std::int64_t covered_ = 0;
};

}  // namespace bare
