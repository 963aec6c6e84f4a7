// The engine: one thread, one frame at a time.
//
// `Engine::Step()` runs one frame of fixed length, in this order:
//   1. input for this frame becomes visible;
//   2. a pending scene load takes effect (old objects destroyed except the survivors; the new
//      scene's objects created with their creation and enable hooks);
//   3. start hooks of enabled components on active objects that have not started yet, then the
//      tracking reports injected since the last frame are delivered to their image targets;
//   4. the physics world's frame sync (only while queries do not sync themselves), then the fixed
//      steps (accumulated from the frame time), each the `FixedUpdate` hooks and then the physics
//      world's step: its bodies move, then its contacts are reported, 3D trigger enter, stay and
//      exit first (physics.hpp, triggers.hpp);
//   5. pointer events: collider press, drag, release and click (mouse_events.hpp), then the UI's
//      pointer events and the queued UI actions (ui.hpp);
//   6. per-frame hooks;
//   7. web requests finish (`web()`), content bundles read their next slice (`bundles()`), then
//      routines resume, then due delayed calls run, then the audio clocks advance (`audio()`), then
//      the video clocks (`video()`: preparations due complete here, playing videos move on), then
//      animators and legacy clip animations advance and fire the clip events their clocks crossed
//      (`animation()`, platform/animation/players.hpp);
//   8. late per-frame hooks;
//   9. drawing (the immediate-mode GUI pass, platform/gui; then the frame is marked as drawn for the
//      software renderer, which rasterises it only when something reads it, software_renderer.hpp);
//  10. end-of-frame routines;
//  11. deferred destroys.
// Within a phase components run in creation order. Every dispatch catches an error, logs it and goes
// on with the next (dispatch.hpp).
//
// The engine holds the pieces each phase calls by name: the life cycle (objects, their hooks and the
// deferred destroys, lifecycle.hpp), the scheduler (routines and delayed calls, scheduler.hpp), input,
// tracking, the physics world, the pointer and UI events, the web requests, the bundles, the audio,
// video and animation clocks, the GUI pass and the renderer. A subsystem that joins the frame gets a
// member here and a typed step in its phase in `Step()`; components of a clock register with the
// member of the engine running when they are made.
//
// The engine sits above every subsystem and `core`: core code reaches it only as the current `World`
// (platform/core/world.hpp), which the engine implements and installs while it runs.
#pragma once

#include "platform/core/lifecycle.hpp"
#include "platform/core/object.hpp"
#include "platform/core/result.hpp"
#include "platform/core/routine.hpp"
#include "platform/core/scheduler.hpp"
#include "platform/core/world.hpp"
#include "platform/render/screen.hpp"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AnimationPlayers;
class AppServices;
class AssetBundles;
class Audio;
class GuiPass;
class Input;
class MouseEvents;
class PhysicsWorld;
class PhysicsWorld2D;
class Project;
class SoftwareRenderer;
class Tracking;
class UiEvents;
class Video;
class WebRequests;

// Frame time in seconds; `time` is the start of the current frame.
class Time {
public:
    static float deltaTime();
    static float time();
    static double timeAsDouble();
    static float unscaledTime();
    static float fixedDeltaTime();
    static long long frameCount();
    static float realtimeSinceStartup();
};

// Raised when the project cannot be opened (the engine's constructor); unlike handler errors it stops
// the run.
class DataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct EngineOptions {
    std::filesystem::path projectRoot; // empty: an engine without a project (tests)
    std::filesystem::path dataRoot;    // empty: a fresh temporary folder
    std::string platform = "other";    // "android", "iphone" or "other"
    std::map<std::string, std::string> settings;
    double frameTime = 1.0 / 60.0;
    double fixedTime = 0.02;
    uint64_t seed = 0;
};

class Engine final : public World {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The running engine; one at a time.
    static Engine& Current();
    static Engine* CurrentOrNull();

    // One frame. An error is a data error (a scene that cannot be built); the frame is abandoned.
    Result<void> Step();
    Result<void> RunFrames(int frames);
    Result<void> RunFor(double seconds);
    // Runs frames until `done` holds or `maxFrames` have run; false when it never held.
    bool RunUntil(const std::function<bool()>& done, int maxFrames);

    // Scenes. A load by name takes effect at the start of the next frame.
    void LoadScene(const std::string& name);
    // Loads the scene at once (the first scene of a run); hooks run as in a frame.
    Result<void> LoadSceneNow(const std::string& name);
    const std::string& activeSceneName() const { return activeScene_; }
    Project* project() const override { return project_.get(); }

