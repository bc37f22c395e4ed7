// ModelAttach: keeps its object at a node of a model shown by another object
// (`{"model": "#soldier/ModelRenderer", "node": "grip.R"}`), as a gun is kept in a hand. The node's
// chain alone is worked out, once a frame in the late update and only when the pose moved; call
// place() to read the point at once after a change of state.
//
// With no frames drawn (headless) nothing looks at a hand every frame, so the late update only
// notes the pose and the chain is worked out when game code asks for the point: whoever reads a
// place at or below an attach point calls settleAbove() first, and sees what the late update
// would have put there.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"
#include "platform/render/ModelPose.h"
#include "platform/render/ModelRenderer.h"

namespace platform {

class ModelAttach : public Component {
public:
    Ref<ModelRenderer> model;
    std::string node;

    // Puts the object at the node's current place (nothing when the model or node is missing).
    void place();
    // Puts the object where the last late update left it to be, when that is still owed.
    void settle();
    // settle() for every attach point on `t` and above it.
    static void settleAbove(const Transform& t);

    void onStart() override;
    void onLateUpdate() override;

    static void describe(Fields<ModelAttach>& f) {
        f.required("model", &ModelAttach::model);
        f.field("node", &ModelAttach::node);
        f.check(&ModelAttach::check);
    }
    // A file's attach point must name a node of the model its ModelRenderer shows.
    static void check(const Json& component, CompileContext& ctx, const JsonPath& path);

private:
    void placeAt(const ModelRenderer& r, const PoseSample& sample);

    int nodeIndex_ = -1;
    PoseSample placed_;
    bool hasPlaced_ = false;
    PoseSample owed_;  // noted by a late update with no frames drawn, not placed yet
    bool owes_ = false;
};

}  // namespace platform
