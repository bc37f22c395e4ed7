// Transform: position, rotation and scale relative to a parent. Every scene object has one,
// as its first component.
#pragma once

#include <string_view>
#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace platform {

class Transform : public Component {
public:
    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void setLocalPosition(Vec3 p);
    void setLocalRotation(Quat q);
    void setLocalScale(Vec3 s);
    void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(euler(degrees)); }

    Vec3 position() const;
    Quat rotation() const;
    void setPosition(Vec3 p);
    void setRotation(Quat q);
    Vec3 eulerAngles() const { return platform::eulerAngles(rotation()); }
    void setEulerAngles(Vec3 degrees) { setRotation(euler(degrees)); }
    Vec3 lossyScale() const;

    Vec3 forward() const { return forwardOf(rotation()); }
    Vec3 right() const { return rightOf(rotation()); }
    Vec3 up() const { return upOf(rotation()); }

    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
    glm::mat4 worldMatrix() const;
    glm::mat4 localMatrix() const;

    Transform* parent() const { return parent_; }
    // Re-parents (nullptr makes it a root). keepWorld keeps the world placement; otherwise the
    // local values stay and the world placement follows the new parent.
    void setParent(Transform* parent, bool keepWorld = true);
    std::size_t childCount() const { return children_.size(); }
    Transform& child(std::size_t i) const { return *children_[i]; }
    // A descendant by name, or a path of names separated by '/'; nullptr when missing.
    Transform* find(std::string_view path) const;
    bool isChildOf(const Transform& other) const;

    // Bumped whenever this transform or an ancestor moves; services cache world placements by it.
    std::uint64_t version() const;
    // The newest version any transform has taken: unchanged means no transform anywhere moved.
    static std::uint64_t latestVersion();

    // Marks of a service that follows this transform's placement (the physics world, one per
    // collider it holds). When a marked transform, or one above it, moves, the transform that
    // moved goes on its scene's list of moved transforms (once, until the list is taken), so the
    // service looks at what moved instead of at everything it follows.
    void follow();
    void unfollow();
    bool followed() const { return followed_ > 0; }
    bool followedHereOrBelow() const { return followedBelow_ > 0; }

private:
    friend class SceneObject;
    friend class Scene;
    void detachChild(Transform* c);
    void touch();

    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    std::uint64_t version_ = 1;
    std::uint32_t followed_ = 0;
    std::uint32_t followedBelow_ = 0;  // the marks of this transform and all its descendants
    bool queued_ = false;              // on the scene's list of moved transforms
};

}  // namespace platform
