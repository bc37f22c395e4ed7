// The notice line: shown on a refused reward or an unsaved write, hidden after its time.
#include "game/ui/Notice.h"

#include "game/trace/EventBus.h"
#include "platform/core/Engine.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Texts.h"

namespace game {

namespace {

// The store's count of unsaved writes when a notice last looked, kept across scene loads: the
// five-times bonus fails its write just before the next level's scene replaces this one.
class UnsavedSeen : public platform::Service {
public:
    explicit UnsavedSeen(platform::Engine&) {}
    int count = 0;
};

}  // namespace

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
    // The store counts what it could not save, whoever wrote it.
    int& seen = engine().service<UnsavedSeen>().count;
    if (const int unsaved = engine().store().unsavedWrites(); unsaved != seen) {
        seen = unsaved;
        Show(unsavedTextKey);
        return;
    }
    if (left_ <= 0) return;
    left_ -= engine().time().dt;
    if (left_ <= 0 && panel) panel->setActive(false);
}

void Notice::describe(platform::Fields<Notice>& f) {
    f.field("panel", &Notice::panel);
    f.field("text", &Notice::text);
    f.field("noVideoTextKey", &Notice::noVideoTextKey);
    f.field("notWatchedTextKey", &Notice::notWatchedTextKey);
    f.field("unsavedTextKey", &Notice::unsavedTextKey);
    f.field("seconds", &Notice::seconds);
}

RIDGELINE_COMPONENT(Notice)

}  // namespace game
