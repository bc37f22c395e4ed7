// The notice line: shown on a refused reward, hidden after its time.
#include "game/ui/Notice.h"

#include "game/trace/EventBus.h"
#include "platform/core/Engine.h"
#include "platform/ui/Texts.h"

namespace game {

void Notice::Show(const std::string& textKey) {
    if (!panel || seconds <= 0) return;
    if (text) engine().service<platform::Texts>().show(*text, textKey);
    panel->setActive(true);
    left_ = seconds;
}

void Notice::onCreate() {
    listen<events::Bonus>(engine(), this, [this](const events::Bonus& e) {
        if (e.what != "refused" || !e.state) return;
        Show(*e.state == "CLOSE" ? notWatchedTextKey : noVideoTextKey);
    });
}

void Notice::onDestroy() { engine().service<EventBus>().forget(this); }

void Notice::onUpdate() {
    if (left_ <= 0) return;
    left_ -= engine().time().dt;
    if (left_ <= 0 && panel) panel->setActive(false);
}

void Notice::describe(platform::Fields<Notice>& f) {
    f.field("panel", &Notice::panel);
    f.field("text", &Notice::text);
    f.field("noVideoTextKey", &Notice::noVideoTextKey);
    f.field("notWatchedTextKey", &Notice::notWatchedTextKey);
    f.field("seconds", &Notice::seconds);
}

RIDGELINE_COMPONENT(Notice)

}  // namespace game
