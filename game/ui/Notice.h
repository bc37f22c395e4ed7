// One line over every screen for a few seconds: why a rewarded video granted nothing, so that a
// player who watched one is never left with a silent broken promise.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/ui/Label.h"

namespace game {

class Notice : public platform::Component {
public:
    platform::Ref<platform::SceneObject> panel;
    platform::Ref<platform::Label> text;
    std::string noVideoTextKey;     // the native side answered ERROR: no video to give
    std::string notWatchedTextKey;  // it answered CLOSE: the video was closed before its end
    float seconds = 3;

    // Shows the text of this key.
    void Show(const std::string& textKey);

    void onCreate() override;
    void onDestroy() override;
    void onUpdate() override;

    static void describe(platform::Fields<Notice>& f);

private:
    float left_ = 0;
};

}  // namespace game
