// The tween runner (engine.service<TweenSystem>()): advances every playing tween and sequence
// by the frame time in the AfterUpdate phase. A tween played during a frame's updates first
// advances in that frame; one played from a tween callback first advances in the next frame.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Service.h"
#include "platform/math/Color.h"
#include "platform/math/Math.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"

namespace platform {

class Engine;

struct TweenId {
    std::uint64_t value = 0;
    friend bool operator==(const TweenId&, const TweenId&) = default;
};

class TweenSystem : public Service {
public:
    explicit TweenSystem(Engine& engine) : engine_(engine) {}

    TweenId play(Tween tween);
    TweenId play(Sequence sequence);
    // Stops it where it stands, without callbacks; false when it is not playing.
    bool kill(TweenId id);
    bool isPlaying(TweenId id) const;
    std::size_t playingCount() const;

    // Advances everything by `seconds` (the AfterUpdate phase does this with the frame time).
    void advance(double seconds);
    void onPhase(FramePhase phase, Engine& engine) override;

private:
    struct Running {
        Tween tween;
        Vec3 startPosition{0, 0, 0};
        Vec2 startOffset{0, 0};
        Color startColor;
        double elapsed = 0;
        bool done = false;
    };
    struct Playing {
        TweenId id;
        Sequence sequence;
        std::size_t step = 0;
        bool stepStarted = false;
        double stepElapsed = 0;  // pauses
        std::vector<Running> running;
        bool finished = false;
    };

    // Moves one sequence on; false when it finished or had to stop.
    bool advanceOne(Playing& p, double seconds);
    void startStep(Playing& p);
    bool stillLinked(const Playing& p) const;
    static bool targetLive(const Tween& t);
    static bool targetExists(const Tween& t);
    static void capture(Running& r);
    static void apply(const Running& r, float progress);

    Engine& engine_;
    std::vector<Playing> playing_;
    std::vector<Playing> incoming_;  // played while advancing: join after the pass
    std::uint64_t nextId_ = 1;
    bool advancing_ = false;
};

}  // namespace platform
