// The simulated networks' face in the game window: while a simulated video plays, a full-screen
// panel says so (network, ad unit, test mode), counts the seconds down and offers skip and, once
// the countdown is over, close; a loaded banner shows as a labelled strip. It reads the
// simulated networks each frame and shows nothing when other networks serve the game.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/ui/Label.h"

namespace platform::ads {

class AdOverlay : public Component {
public:
    Ref<SceneObject> videoPanel;
    Ref<Label> videoInfo;
    Ref<Label> countdown;
    Ref<SceneObject> skipButton;
    Ref<SceneObject> closeButton;
    Ref<SceneObject> banner;
    Ref<Label> bannerInfo;

    void Skip();
    void Close();

    void onStart() override { Refresh(); }
    void onLateUpdate() override { Refresh(); }

    static void describe(Fields<AdOverlay>& f);

private:
    void Refresh();
};

}  // namespace platform::ads
