// A rewarded bonus's native entry, the same on every owner: ask the native SDK for a video, and
// 0.1 s after each SUCC (through the owner's ShowVideoCbk) run the grant. ERROR and CLOSE, the
// native side's refusals, are raised as "refused" so that the screen can say why; the other
// answers only report the video's progress. An answer that finds its owner gone (the scene was
// reloaded) grants nothing.
#pragma once

#include "game/services/Sdk.h"
#include "game/trace/EventBus.h"
#include "platform/core/Ref.h"

namespace game {

template <class Owner>
void RequestRewardedVideo(Owner& owner, const char* which, void (Owner::*grant)()) {
    raise(owner.engine(), events::Bonus{which, "request"});
    const platform::Ref<Owner> self(&owner);
    Veltis::Sdk::showVideo([self, grant, which](Veltis::AdState state) {
        if (!self) return;
        if (state == Veltis::AdState::ERROR || state == Veltis::AdState::CLOSE)
            raise(self->engine(), events::Bonus{which, "refused", std::nullopt, Veltis::AdStateName(state)});
        if (state != Veltis::AdState::SUCC) return;
        self->startRoutine(self->ShowVideoCbk([self, grant] {
            if (self) ((*self).*grant)();
        }));
    });
}

}  // namespace game
