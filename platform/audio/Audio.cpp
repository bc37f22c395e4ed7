// The audio service: chooses the backend, places sounds relative to the listener and counts plays.
#include "platform/audio/Audio.h"

#include <algorithm>

#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/SoundBank.h"
#include "platform/audio/SpatialMix.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/render/WindowSide.h"

namespace platform {

Audio::Audio(Engine& engine) : engine_(engine) {
    if (!engine.config().headless) {
        std::string problem;
        if (const WindowSide* side = windowSide(&problem))
            backend_ = side->openAudio(engine.log());
        else
            engine.log().line("audio: " + problem + "; silent");
    }
    // Covers a headless run, a missing window side and an openAudio that returned null, so
    // backend_ can be dereferenced without a check.
    if (!backend_) backend_ = std::make_unique<NullAudioBackend>();
}

Audio::~Audio() = default;

void Audio::setBackend(std::unique_ptr<AudioBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
}

void Audio::setListener(Transform* listener) { listener_ = listener; }

void Audio::play(std::string_view clip, float volume, const SceneObject* source) {
    // Called ahead of the checks in send, so empty and unknown clip names reach the observer too.
    if (observer_) observer_(clip, nullptr, source);
    send(clip, volume, 0);
}

void Audio::playClipAtPoint(std::string_view clip, Vec3 position, float volume, const SceneObject* source) {
    if (observer_) observer_(clip, &position, source);
    const Transform* ear = listener_.get();
    if (!ear) {
        send(clip, volume, 0);
        return;
    }
    const SpatialMix m = spatialMix(position, Listener{ear->position(), ear->right()}, volume);
    send(clip, m.gain, m.pan);
}

int Audio::playCount(std::string_view clip) const {
    const auto it = counts_.find(clip);
    return it == counts_.end() ? 0 : it->second;
}

void Audio::send(std::string_view clip, float gain, float pan) {
    if (clip.empty()) return;
    if (!SoundBank::instance().find(clip)) {
        // The insertion succeeds only the first time, so an unknown clip requested every frame
        // logs a single line.
        if (reportedUnknown_.emplace(clip).second) engine_.log().line("audio: no sound named \"" + std::string(clip) + "\"");
        return;
    }
    // The map's transparent comparison looks up the string_view directly; a std::string key is
    // built only for a clip's first play.
    auto it = counts_.find(clip);
    if (it == counts_.end()) it = counts_.emplace(std::string(clip), 0).first;
    ++it->second;
    ++total_;
    // A gain of 1.5 at volume 0.5 goes out as 0.75; nothing is clamped here, and a play at volume
    // 0 has still been counted.
    backend_->play({std::string(clip), gain * volume_, pan});
}

// 1.4 becomes 1 and -0.2 becomes 0. The backend is not told, so the change affects only later
// plays.
void Audio::setVolume(float volume) { volume_ = std::clamp(volume, 0.0f, 1.0f); }

}  // namespace platform
