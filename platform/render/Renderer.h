// Renderer: keeps what is drawn and draws the frame in the Render phase, the UI's canvases and
// the GUI pass's texture draws on top. Headless it draws nothing; game code never sees a GL or
// SDL type, the window side lives behind the pimpl.
//
// Windowed use (see WindowLoop.h for the loop that does all of this):
//   renderer.openWindow(config, &error);   // window, GL ES 3 context, the font
//   each frame: quit = renderer.pollEvents(); engine.step(dt); [saveScreenshot(path);] present();
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/core/Service.h"
#include "platform/math/Color.h"
#include "platform/math/Math.h"
#include "platform/render/Environment.h"
#include "platform/render/ModelAsset.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/render/RenderConfig.h"
#include "platform/render/RenderScale.h"

namespace platform {

class Camera;
class Engine;
class MeshRenderer;
class ModelRenderer;
class ParticleEffect;
class PointLight;
class WorldPanel;

// One mesh to draw: the unit primitive placed by `model`, in a colour.
struct MeshDraw {
    PrimitiveMesh mesh;
    glm::mat4 model;
    Color color;
};

// A point light as the meshes are lit by it this frame.
struct LightDraw {
    Vec3 position{0.f};
    Color color;  // times its intensity now
    float range = 1;
};

// What the last drawn frame held (the windowed backend fills it; headless it stays zero).
struct FrameStats {
    int meshes = 0;  // primitive meshes and model primitives
    int models = 0;  // model instances
    int particles = 0;
    int lights = 0;
    int uiQuads = 0;
    int textRuns = 0;
    float renderScale = 1;  // of the 3D view
};

class Renderer : public Service {
public:
    explicit Renderer(Engine& engine);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Opens the window and its OpenGL ES 3.0 context and finds the font. False, with one line
    // in `error`, when any of it fails (no display, no GL ES 3, no font with Chinese glyphs).
    bool openWindow(const RenderConfig& config, std::string* error);
    bool windowOpen() const;
    // Drawable size in pixels (the engine's screen size follows it).
    int width() const;
    int height() const;
    // Handles the window's pending events: resizes, and hands input events to the input seam.
    // True when the window asked to close (from the window manager, by Escape, or because it
    // was taken away), or the process to quit.
    bool pollEvents();
    // False while the window is hidden, minimised or without the focus: the frame loop pauses
    // then, as a phone pauses an app in the background.
    bool windowActive() const;
    // Shows the frame drawn in the last Render phase.
    void present();
    // Writes the frame drawn in the last Render phase (not yet presented) to a PNG file.
    bool saveScreenshot(const std::filesystem::path& file, std::string* error);
    const FrameStats& lastFrame() const { return stats_; }
    // The fraction of the picture's size the 3D view is drawn at (RenderScale.h). Set by the
    // window's config, and moved from frame to frame when that asks for the automatic scale.
    float renderScale() const { return renderScale_; }
    // From now on: the fixed scale, or the automatic choice starting from the full picture.
    void setRenderScale(float scale, bool automatic);

    // Every mesh the main camera would draw now, in registration order.
    std::vector<MeshDraw> collectMeshDraws() const;
    // Every model the main camera would draw now, posed for this frame, in registration order.
    std::vector<ModelDraw> collectModelDraws() const;
    Camera* mainCamera() const;
    const EnvironmentSettings& environment() const;
    // The way the sun's light travels: the environment object's forward, or a default sun.
    Vec3 sunDirection() const;
    const std::vector<ParticleEffect*>& particleEffects() const { return effects_; }
    // The point lights the meshes are lit by now: the kMaxLights brightest live ones that give
    // any light, brightest first.
    static constexpr int kMaxLights = 4;
    std::vector<LightDraw> collectLights() const;
    const std::vector<WorldPanel*>& worldPanels() const { return panels_; }

    // Registration while live (the components call these from onEnable / onDisable).
    void add(Camera& c);
    void remove(Camera& c);
    void add(MeshRenderer& m);
    void remove(MeshRenderer& m);
    void add(ModelRenderer& m);
    void remove(ModelRenderer& m);
    void add(ParticleEffect& p);
    void remove(ParticleEffect& p);
    void add(WorldPanel& w);
    void remove(WorldPanel& w);
    void add(Environment& e);
    void remove(Environment& e);
    void add(PointLight& l);
    void remove(PointLight& l);

    void onPhase(FramePhase phase, Engine& engine) override;

    // What draws into an open window (the window side's GL backend).
    class Backend {
    public:
        virtual ~Backend() = default;
        // The whole drawable, bars included.
        virtual int width() const = 0;
        virtual int height() const = 0;
        virtual bool pollEvents(Engine& engine) = 0;
        virtual bool active() const = 0;
        virtual void present() = 0;
        virtual bool saveScreenshot(const std::filesystem::path& file, std::string* error) = 0;
        virtual FrameStats drawFrame(Engine& engine, const Renderer& renderer) = 0;
    };

private:
    Engine& engine_;
    std::unique_ptr<Backend> backend_;
    float widestAspect_ = 9.0f / 16.0f;
    float renderScale_ = 1;
    std::unique_ptr<RenderScaleGovernor> governor_;  // with the automatic render scale
    std::vector<Camera*> cameras_;
    std::vector<MeshRenderer*> meshes_;
    std::vector<ModelRenderer*> models_;
    std::vector<ParticleEffect*> effects_;
    std::vector<WorldPanel*> panels_;
    std::vector<Environment*> environments_;
    std::vector<PointLight*> lights_;
    FrameStats stats_;
};

}  // namespace platform
