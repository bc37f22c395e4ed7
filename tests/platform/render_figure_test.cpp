// The posed figure's right hand: worked out alone it is where the whole layout puts it, and the
// object under it follows the animator's state.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Animator.h"
#include "platform/render/FigurePoses.h"
#include "platform/render/PoseFigure.h"

namespace platform {
namespace {

// Checks where a posed figure's parts end up. The first test compares rightHandOf, which works out
// the hand alone, with the hand in the full layFigure result, using exact equality. The second
// steps an Engine so that the state set on the Animator reaches the hand's Transform through
// PoseFigure. The helmet test needs no step: layout() is asked directly after each crossFade and
// must already show the new state.
TEST(RenderFigure, HandAloneMatchesTheWholeLayout) {
    for (const auto& [name, pose] : ridgelineEnumNames(static_cast<FigurePose*>(nullptr))) {
        for (const float seconds : {0.f, 0.13f, 0.45f, 1.7f}) {
            for (const float height : {1.8f, 1.5f}) {
                SCOPED_TRACE(std::string(name) + " at " + std::to_string(seconds));
                const FigureLayout whole = layFigure(pose, seconds, height);
                const FigureHand hand = rightHandOf(pose, seconds, height);
                EXPECT_EQ(hand.position, whole.rightHand);
                EXPECT_EQ(hand.forearmDir, whole.rightForearmDir);
            }
        }
    }
}

TEST(RenderFigure, HandFollowsTheStateAndStaysPutAtRest) {
    Engine engine;
    SceneObject& figure = engine.scene().createObject("Figure");
    Animator& animator = figure.addComponent<Animator>();
    PoseFigure& pose = figure.addComponent<PoseFigure>();
    SceneObject& hand = engine.scene().createObject("Hand");
    // As a child of the figure, the hand has a localPosition in the figure's own space, so it
    // compares directly with what rightHandOf returns.
    hand.transform().setParent(&figure.transform(), false);
    pose.rightHand = Ref<Transform>(&hand.transform());

    animator.crossFade("Crouched");
    engine.step();
    EXPECT_EQ(hand.transform().localPosition(), rightHandOf(FigurePose::Crouched, 0.f).position);
    // Read after the first step has placed the hand, so an unchanged version after the second step
    // shows that nothing wrote to the transform again.
    const std::uint64_t still = hand.transform().version();
    engine.step();
    EXPECT_EQ(hand.transform().version(), still) << "a pose that holds still does not move the hand";

    animator.crossFade("Aiming");
    pose.placeHand();
    EXPECT_EQ(hand.transform().localPosition(), rightHandOf(FigurePose::Aiming, 0.f).position)
        << "placed at once, before the frame's late update";
}

}  // namespace
TEST(RenderFigure, AHelmetSitsOnTheHeadInEveryPoseOnlyWhenItHasAColour) {
    Engine engine;
    SceneObject& figure = engine.scene().createObject("Figure");
    Animator& animator = figure.addComponent<Animator>();
    PoseFigure& pose = figure.addComponent<PoseFigure>();
    // The pointer returned points into the layout passed in, so that layout must outlive it; the
    // loop below keeps its layout in a local for this reason.
    const auto part = [](const FigureLayout& l, FigurePart which) -> const PlacedPart* {
        for (const PlacedPart& p : l.parts)
            if (p.part == which) return &p;
        return nullptr;
    };
    EXPECT_FALSE(part(pose.layout(), FigurePart::Helmet)) << "bare-headed by default";
    pose.helmetColor = Color{0.3f, 0.33f, 0.19f, 1};
    for (const char* state : {"Standing", "Crouched", "Running", "FallBackward"}) {
        SCOPED_TRACE(state);
        animator.crossFade(state);
        const FigureLayout l = pose.layout();
        const PlacedPart* head = part(l, FigurePart::Head);
        const PlacedPart* helmet = part(l, FigurePart::Helmet);
        ASSERT_TRUE(head && helmet);
        const Vec3 headAt{head->local[3]}, helmetAt{helmet->local[3]};
        // Column 1 of the matrix is the head's own up axis and column 3 its position. Measuring
        // along that axis keeps the check valid when the figure lies on its back, where world up
        // would be wrong.
        const Vec3 up = glm::normalize(Vec3{head->local[1]});
        EXPECT_GT(glm::dot(helmetAt - headAt, up), 0.02f) << "over the top of the head";
        EXPECT_LT(glm::length(helmetAt - headAt), 0.1f) << "on it, not beside it";
        EXPECT_EQ(pose.colorOf(FigurePart::Helmet), pose.helmetColor);
    }
}

}  // namespace platform
