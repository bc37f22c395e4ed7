// The notice line: shown on a refused reward, hidden after its time.
#include "game/ui/Notice.h"

#include "game/trace/EventBus.h"
#include "platform/core/Engine.h"

namespace game {

void Notice::Show(const std::string& line) {
    if (!panel || seconds <= 0) return;
    if (text) text->text = line;
    panel->setActive(true);
    left_ = seconds;
}

void Notice::onCreate() {
    listen<events::Bonus>(engine(), this, [this](const events::Bonus& e) {
        if (e.what != "refused" || !e.state) return;
        Show(*e.state == "CLOSE" ? notWatchedText : noVideoText);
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
    f.field("noVideoText", &Notice::noVideoText);
    f.field("notWatchedText", &Notice::notWatchedText);
    f.field("seconds", &Notice::seconds);
}

RIDGELINE_COMPONENT(Notice)

}  // namespace game
