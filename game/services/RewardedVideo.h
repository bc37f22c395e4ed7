// A rewarded bonus's native entry, the same on every owner: ask the native SDK for a video, and
// 0.1 s after each SUCC (through the owner's ShowVideoCbk) run the grant. ERROR and CLOSE, the
// native side's refusals, are raised as "refused" with the answer so that the screen can say why;
// the other answers only report the video's progress. An answer that finds its owner gone (the
// scene was reloaded) grants nothing. One request at a time per bonus: while one waits for its
// answer, the entry does nothing more, so a tap repeated before the answer is not a second grant.
// The owner keeps the bonuses waiting in its `pendingBonuses` (a std::set<std::string, std::less<>>).
#pragma once

#include <functional>
#include <set>
#include <string>

#include "game/services/Sdk.h"
#include "game/trace/EventBus.h"
#include "platform/core/Ref.h"

namespace game {

template <class Owner>
void RequestRewardedVideo(Owner& owner, const char* which, void (Owner::*grant)()) {
    if (!owner.pendingBonuses.insert(which).second) {
        raise(owner.engine(), events::Bonus{which, "refused"});
        return;
    }
    raise(owner.engine(), events::Bonus{which, "request"});
    const platform::Ref<Owner> self(&owner);
    Veltis::Sdk::showVideo([self, which, grant](Veltis::AdState state) {
        if (!self) return;
        self->pendingBonuses.erase(which);
        if (state == Veltis::AdState::ERROR || state == Veltis::AdState::CLOSE)
            raise(self->engine(), events::Bonus{which, "refused", std::nullopt, Veltis::AdStateName(state)});
        if (state != Veltis::AdState::SUCC) return;
        self->startRoutine(self->ShowVideoCbk([self, grant] {
            if (self) ((*self).*grant)();
        }));
    });
}

}  // namespace game
