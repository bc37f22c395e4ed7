// AnimatorSequence: walks its object's Animator through a list of states, each held for its
// time, then starts over (or stays on the last one). For showing a model's clips in a scene
// without any gameplay driving them.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"

namespace platform {

struct SequenceStep {
    std::string state;
    float seconds = 1;
    static void describe(Fields<SequenceStep>& f) {
        f.field("state", &SequenceStep::state);
        f.field("seconds", &SequenceStep::seconds);
    }
};

class AnimatorSequence : public Component {
public:
    std::vector<SequenceStep> steps;
    bool loop = true;

    void onStart() override;
    void onUpdate() override;

    static void describe(Fields<AnimatorSequence>& f) {
        f.field("steps", &AnimatorSequence::steps);
        f.field("loop", &AnimatorSequence::loop);
    }

private:
    void enter(std::size_t step);

    std::size_t step_ = 0;
    float elapsed_ = 0;
};

}  // namespace platform
