// The audio service: plays the sound bank's sounds, flat or at a point heard from the listener.
// Every play is counted per clip, heard or not, so that tests and the trace see what was played.
// The listener is the main camera (the renderer's camera sets it); without one, a sound at a
// point plays at its plain volume, centred.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Ref.h"
#include "platform/core/Service.h"
#include "platform/math/Math.h"

namespace platform {

class Engine;
class SceneObject;
class Transform;

class Audio : public Service {
public:
    explicit Audio(Engine& engine);
    ~Audio() override;

    // Plays the clip once at `volume`, not placed in the world. `source` is the object that
    // plays it, if any (for the observer).
    void play(std::string_view clip, float volume = 1, const SceneObject* source = nullptr);
    // Plays the clip once as a free-standing sound at `position`: attenuated and panned from
    // the listener. `volume` may exceed 1 to carry further.
    void playClipAtPoint(std::string_view clip, Vec3 position, float volume = 1, const SceneObject* source = nullptr);

    // Told of every play request, heard or not: the clip, the point (null when flat) and the
    // playing object (null for a free clip).
    using PlayObserver = std::function<void(std::string_view clip, const Vec3* at, const SceneObject* source)>;
    void setPlayObserver(PlayObserver observer) { observer_ = std::move(observer); }

    // Every sound's volume is multiplied by this (0 silent to 1, the player's choice).
    void setVolume(float volume);
    float volume() const { return volume_; }

    void setListener(Transform* listener);
    Transform* listener() const { return listener_.get(); }

    // Plays of this clip so far (only clips that exist count).
    int playCount(std::string_view clip) const;
    int totalPlays() const { return total_; }

    AudioBackend& backend() { return *backend_; }
    void setBackend(std::unique_ptr<AudioBackend> backend);

private:
    void send(std::string_view clip, float gain, float pan);

    Engine& engine_;
    std::unique_ptr<AudioBackend> backend_;
    Ref<Transform> listener_;
    std::map<std::string, int, std::less<>> counts_;
    std::set<std::string, std::less<>> reportedUnknown_;
    int total_ = 0;
    float volume_ = 1;
    PlayObserver observer_;
};

}  // namespace platform