    // Objects.
    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr) override;
    // Adopts a built tree under `parent` (or as roots) and runs creation and enable hooks.
    GameObject* Adopt(std::unique_ptr<GameObject> object, Transform* parent = nullptr);
    // Adopts several trees at once: all are in the world before the first hook runs.
    void AdoptAll(std::vector<std::unique_ptr<GameObject>> objects, Transform* parent = nullptr);
    // A deep copy whose references inside the tree point to the copies; named "<name> (Clone)".
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr,
                            bool worldPositionStays = false);
    void Destroy(Object* object, float delay = 0);
    void DontDestroyOnLoad(GameObject* object);
    GameObject* Find(std::string_view name) const override;
    std::vector<GameObject*> Roots() const override;

    // Routines and delayed calls (forwarded to the scheduler).
    RoutineHandle StartRoutine(Component& owner, Routine routine) { return scheduler_.Start(owner, std::move(routine)); }
    void StopRoutine(uint64_t id) { scheduler_.Stop(id); }
    void StopRoutinesOf(const Component& owner) { scheduler_.StopAllOf(owner); }
    bool RoutineRunning(uint64_t id) const { return scheduler_.Running(id); }
    void Invoke(Component& owner, const std::string& operation, double delay, double rate)
    {
        scheduler_.Invoke(owner, operation, delay, rate);
    }
    void CancelInvoke(const Component& owner, const std::string* operation) { scheduler_.CancelInvoke(owner, operation); }
    bool IsInvoking(const Component& owner, const std::string& operation) const
    {
        return scheduler_.IsInvoking(owner, operation);
    }

    Scheduler& scheduler() override { return scheduler_; }
    Lifecycle& lifecycle() override { return lifecycle_; }
    AppServices& app() { return *app_; }
    Input& input() { return *input_; }
    UiEvents& ui() { return *ui_; }
    Tracking& tracking() { return *tracking_; }
    PhysicsWorld& physics() { return *physics_; }
    PhysicsWorld2D& physics2D() { return *physics2D_; }
    MouseEvents& mouseEvents() { return *mouseEvents_; }
    AssetBundles& bundles() { return *bundles_; }
    WebRequests& web() { return *web_; }
    Audio& audio() { return *audio_; }
    Video& video() { return *video_; }
    AnimationPlayers& animation() { return *animation_; }
    GuiPass& gui() { return *gui_; }
    SoftwareRenderer& renderer() { return *renderer_; }
    // The screen size the run's settings give, kept once read: the settings do not change while the
    // engine runs, and cameras ask for the size several times for each point they project.
    std::optional<ScreenSize>& screenSize() { return screenSize_; }

    double time() const { return clock_.time; }
    double frameTime() const { return options_.frameTime; }
    double fixedTime() const { return options_.fixedTime; }
    long long frameCount() const { return clock_.frame; }
    const EngineOptions& options() const { return options_; }
    const std::map<std::string, std::string>& runSettings() const override { return options_.settings; }
    bool quitRequested() const { return quit_; }
    void RequestQuit() { quit_ = true; }

private:
    Result<void> BuildScene(const std::string& name, std::vector<std::unique_ptr<GameObject>>& roots);

    EngineOptions options_;
    // NOTE: the frame's clocks come first, so that every component registered with them (scene and
    // bundle objects alike) goes before them.
    std::unique_ptr<WebRequests> web_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<Video> video_;
    std::unique_ptr<AnimationPlayers> animation_;
    std::unique_ptr<Project> project_;
    std::unique_ptr<AppServices> app_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<UiEvents> ui_;
    std::unique_ptr<Tracking> tracking_;
    std::unique_ptr<AssetBundles> bundles_;
    std::unique_ptr<GuiPass> gui_;
    // NOTE: declared before the life cycle, so that the world outlives every collider in it.
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<PhysicsWorld2D> physics2D_;
    std::unique_ptr<MouseEvents> mouseEvents_;
    std::unique_ptr<SoftwareRenderer> renderer_;
    std::optional<ScreenSize> screenSize_;
    FrameClock clock_;
    Scheduler scheduler_{clock_};
    Lifecycle lifecycle_{scheduler_};

    std::string activeScene_;
    std::string pendingScene_;
    bool scenePending_ = false;
    double fixedAccumulator_ = 0;
    bool quit_ = false;
};

} // namespace engine
