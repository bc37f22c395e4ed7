// PoseFigure: draws its object as a primitive figure in the pose that its Animator's state names.
// A state whose name is a pose's name ("Running", any case) takes that pose; other names are
// mapped in `states` (e.g. {"state": "run", "pose": "Running"}); anything else stands. An object
// given as `rightHand` (a child of the figure) is kept in the figure's right hand, pointing
// along the forearm, so that a gun placed under it follows the pose.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/render/FigurePoses.h"

namespace platform {

class Animator;
class Transform;

struct StatePose {
    std::string state;
    FigurePose pose = FigurePose::Standing;
    static void describe(Fields<StatePose>& f) {
        f.field("state", &StatePose::state);
        f.field("pose", &StatePose::pose);
    }
};

class PoseFigure : public Component {
public:
    std::vector<StatePose> states;
    Color bodyColor{0.36f, 0.42f, 0.27f, 1};
    Color skinColor{0.87f, 0.70f, 0.55f, 1};
    Color legColor{0.25f, 0.27f, 0.22f, 1};
    Color helmetColor{0, 0, 0, 0};  // a helmet over the head unless fully transparent
    float height = 1.8f;
    Ref<Transform> rightHand;

    // The pose the animator's state names now (Standing without an animator).
    FigurePose currentPose() const;
    float timeInPose() const;
    // The figure's parts for the current pose, with the helmet when it wears one.
    FigureLayout layout() const;
    Color colorOf(FigurePart part) const;
    // The pose a state name stands for, by the rules above.
    FigurePose poseFor(std::string_view state) const;
    // Puts `rightHand` where the current pose holds it. The late update does this every frame
    // (only the hand is worked out; the whole figure only when it is drawn); call it to have the
    // hand follow a pose change at once.
    void placeHand();

    void onEnable() override;
    void onDisable() override;
    void onLateUpdate() override;

    static void describe(Fields<PoseFigure>& f) {
        f.field("states", &PoseFigure::states);
        f.field("bodyColor", &PoseFigure::bodyColor);
        f.field("skinColor", &PoseFigure::skinColor);
        f.field("legColor", &PoseFigure::legColor);
        f.field("helmetColor", &PoseFigure::helmetColor);
        f.field("height", &PoseFigure::height);
        f.field("rightHand", &PoseFigure::rightHand);
    }

private:
    const Animator* animator() const;

    mutable Ref<Animator> animator_;  // found once, looked up again only when it is gone
};

}  // namespace platform
