// One line over every screen for a few seconds: why a rewarded video granted nothing, or that
// progress could not be saved, so that a player is never left with a silent broken promise.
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
    std::string unsavedTextKey;     // a write to the settings store was not saved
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
