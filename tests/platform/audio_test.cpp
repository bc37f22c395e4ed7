// Audio: plays are counted per clip, sounds at a point fall off and pan from the listener,
// sound names are checked when a file loads, and a machine without a sound device stays quiet.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/SdlAudioBackend.h"
#include "platform/audio/SoundBank.h"
#include "platform/audio/SpatialMix.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

using namespace platform;

namespace {

// The engine's own sounds for these tests, none of them the game's.
NamedSounds testSounds() {
    using namespace synth;
    return {{"test_boom", {0.5f, {Rumble{1, 1, 0.2f}}}},
            {"test_chime", {0.3f, {Partial{1, 880, 0.1f}}}},
            {"test_buzz", {0.2f, {Note{220, 0, 0.2f, 1, true}}}},
            {"test_shot", {0.2f, {NoiseBurst{2, 1, 0.03f, 0.5f}, Thump{1, 150, 50, 0.05f}}}},
            {"test_tick", {0.05f, {Hum{1, 1500}}}}};
}
// Makes the table known by name to the engines of this test program; a name missing from it, such
// as "nonsense", counts as unknown.
RIDGELINE_SOUNDS(testSounds);

// The object owns the component and the caller gets only a reference to it. Calling this twice on
// one object gives it two independent sources, as the first test does.
AudioSource& source(SceneObject& o, const std::string& clip, float volume = 1) {
    auto& s = o.addComponent<AudioSource>();
    s.clip = AudioClip{clip};
    s.volume = volume;
    return s;
}

// The cast is to a reference, so it throws std::bad_cast if the engine has another backend; use it
// only with headless engines.
const NullAudioBackend& nullBackend(Engine& e) {
    return dynamic_cast<const NullAudioBackend&>(e.service<Audio>().backend());
}

}  // namespace

TEST(AudioPlays, CountedPerClipWhateverPlaysThem) {
    Engine engine;
    // Has to exist before the first play, since the test counts the lines logged from here on.
    CaptureLog log(engine.log());
    Audio& audio = engine.service<Audio>();
    EXPECT_EQ(audio.backend().name(), "null") << "headless engines stay silent";
    SceneObject& manager = engine.scene().createObject("AudioManager");
    AudioSource& bomb = source(manager, "test_boom");
    AudioSource& win = source(manager, "test_chime");
    bomb.play();
    bomb.play();
    win.play();
    audio.playClipAtPoint("test_shot", {0, 0, 5}, 5);
    audio.play("nonsense");
    audio.play("nonsense");
    audio.play("");
    // A disabled source and a source on an inactive object both stay silent, so test_boom remains
    // at 2 and test_chime at 1.
    bomb.setEnabled(false);
    bomb.play();
    manager.setActive(false);
    win.play();

    EXPECT_EQ(audio.playCount("test_boom"), 2);
    EXPECT_EQ(audio.playCount("test_chime"), 1);
    EXPECT_EQ(audio.playCount("test_shot"), 1);
    EXPECT_EQ(audio.playCount("test_buzz"), 0);
    EXPECT_EQ(audio.playCount("nonsense"), 0);
    // Two booms, one chime and one shot; refused plays add nothing to the total.
    EXPECT_EQ(audio.totalPlays(), 4);
    ASSERT_EQ(nullBackend(engine).plays().size(), 4u);
    EXPECT_EQ(nullBackend(engine).plays()[0].clip, "test_boom");
    EXPECT_EQ(log.lines().size(), 1u) << "an unknown sound is reported once";
    EXPECT_TRUE(log.contains("nonsense"));
}

TEST(AudioPlays, SilentBackendKeepsOnlyTheLatestPlays) {
    Engine engine;
    Audio& audio = engine.service<Audio>();
    // Forty more than the backend keeps, so the oldest entries must have been dropped by the end.
    const int many = static_cast<int>(NullAudioBackend::kKept) + 40;
    for (int i = 0; i < many; ++i) audio.play(i % 2 ? "test_boom" : "test_chime", 0.5f);
    // The loop plays at 0.5, so a gain of 0.25 at the back proves that the newest play is the one
    // kept.
    audio.play("test_boom", 0.25f);
    EXPECT_EQ(audio.totalPlays(), many + 1) << "every play counts";
    const auto& kept = nullBackend(engine).plays();
    EXPECT_EQ(kept.size(), NullAudioBackend::kKept) << "a long run keeps no more than this";
    EXPECT_FLOAT_EQ(kept.back().gain, 0.25f);
}

