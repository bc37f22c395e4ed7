// Joint angles per pose, and the forward kinematics that place the parts. Angles in degrees:
// a limb's pitch swings it forward from hanging straight down, its roll swings it out sideways,
// knees bend back and elbows bend forward.
#include "platform/render/FigurePoses.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/gtc/matrix_transform.hpp>

namespace platform {
namespace {

// Turns a pose and the time spent in it into placed primitives, by way of joint angles. anglesFor
// picks the angles, trunkOf builds the pelvis and spine frames from them, and each limb multiplies
// its own joint rotations onto one of those frames, so a child joint inherits all the motion above
// it. layFigure assembles the whole body, while rightHandOf walks only the right arm's chain. Both
// go through the same shoulder, elbow and hand helpers, which is what keeps their hand numbers
// equal. Nothing is kept between calls: the same pose, time and height give the same result.
struct Limb {
    float pitch = 0, roll = 0, bend = 0;
};

struct Angles {
    float drop = 0;         // pelvis lowered by this many metres (crouching)
    float spine = 0;        // torso leans forward
    float head = 0;         // head tips forward
    float rootPitch = 0;    // whole body about the feet: + falls forward
    // Applied about z: +90 would lay the body towards -x, the figure's left, so FallSideways with
    // its -90 goes down on the right.
    float rootRoll = 0;     // + falls to the left
    // Added after the root rotation, so y lifts the body straight up even when it is lying down.
    Vec3 rootOffset{0, 0, 0};
    Limb legL, legR, armL, armR;
};

// Figure proportions for a 1.8 m figure; scaled for other heights.
constexpr float kHip = 0.92f, kThigh = 0.46f, kShin = 0.46f;
constexpr float kTorso = 0.55f, kUpperArm = 0.30f, kForearm = 0.30f;
constexpr float kHead = 0.26f;

// One full swing takes 1 / hz seconds, from 0 through +1 and -1; at 0.4 Hz that is 2.5 seconds.
float wave(float seconds, float hz) { return std::sin(seconds * hz * 2.0f * std::numbers::pi_v<float>); }
// Fast at first and slowing to a stop: halfway through the time, 0.5 gives 0.75. The clamp holds
// the result at 1 afterwards, so a fallen figure stays down however long the pose lasts.
float easeOut(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return 1.0f - (1.0f - t) * (1.0f - t);
}

Angles anglesFor(FigurePose pose, float t) {
    Angles a;
    // Relaxed arms as the starting value; Standing keeps them and the other poses set their own.
    a.armL = a.armR = {5, 8, 10};
    switch (pose) {
        case FigurePose::Standing:
            a.spine = 1.5f * wave(t, 0.3f);
            break;
        case FigurePose::Running: {
            const float s = wave(t, 1.5f);
            // The knee folds more while its leg swings back. At s = -1 the left leg is at -35 with
            // its knee at 70, and the right leg is at +35 with its knee at 25.
            a.legL = {35 * s, 0, 25 + 45 * std::max(0.0f, -s)};
            a.legR = {-35 * s, 0, 25 + 45 * std::max(0.0f, s)};
            // Each arm swings against the leg on its own side.
            a.armL = {-30 * s, 8, 70};
            a.armR = {30 * s, 8, 70};
            a.spine = 12;
            // The absolute value gives two rises per stride cycle, one for each leg.
            a.rootOffset.y = 0.04f * std::abs(s);
            break;
        }
        case FigurePose::Crouched:
            a.drop = 0.42f;
            a.legL = a.legR = {75, 4, 125};
            a.spine = 28;
            // Tips the head back against the lean of the spine, leaving it 28 - 20 = 8 degrees
            // forward.
            a.head = -20;
            a.armL = {40, -10, 80};
            a.armR = {40, 10, 80};
            break;
        case FigurePose::Aiming:
            a.legL = {10, 6, 8};
            a.legR = {-10, 6, 8};
            // The spine's lean lowers the arm, so the angles add up: about 88 + 5 - 4 = 89 degrees
            // from hanging, which leaves the forearm almost level.
            a.armR = {88, -4, 5};
            a.armL = {75, -28, 35};
            a.spine = 4 + 0.8f * wave(t, 0.5f);
            break;
        case FigurePose::MountedGun:
            a.legL = {6, 8, 6};
            a.legR = {-6, 8, 6};
            a.armL = a.armR = {72, -6, 30};
            a.spine = 10;
            break;
        case FigurePose::FallBackward: {
            // At 0.3 s of the 0.6 s fall, e is 0.75 and the body is tipped back 67.5 degrees.
            const float e = easeOut(t / kFallSeconds);
            a.rootPitch = -90 * e;
            a.rootOffset.y = 0.12f * e;
            a.armL = a.armR = {-20 * e, 55 * e, 20};
            a.legL = {20 * e, 0, 30 * e};
            a.head = -25 * e;
            break;
        }
        case FigurePose::FallForward: {
            const float e = easeOut(t / kFallSeconds);
            a.rootPitch = 90 * e;
            a.rootOffset.y = 0.12f * e;
            a.armL = a.armR = {150 * e, 20, 30};
            a.legR = {0, 0, 40 * e};
            break;
        }
        case FigurePose::FallSideways: {
            const float e = easeOut(t / kFallSeconds);
            a.rootRoll = -90 * e;
            a.rootOffset.y = 0.2f * e;
            a.armL = {10, 120 * e, 20};
            a.armR = {20, 30 * e, 40};
            a.legL = {30 * e, 20 * e, 60 * e};
            break;
        }
        case FigurePose::Hanging:
            a.armL = a.armR = {172, 6, 8};
            a.legL = {15, 0, 25};
            a.legR = {5, 0, 15};
            a.rootRoll = 4 * wave(t, 0.4f);
            break;
        case FigurePose::Cheering: {
            const float w = wave(t, 2.0f);
            // The opposite signs make both arms sway to the same side at once, since roll is
            // measured outwards on each side.
            a.armL = {165, 25 + 12 * w, 15};
            a.armR = {165, 25 - 12 * w, 15};
            a.rootOffset.y = 0.12f * std::abs(wave(t, 1.0f));
            a.head = -10;
            break;
        }
    }
    return a;
}

glm::mat4 rotX(float deg) { return glm::rotate(glm::mat4(1), glm::radians(deg), Vec3{1, 0, 0}); }
glm::mat4 rotZ(float deg) { return glm::rotate(glm::mat4(1), glm::radians(deg), Vec3{0, 0, 1}); }
glm::mat4 move(Vec3 v) { return glm::translate(glm::mat4(1), v); }

// The rotation of a limb hanging from a joint: roll out to `side`, pitch forward.
glm::mat4 limbRotation(const Limb& l, float side) { return rotZ(side * l.roll) * rotX(-l.pitch); }

// A capsule segment hanging down `length` from the joint frame `joint`.
PlacedPart segment(FigurePart part, const glm::mat4& joint, float length, float thickness) {
    // The joint is at the top of the segment, so the primitive's origin goes half a length below
    // it. The scale comes last in the product, so it shapes only this part and never reaches the
    // joints further down.
    const glm::mat4 m = joint * move({0, -length * 0.5f, 0}) *
                        glm::scale(glm::mat4(1), Vec3{thickness, length * 0.5f + thickness * 0.25f, thickness});
    return {part, PrimitiveMesh::Capsule, m};
}

Vec3 originOf(const glm::mat4& m) { return Vec3(m[3]); }

// The joint frames every layout starts from: the pelvis (legs hang from it) and the spine.
struct Trunk {
    glm::mat4 pelvis;
    glm::mat4 spine;
};

// k scales the whole chain from the outside, so drops and offsets given in metres of a 1.8 m
// figure shrink or grow with it. The rotation pivots at the origin between the feet: in a finished
// backward fall the pelvis moves from 0.92 m up to 0.92 m behind, at the 0.12 m lift.
Trunk trunkOf(const Angles& a, float k) {
    const glm::mat4 root = glm::scale(glm::mat4(1), Vec3{k}) * move(a.rootOffset) * rotX(a.rootPitch) * rotZ(a.rootRoll);
    const glm::mat4 pelvis = root * move({0, kHip - a.drop, 0});
    return {pelvis, pelvis * rotX(a.spine)};
}

glm::mat4 shoulderOf(const Trunk& t, const Limb& arm, float side) {
    return t.spine * move({side * 0.27f, kTorso - 0.05f, 0}) * limbRotation(arm, side);
}

// The minus sign bends the elbow forward; layFigure turns the knee by the same kind of angle with
// a plus.
glm::mat4 elbowOf(const glm::mat4& shoulder, const Limb& arm) {
    return shoulder * move({0, -kUpperArm, 0}) * rotX(-arm.bend);
}

// The 0 in the fourth component leaves translation out of the direction. The frame still carries
// the figure's scale, so the direction has to be normalised.
FigureHand handOf(const glm::mat4& elbow) {
    return {originOf(elbow * move({0, -kForearm, 0})), glm::normalize(Vec3(elbow * glm::vec4(0, -1, 0, 0)))};
}

}  // namespace

FigureHand rightHandOf(FigurePose pose, float seconds, float height) {
    const Angles a = anglesFor(pose, std::max(seconds, 0.0f));
    return handOf(elbowOf(shoulderOf(trunkOf(a, height / 1.8f), a.armR, 1.0f), a.armR));
}

FigureLayout layFigure(FigurePose pose, float seconds, float height) {
    const Angles a = anglesFor(pose, std::max(seconds, 0.0f));
    FigureLayout out;
    // Four leg segments, torso, head and four arm segments.
    out.parts.reserve(10);

    const Trunk trunk = trunkOf(a, height / 1.8f);
    for (float side : {-1.0f, 1.0f}) {
        const Limb& leg = side < 0 ? a.legL : a.legR;
        const glm::mat4 hip = trunk.pelvis * move({side * 0.11f, 0, 0}) * limbRotation(leg, side);
        out.parts.push_back(segment(FigurePart::Thigh, hip, kThigh, 0.17f));
        const glm::mat4 knee = hip * move({0, -kThigh, 0}) * rotX(leg.bend);
        out.parts.push_back(segment(FigurePart::Shin, knee, kShin, 0.14f));
    }

    const glm::mat4& spine = trunk.spine;
    out.parts.push_back({FigurePart::Torso, PrimitiveMesh::Box,
                         spine * move({0, kTorso * 0.5f, 0}) * glm::scale(glm::mat4(1), Vec3{0.42f, kTorso + 0.06f, 0.24f})});
    const glm::mat4 neck = spine * move({0, kTorso, 0}) * rotX(a.head);
    // The sphere's centre sits 0.19 m above the neck joint, about which the head tips. Upright,
    // 0.92 + 0.55 + 0.06 + 0.26 adds up to 1.79 m.
    const glm::mat4 head = neck * move({0, 0.06f + kHead * 0.5f, 0.01f});
    out.parts.push_back({FigurePart::Head, PrimitiveMesh::Sphere, head * glm::scale(glm::mat4(1), Vec3{kHead})});
    out.headCentre = originOf(head);

    for (float side : {-1.0f, 1.0f}) {
        const Limb& arm = side < 0 ? a.armL : a.armR;
        const glm::mat4 shoulder = shoulderOf(trunk, arm, side);
        out.parts.push_back(segment(FigurePart::UpperArm, shoulder, kUpperArm, 0.12f));
        const glm::mat4 elbow = elbowOf(shoulder, arm);
        out.parts.push_back(segment(FigurePart::Forearm, elbow, kForearm, 0.10f));
        if (side > 0) {
            const FigureHand hand = handOf(elbow);
            out.rightHand = hand.position;
            out.rightForearmDir = hand.forearmDir;
        }
    }
    return out;
}

}  // namespace platform
