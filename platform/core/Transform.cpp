/*
 * World placement is worked out on demand by walking up the parent chain, so moving a parent
 * updates no child. The local setters and setParent end in touch(), which takes a new version and,
 * where followers are marked, queues the transform on its scene's moved list. Re-parenting keeps
 * child lists, follow counts and active state in step.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace platform {

namespace {
std::uint64_t versionCounter = 1;
std::uint64_t nextVersion() { return ++versionCounter; }
}  // namespace

// Descendants are not stamped, since version() looks up the chain. queued_ keeps a transform that
// moves repeatedly from being listed twice.
void Transform::touch() {
    version_ = nextVersion();
    if (followedBelow_ > 0 && !queued_) {
        queued_ = true;
        object().scene().transformMoved(*this);
    }
}

void Transform::follow() {
    ++followed_;
    // Ancestors are counted too, so touch() on a parent knows from one test that something below
    // it is followed.
    for (Transform* t = this; t; t = t->parent_) ++t->followedBelow_;
}

void Transform::unfollow() {
    // An unmatched call must not wrap the unsigned counts.
    if (followed_ == 0) return;
    --followed_;
    for (Transform* t = this; t; t = t->parent_) --t->followedBelow_;
}

std::uint64_t Transform::latestVersion() { return versionCounter; }

std::uint64_t Transform::version() const {
    // Stamps come from one shared counter: with 5 here and 9 on the parent the result is 9, and a
    // later move of either exceeds it.
    std::uint64_t v = version_;
    for (const Transform* p = parent_; p; p = p->parent_) v = std::max(v, p->version_);
    return v;
}

void Transform::setLocalPosition(Vec3 p) {
    localPosition_ = p;
    touch();
}
void Transform::setLocalRotation(Quat q) {
    localRotation_ = glm::normalize(q);
    touch();
}
void Transform::setLocalScale(Vec3 s) {
    localScale_ = s;
    touch();
}

Quat Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

Vec3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

Vec3 Transform::transformPoint(Vec3 local) const {
    const Vec3 inParent = localPosition_ + localRotation_ * (localScale_ * local);
    return parent_ ? parent_->transformPoint(inParent) : inParent;
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    const Vec3 inParent = parent_ ? parent_->inverseTransformPoint(world) : world;
    // Undoes transformPoint in reverse order: with position 5, scale 2 and no rotation, 7 becomes
    // 2, then 1. An axis of zero scale gives 0.
    const Vec3 unrotated = glm::inverse(localRotation_) * (inParent - localPosition_);
    auto safeDiv = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    return {safeDiv(unrotated.x, localScale_.x), safeDiv(unrotated.y, localScale_.y),
            safeDiv(unrotated.z, localScale_.z)};
}

Vec3 Transform::position() const {
    return parent_ ? parent_->transformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(Vec3 p) {
    setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p);
}

void Transform::setRotation(Quat q) {
    setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

glm::mat4 Transform::localMatrix() const {
    glm::mat4 m = glm::mat4_cast(localRotation_);
    m[0] *= localScale_.x;
    m[1] *= localScale_.y;
    m[2] *= localScale_.z;
    m[3] = glm::vec4(localPosition_, 1);
    return m;
}

glm::mat4 Transform::worldMatrix() const {
    return parent_ ? parent_->worldMatrix() * localMatrix() : localMatrix();
}

void Transform::detachChild(Transform* c) {
    // Reported while the child still points to its old parent, so the old ancestors can be reached
    // from it.
    object().scene().structureChanged(c->object());
    std::erase(children_, c);
}

bool Transform::isChildOf(const Transform& other) const {
    for (const Transform* p = parent_; p; p = p->parent_)
        if (p == &other) return true;
    return false;
}

void Transform::setParent(Transform* parent, bool keepWorld) {
    // A descendant as parent would close a loop, and the walks up the chain would never end.
    if (parent == parent_ || parent == this || (parent && parent->isChildOf(*this))) return;
    const Vec3 worldPos = position();
    const Quat worldRot = rotation();
    const Vec3 worldScale = lossyScale();
    if (parent_) parent_->detachChild(this);
    // Takes this subtree's marks off the old ancestors, before parent_ changes; the new ones gain
    // them below.
    for (Transform* t = parent_; t; t = t->parent_) t->followedBelow_ -= followedBelow_;
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    object().scene().structureChanged(object());
    for (Transform* t = parent_; t; t = t->parent_) t->followedBelow_ += followedBelow_;
    if (keepWorld) {
        setPosition(worldPos);
        setRotation(worldRot);
        const Vec3 ps = parent_ ? parent_->lossyScale() : Vec3{1, 1, 1};
        // World scale 6 under parent scale 2 gives local 3; under 0 it stays 6.
        auto safeDiv = [](float a, float b) { return b != 0 ? a / b : a; };
        setLocalScale({safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y),
                       safeDiv(worldScale.z, ps.z)});
    }
    // Needed without keepWorld, where no setter has run.
    touch();
    object().updateActiveInHierarchy(parent_ ? parent_->object().activeInHierarchy() : true);
}

Transform* Transform::find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (Transform* c : children_) {
        if (c->object().name() != head) continue;
        if (slash == std::string_view::npos) return c;
        // A same-named sibling may still hold the rest of the path, so a miss continues the loop.
        if (Transform* deeper = c->find(path.substr(slash + 1))) return deeper;
    }
    return nullptr;
}

}  // namespace platform