TEST(AudioSpatial, FallOffAndPanFollowTheListener) {
    struct Case {
        // Gain is the volume divided by the distance, with no boost inside one metre: volume 5 at
        // ten metres gives 0.5, while 0.5 at half a metre stays 0.5. At 501 metres the division
        // would leave about 0.01, but the expected gain is 0, so there is a cut-off as well. Pan
        // goes no further than 0.8 here, even for a sound straight to one side.
        const char* name;
        Vec3 source;
        float volume, gain, pan;
    };
    // Listener at (0, 1, 0) turned 90 degrees right: its right hand points to -z.
    const Case cases[] = {
        {"at the ear", {0, 1, 0}, 1, 1, 0},
        {"within a metre", {0.5f, 1, 0}, 0.5f, 0.5f, 0},
        {"ten metres ahead", {10, 1, 0}, 1, 0.1f, 0},
        {"ten metres to the right", {0, 1, -10}, 1, 0.1f, 0.8f},
        {"ten metres to the left, loud", {0, 1, 10}, 5, 0.5f, -0.8f},
        {"far", {0, 1, 501}, 5, 0, -0.8f},
    };
    Engine engine;
    SceneObject& camera = engine.scene().createObject("Camera");
    camera.transform().setPosition({0, 1, 0});
    camera.transform().setEulerAngles({0, 90, 0});
    Audio& audio = engine.service<Audio>();
    audio.setListener(&camera.transform());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        audio.playClipAtPoint("test_shot", c.source, c.volume);
        // The backend appends each play, so the last entry belongs to the call just made. The
        // reference is used before the next play can change the list.
        const PlayRequest& r = nullBackend(engine).plays().back();
        EXPECT_NEAR(r.gain, c.gain, 1e-5f);
        EXPECT_NEAR(r.pan, c.pan, 1e-5f);
    }

    // Without a listener (its camera gone) a sound at a point plays plainly.
    engine.destroy(camera);
    engine.step();
    // Audio must forget the transform by itself once its object is gone, with no call to
    // setListener.
    EXPECT_EQ(audio.listener(), nullptr);
    // The same spot gave a tenth of the volume and a pan of 0.8 while the listener lived; now the
    // volume passes unchanged and centred.
    audio.playClipAtPoint("test_shot", {0, 1, -10}, 0.7f);
    EXPECT_FLOAT_EQ(nullBackend(engine).plays().back().gain, 0.7f);
    EXPECT_FLOAT_EQ(nullBackend(engine).plays().back().pan, 0);
}

TEST(AudioSpatial, PanKeepsTheCentreAtFullLevel) {
    EXPECT_EQ(channelLevels(0).left, 1);
    EXPECT_EQ(channelLevels(0).right, 1);
    // Panning only turns the far side down: at 0.8 the left keeps 1 - 0.8 = 0.2 and the right
    // stays at 1.
    EXPECT_FLOAT_EQ(channelLevels(0.8f).left, 0.2f);
    EXPECT_EQ(channelLevels(0.8f).right, 1);
    // A pan of -2 counts as -1, which brings the right to 0; unclamped it would be -1, an inverted
    // signal.
    EXPECT_FLOAT_EQ(channelLevels(-2).right, 0) << "clamped";
}

TEST(AudioFiles, SoundNamesAreCheckedAtLoad) {
    Engine engine;
    std::string error;
    // The clip goes in as raw JSON, so callers bring their own quotes; that lets the same text
    // carry the number 3.
    const auto scene = [](const std::string& clip) {
        return R"({"objects": [{"id": "a", "components": [{"type": "AudioSource", "clip": )" + clip + R"(, "volume": 0.5}]}]})";
    };
    EXPECT_FALSE(engine.loader().compileText(scene("\"test_shott\""), "audio-fixture", true, &error));
    EXPECT_NE(error.find("test_shott"), std::string::npos) << error;
    // The comma matters: "test_shot" alone would also match inside the misspelt "test_shott".
    EXPECT_NE(error.find("test_shot,"), std::string::npos) << "the message lists the names: " << error;
    EXPECT_FALSE(engine.loader().compileText(scene("3"), "audio-fixture", true, &error));

    auto t = engine.loader().compileText(scene("\"test_chime\""), "audio-fixture", true, &error);
    ASSERT_TRUE(t) << error;
    AudioSource* s = engine.instantiate(*t)->getComponent<AudioSource>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->clip.name, "test_chime");
    EXPECT_FLOAT_EQ(s->volume, 0.5f);
    s->play();
    EXPECT_EQ(engine.service<Audio>().playCount("test_chime"), 1);
}

TEST(AudioDevice, NoDeviceMeansOneLineAndSilenceNeverAFailure) {
    // A driver that does not exist stands in for a machine without sound.
    const char* old = std::getenv("SDL_AUDIODRIVER");
    // Copied, because the pointer from getenv may no longer hold the old value once setenv has
    // run.
    const std::string saved = old ? old : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    Log log;
    CaptureLog lines(log);
    {
        // open() falls back to the dummy driver, so callers get a working backend and need no
        // branch for a missing device.
        auto backend = SdlAudioBackend::open(log);
        ASSERT_NE(backend, nullptr);
        EXPECT_EQ(backend->driver(), "dummy");
        backend->play({"test_boom", 1, 0});
        backend->play({"test_chime", 3, -1});
        // Neither the unknown name nor the gain of 3 may log anything, as the test allows a single
        // line in all.
        backend->play({"nonsense", 1, 0});
    }
    // A variable that was unset has to be removed again; setting it to an empty text would not
    // restore the same state for later tests.
    if (old) {
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    } else {
        unsetenv("SDL_AUDIODRIVER");
    }
    ASSERT_EQ(lines.lines().size(), 1u);
    EXPECT_TRUE(lines.contains("no audio device"));
}

TEST(AudioDevice, WindowedEnginesUseTheMixer) {
    EngineConfig config;
    config.headless = false;
    Engine engine(config);
    CaptureLog log(engine.log());
    Audio& audio = engine.service<Audio>();
    // This is the backend's name, not the driver's, so it does not depend on which driver SDL
    // found.
    EXPECT_EQ(audio.backend().name(), "sdl");
    audio.play("test_tick");
    EXPECT_EQ(audio.playCount("test_tick"), 1);
}
