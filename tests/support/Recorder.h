// Test components that write every hook they receive into one shared journal.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/SceneObject.h"

namespace testsupport {

// Recorder and EarlyBird append here as their hooks and operations run, so the order of entries is
// the order of calls. The static inside an inline function is one vector for the whole test
// program; entries pile up until a caller empties it through the reference.
inline std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}

// The label the next Recorder made takes (so it is known to its creation hook).
inline std::string& nextLabel() {
    // Reading the label does not use it up: Recorders made later take the same one until it is
    // assigned again.
    static std::string l = "r";
    return l;
}

class Recorder : public platform::Component {
public:
    // Copied while the object is constructed, so changing nextLabel() afterwards leaves this
    // Recorder's label alone.
    std::string label = nextLabel();
    platform::Ref<Recorder> other;
    platform::Ref<platform::Transform> point;
    std::vector<float> numbers;
    platform::OperationRef action;

    static void describe(platform::Fields<Recorder>& f) {
        f.field("label", &Recorder::label);
        f.field("other", &Recorder::other);
        f.field("point", &Recorder::point);
        f.field("numbers", &Recorder::numbers);
        f.field("action", &Recorder::action);
        f.op("Ping", &Recorder::Ping);
        f.op("Note", &Recorder::Note);
        f.op("Pick", &Recorder::Pick, 0, 3);
    }
    void Ping() { journal().push_back(label + ".Ping"); }
    // std::to_string writes six decimals, so Note(1.5f) on label "r" records "r.Note 1.500000".
    void Note(float v) { journal().push_back(label + ".Note " + std::to_string(v)); }
    void Pick(int i) { journal().push_back(label + ".Pick " + std::to_string(i)); }

    // Hook entries end in lower case and operation entries in a capitalised name, which keeps
    // "r.create" and "r.Ping" apart; onLateUpdate shortens to "r.late".
    void onCreate() override { journal().push_back(label + ".create"); }
    void onEnable() override { journal().push_back(label + ".enable"); }
    void onDisable() override { journal().push_back(label + ".disable"); }
    void onStart() override { journal().push_back(label + ".start"); }
    void onUpdate() override { journal().push_back(label + ".update"); }
    void onLateUpdate() override { journal().push_back(label + ".late"); }
    void onDestroy() override { journal().push_back(label + ".destroy"); }
};

// Must wake before the others of its file.
class EarlyBird : public platform::Component {
public:
    static void describe(platform::Fields<EarlyBird>& f) { f.priority(-100); }
    // The text is fixed, so entries from several EarlyBirds look alike.
    void onCreate() override { journal().push_back("early.create"); }
};

}  // namespace testsupport
