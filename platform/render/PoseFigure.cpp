// PoseFigure: state names to poses, and the hand that follows the pose.
#include "platform/render/PoseFigure.h"

#include <algorithm>
#include <cctype>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Animator.h"
#include "platform/render/Renderer.h"

namespace platform {
namespace {

// Derives a figure's pose from its animator's state name and time, then uses it in two ways:
// layout() builds the parts on request, and onLateUpdate moves a hand object to where that pose
// puts the right hand. Both read the same pose, time and height, so an object held in the hand
// lines up with the drawn arm. Without an animator the figure stands.
bool sameLetters(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

// Looked up on first use and then kept; while none is found, each call searches again.
const Animator* PoseFigure::animator() const {
    if (!animator_) animator_ = Ref<Animator>(object().getComponent<Animator>());
    return animator_.get();
}

// Built-in pose names win and ignore case, so "running" gives Running and an entry in `states`
// cannot redefine it. Those entries must match exactly, and an unknown state falls back to
// Standing.
FigurePose PoseFigure::poseFor(std::string_view state) const {
    for (const auto& [name, pose] : ridgelineEnumNames(static_cast<FigurePose*>(nullptr)))
        if (sameLetters(name, state)) return pose;
    for (const StatePose& s : states)
        if (s.state == state) return s.pose;
    return FigurePose::Standing;
}

FigurePose PoseFigure::currentPose() const {
    const Animator* a = animator();
    return a ? poseFor(a->state()) : FigurePose::Standing;
}

float PoseFigure::timeInPose() const {
    const Animator* a = animator();
    // The engine's clock stands in for the state time, so the standing sway still moves.
    return a ? a->timeInState() : static_cast<float>(engine().time().now);
}

FigureLayout PoseFigure::layout() const {
    FigureLayout l = layFigure(currentPose(), timeInPose(), height);
    if (helmetColor.a <= 0) return l;
    const auto head = std::find_if(l.parts.begin(), l.parts.end(), [](const PlacedPart& p) { return p.part == FigurePart::Head; });
    if (head == l.parts.end()) return l;
    // A dome over the top of the head, in the head sphere's own frame.
    const glm::mat4 helmet = head->local * glm::translate(glm::mat4(1), Vec3{0, 0.2f, -0.03f}) *
                             glm::scale(glm::mat4(1), Vec3{1.16f, 0.72f, 1.18f});
    // Appending may reallocate the vector and invalidate `head`, so the helmet's matrix is
    // computed beforehand.
    l.parts.push_back({FigurePart::Helmet, PrimitiveMesh::Sphere, helmet});
    return l;
}

Color PoseFigure::colorOf(FigurePart part) const {
    switch (part) {
        case FigurePart::Helmet:
            return helmetColor;
        case FigurePart::Head:
        case FigurePart::Forearm:
            return skinColor;
        case FigurePart::Thigh:
        case FigurePart::Shin:
            return legColor;
        default:
            return bodyColor;
    }
}

void PoseFigure::placeHand() {
    Transform* hand = rightHand.get();
    // The hand's numbers are in figure space, which equals its local space only when it is a
    // direct child of this object.
    if (!hand || hand->parent() != &transform()) return;
    const FigureHand h = rightHandOf(currentPose(), timeInPose(), height);
    // The up hint must not be parallel to the forearm. Standing arms hang with y near -0.96, so
    // they take kForward; beyond about 26 degrees from vertical kUp is used.
    const Vec3 up = std::abs(h.forearmDir.y) > 0.9f ? kForward : kUp;
    const Quat rotation = lookRotation(h.forearmDir, up);
    // A hand at rest stays untouched, so that nothing that follows it sees a move.
    if (hand->localPosition() != h.position) hand->setLocalPosition(h.position);
    if (hand->localRotation() != glm::normalize(rotation)) hand->setLocalRotation(rotation);
}

void PoseFigure::onLateUpdate() { placeHand(); }

void PoseFigure::onEnable() { engine().service<Renderer>().add(*this); }
void PoseFigure::onDisable() { engine().service<Renderer>().remove(*this); }

RIDGELINE_COMPONENT(PoseFigure)

}  // namespace platform
