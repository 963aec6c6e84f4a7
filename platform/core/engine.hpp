// The engine: one thread, one frame at a time.
//
// `Engine::Step()` runs one frame of fixed length, in this order:
//   1. input for this frame becomes visible;
//   2. a pending scene load takes effect (old objects destroyed except the survivors; the new
//      scene's objects created with their creation and enable hooks);
//   3. start hooks of enabled components on active objects that have not started yet, then the
//      tracking reports injected since the last frame are delivered to their image targets;
//   4. fixed physics steps (accumulated from the frame time);
//   5. pointer events (collider press, click, drag; then UI clicks and changes);
//   6. per-frame hooks;
//   7. pumps (web requests, content bundles), routines resumed, then due delayed calls, then tweens,
//      then the audio clocks advance;
//   8. late per-frame hooks;
//   9. drawing (GUI pass);
//  10. end-of-frame routines;
//  11. deferred destroys.
// Within a phase components run in creation order. Every dispatch catches an error, logs it and goes
// on with the next.
#pragma once

#include "platform/core/object.hpp"
#include "platform/core/result.hpp"
#include "platform/core/routine.hpp"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AppServices;
class AssetBundles;
class Input;
class Project;
class Tracking;
class UiEvents;
struct RoutineState;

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

// Raised for bad scene or bundle data; unlike handler errors it stops the run.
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

class Engine {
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
    Project* project() const { return project_.get(); }

    // Objects.
    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
    // Adopts a built tree under `parent` (or as roots) and runs creation and enable hooks.
    GameObject* Adopt(std::unique_ptr<GameObject> object, Transform* parent = nullptr);
    // Adopts several trees at once: all are in the world before the first hook runs.
    void AdoptAll(std::vector<std::unique_ptr<GameObject>> objects, Transform* parent = nullptr);
    // A deep copy whose references inside the tree point to the copies; named "<name> (Clone)".
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr,
                            bool worldPositionStays = false);
    void Destroy(Object* object, float delay = 0);
    void DontDestroyOnLoad(GameObject* object);
    GameObject* Find(std::string_view name) const;
    std::vector<GameObject*> Roots() const;

    // Routines and delayed calls.
    RoutineHandle StartRoutine(Component& owner, Routine routine);
    void StopRoutine(uint64_t id);
    void StopRoutinesOf(const Component& owner);
    bool RoutineRunning(uint64_t id) const;
    void Invoke(Component& owner, const std::string& operation, double delay, double rate);
    void CancelInvoke(const Component& owner, const std::string* operation);
    bool IsInvoking(const Component& owner, const std::string& operation) const;
    // Work to run once per frame in the tween slot of phase 7 (tweening, web-request pumping).
    void AddFrameTask(std::function<void()> task);
    // Work that runs just before routines resume (web requests finish here, so that a routine
    // sees its request done in the same frame).
    void AddPump(std::function<void()> pump);

    AppServices& app() { return *app_; }
    Input& input() { return *input_; }
    UiEvents& ui() { return *ui_; }
    Tracking& tracking() { return *tracking_; }
    AssetBundles& bundles() { return *bundles_; }

    double time() const { return time_; }
    double frameTime() const { return options_.frameTime; }
    double fixedTime() const { return options_.fixedTime; }
    long long frameCount() const { return frame_; }
    const EngineOptions& options() const { return options_; }
    bool quitRequested() const { return quit_; }
    void RequestQuit() { quit_ = true; }

    // Internal: called by game objects and components.
    std::unique_ptr<GameObject> DetachRoot(GameObject& object);
    void AttachRoot(std::unique_ptr<GameObject> object);
    void Register(Component& component);
    void OnActivated(GameObject& object);
    void OnDeactivated(GameObject& object);
    void ComponentEnabledChanged(Component& component);
    RoutineState* CurrentRoutine() const { return currentRoutine_; }
    void MarkSuspended(RoutineState& state);
    RoutineHandle StartChildRoutine(RoutineState& parent, Routine routine, bool& finished);
    void WaitForRoutine(RoutineState& waiting, uint64_t id, bool& finished);

private:
    struct Invocation;
    struct PendingDestroy;

    Result<void> BuildScene(const std::string& name, std::vector<std::unique_ptr<GameObject>>& roots);
    void UnloadScene();
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void Awaken(Component& component);
    void RunStarts();
    void RunHook(void (Component::*hook)(), const char* name);
    void ResumeRoutines(bool endOfFrame);
    void ResumeState(RoutineState& state);
    void RunInvocations();
    void RunDestroys();
    void Compact();

    EngineOptions options_;
    std::unique_ptr<Project> project_;
    std::unique_ptr<AppServices> app_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<UiEvents> ui_;
    std::unique_ptr<Tracking> tracking_;
    std::unique_ptr<AssetBundles> bundles_;

    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<Component*> components_; // creation order; destroyed entries are null until compacted
    std::vector<std::unique_ptr<RoutineState>> routines_;
    std::vector<std::unique_ptr<Invocation>> invocations_;
    std::vector<PendingDestroy> destroys_;
    std::vector<std::function<void()>> frameTasks_;
    std::vector<std::function<void()>> pumps_;
    std::string activeScene_;
    std::string pendingScene_;
    bool scenePending_ = false;
    double time_ = 0;
    double fixedAccumulator_ = 0;
    long long frame_ = 0;
    uint64_t tick_ = 0;
    uint64_t nextRoutineId_ = 1;
    RoutineState* currentRoutine_ = nullptr;
    bool quit_ = false;
    bool compactNeeded_ = false;
};

} // namespace engine
