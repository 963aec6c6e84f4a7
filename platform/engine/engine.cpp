/*
 * Builds the subsystems, owns them for one run and drives them through each frame on one simulated
 * clock. The constructor registers the engine both as `current` here and as the core `World`; the
 * destructor withdraws both after clearing routines and objects. Objects made singly, copied or
 * built from a scene all enter through the life cycle's `AdoptAll`. `Step` returns an error only
 * for a failed scene load, and the loops that run several frames stop on it.
 */
#include "platform/engine/engine.hpp"

#include "platform/animation/players.hpp"
#include "platform/app/app.hpp"
#include "platform/bundle/bundle.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/object_path.hpp"
#include "platform/core/scene_data.hpp"
#include "platform/core/text.hpp"
#include "platform/gui/gui.hpp"
#include "platform/input/input.hpp"
#include "platform/media/audio.hpp"
#include "platform/media/video_playback.hpp"
#include "platform/net/net.hpp"
#include "platform/render/screen.hpp"
#include "platform/physics/mouse_events.hpp"
#include "platform/physics/physics.hpp"
#include "platform/render/software_renderer.hpp"
#include "platform/tracking/tracking.hpp"
#include "platform/ui/ui.hpp"

#include <algorithm>
#include <cmath>
#include <random>

namespace engine {

namespace fs = std::filesystem;

// Kept beside the core's `World` pointer for code that needs the full `Engine` type; the two are
// set and cleared together.
static Engine* current = nullptr;

Engine& Engine::Current()
{
    if (!current)
        throw std::logic_error("no engine is running");
    return *current;
}

Engine* Engine::CurrentOrNull() { return current; }

static RuntimePlatform PlatformFromName(const std::string& name)
{
    if (name == "android")
        return RuntimePlatform::Android;
    if (name == "iphone")
        return RuntimePlatform::IPhonePlayer;
    return RuntimePlatform::Other;
}

Engine::Engine(EngineOptions options) : options_(std::move(options))
{
    // Refused before anything is registered, so the engine already running keeps its place.
    if (current)
        throw std::logic_error("only one engine may run at a time");
    // Registered before the subsystems are made, so that code run by their constructors can
    // already reach the engine.
    current = this;
    Install(this);
    web_ = std::make_unique<WebRequests>();
    audio_ = std::make_unique<Audio>();
    video_ = std::make_unique<Video>();
    animation_ = std::make_unique<AnimationPlayers>();
    // The generated path is stored back in the options, so `options()` and the app services see
    // the same folder.
    if (options_.dataRoot.empty()) {
        std::random_device rd;
        options_.dataRoot = fs::temp_directory_path() / ("vantrel-" + std::to_string(rd()) + std::to_string(rd()));
    }
    std::error_code ec;
    fs::create_directories(options_.dataRoot, ec);
    Random::Seed(options_.seed);
    if (!options_.projectRoot.empty()) {
        auto project = Project::Open(options_.projectRoot, options_.settings);
        if (!project) {
            // The destructor does not run for a constructor that throws, so both registrations are
            // undone by hand.
            current = nullptr;
            Install(nullptr);
            throw DataError(project.error().message);
        }
        project_ = std::move(*project);
    }
    app_ = std::make_unique<AppServices>(options_.dataRoot, options_.projectRoot, PlatformFromName(options_.platform),
                                         project_ ? project_->settings() : options_.settings);
    input_ = std::make_unique<Input>();
    ui_ = std::make_unique<UiEvents>();
    // An opened project's settings already hold the run's overrides; without a project the
    // overrides are all there is.
    const auto& runSettings = project_ ? project_->settings() : options_.settings;
    tracking_ = std::make_unique<Tracking>(runSettings);
    bundles_ = std::make_unique<AssetBundles>(runSettings);
    gui_ = std::make_unique<GuiPass>();
    physics_ = std::make_unique<PhysicsWorld>();
    mouseEvents_ = std::make_unique<MouseEvents>(*physics_);
    renderer_ = std::make_unique<SoftwareRenderer>();
}

Engine::~Engine()
{
    // Objects go with their hooks silenced; routines first, so that none resumes into a dead owner.
    scheduler_.Clear();
    lifecycle_.Clear();
    // Withdrawn only after the objects are gone, so that code run during their teardown still
    // finds the engine.
    current = nullptr;
    Install(nullptr);
}

// ---- Objects -----------------------------------------------------------------------------------

GameObject* Engine::Adopt(std::unique_ptr<GameObject> object, Transform* parent)
{
    if (!object)
        return nullptr;
    // Taken before the move, which leaves `object` empty.
    GameObject* raw = object.get();
    std::vector<std::unique_ptr<GameObject>> one;
    one.push_back(std::move(object));
    lifecycle_.AdoptAll(std::move(one), parent);
    return raw;
}

void Engine::AdoptAll(std::vector<std::unique_ptr<GameObject>> objects, Transform* parent)
{
    lifecycle_.AdoptAll(std::move(objects), parent);
}

GameObject* Engine::CreateGameObject(std::string name, Transform* parent)
{
    return Adopt(std::make_unique<GameObject>(std::move(name)), parent);
}

GameObject* Engine::Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays)
{
    auto copy = CopyObjectTree(original);
    if (!copy)
        throw std::runtime_error("Instantiate: " + copy.error().message);
    (*copy)->name = original.name + " (Clone)";
    // The world pose is read before adoption, because the creation hooks may move the original.
    Vec3 worldPos = original.transform().position();
    Quat worldRot = original.transform().rotation();
    GameObject* made = Adopt(std::move(*copy), parent);
    if (worldPositionStays) {
        made->transform().SetPosition(worldPos);
        made->transform().SetRotation(worldRot);
    }
    return made;
}

void Engine::Destroy(Object* object, float delay)
{
    // The delay becomes an absolute time on the engine's clock. A negative delay counts as zero.
    lifecycle_.Destroy(object, clock_.time + std::max(0.0f, delay));
}

void Engine::DontDestroyOnLoad(GameObject* object)
{
    if (!object)
        return;
    // The mark goes on the root, whichever object of the tree was passed.
    GameObject* root = &object->transform().root()->gameObject();
    root->persistent_ = true;
}

// Depth first, a parent before its children. An inactive object hides its whole subtree from the
// search.
static GameObject* FindIn(GameObject& o, std::string_view name)
{
    if (!o.activeInHierarchy())
        return nullptr;
    if (o.name == name)
        return &o;
    for (auto& child : o.children())
        if (GameObject* found = FindIn(*child, name))
            return found;
    return nullptr;
}

GameObject* Engine::Find(std::string_view name) const
{
    // A leading "/" is dropped, so "/Menu/Play" and "Menu/Play" ask for the same path, while a
    // plain "Play" matches at any depth.
    if (name.find('/') != std::string_view::npos)
        return FindByPath(lifecycle_.roots(), name.front() == '/' ? name.substr(1) : name, PathReach::ActiveOnly);
    for (const auto& root : lifecycle_.roots())
        if (GameObject* found = FindIn(*root, name))
            return found;
    return nullptr;
}

std::vector<GameObject*> Engine::Roots() const
{
    std::vector<GameObject*> out;
    for (const auto& r : lifecycle_.roots())
        out.push_back(r.get());
    return out;
}

// ---- Scenes ------------------------------------------------------------------------------------

void Engine::LoadScene(const std::string& name)
{
    if (!project_ || !project_->HasScene(name)) {
        Debug::LogError("Scene '" + name +
                        "' couldn't be loaded because it has not been added to the build settings");
        return;
    }
    // Only the name is kept: of two loads asked for before the next frame, the later one wins.
    pendingScene_ = name;
    scenePending_ = true;
}

// Fills `roots` only on success and runs no adoption. The caller must have checked that a project
// is open.
Result<void> Engine::BuildScene(const std::string& name, std::vector<std::unique_ptr<GameObject>>& roots)
{
    auto data = project_->ReadScene(name);
    if (!data)
        return data.error();
    auto built = BuildObjects(*data, project_->SceneLabel(name), &project_->assets());
    if (!built)
        return built.error();
    roots = std::move(*built);
    return {};
}

Result<void> Engine::LoadSceneNow(const std::string& name)
{
    if (!project_ || !project_->HasScene(name))
        return MakeError("scene '" + name + "' is not in the project");
    // The new scene is built whole before anything of the old one goes, so bad data changes nothing.
    std::vector<std::unique_ptr<GameObject>> roots;
    if (auto r = BuildScene(name, roots); !r)
        return r;
    lifecycle_.DestroyAllButSurvivors();
    // Set before adoption, so that creation hooks asking for the active scene get the new name.
    activeScene_ = name;
    lifecycle_.AdoptAll(std::move(roots), nullptr);
    return {};
}

// ---- The frame ---------------------------------------------------------------------------------

Result<void> Engine::Step()
{
    ++clock_.frame;
    // The first frame leaves the time alone, so frame n has seen n - 1 advances: at 1/60 s a
    // frame, frame 61 begins about one second in.
    if (clock_.frame > 1)
        clock_.time += options_.frameTime;
    const double frame = options_.frameTime;
    // 1. input
    input_->BeginFrame();
    // 2. a pending scene load
    if (scenePending_) {
        // Cleared before the load, so that a failed load is not tried again every frame and a load
        // requested by the new scene's hooks stays pending for the next one.
        scenePending_ = false;
        if (auto r = LoadSceneNow(pendingScene_); !r)
            return r;
    }
    app_->UpdateFrame(clock_.time);
    // 3. starts, then the tracking reports (a handler registered at start hears them)
    lifecycle_.RunStarts();
    tracking_->Deliver();
    // 4. fixed steps: the fixed hooks, then the physics world's step (bodies, then contacts)
    physics_->SyncForFrame();
    // Unused time carries over. With frames of 1/60 s and fixed steps of 0.02 s, frame 1 holds
    // 0.0167 and runs none, frame 2 holds 0.0333 and runs one, and frames 3 to 6 run one each:
    // five steps in six frames. Frame 6 holds 0.02 up to rounding, and the 1e-9 keeps that step
    // from slipping a frame. `fixedTime` must be positive, or the loop never ends.
    fixedAccumulator_ += frame;
    while (fixedAccumulator_ + 1e-9 >= options_.fixedTime) {
        fixedAccumulator_ -= options_.fixedTime;
        lifecycle_.Run(FrameHook::FixedUpdate);
        physics_->Step(static_cast<float>(options_.fixedTime));
    }
    // 5. pointer events on colliders, then the UI's
    mouseEvents_->Process(*input_);
    ui_->Dispatch(*input_);
    // 6. per-frame hooks
    lifecycle_.Run(FrameHook::Update);
    // 7. web requests finish (so that a routine sees its request done in this frame), bundles read,
    //    routines, delayed calls, then the audio, video and animation clocks
    Guarded({.label = "web requests"}, [this] { web_->Step(); });
    // Guarded apart from the web requests, so that an error there does not cost the bundles their
    // slice.
    Guarded({.label = "bundle reads"}, [this] { bundles_->Pump(); });
    scheduler_.ResumeRoutines();
    scheduler_.RunDelayedCalls();
    audio_->Step(frame);
    video_->Step(frame);
    animation_->Step(frame);
    // 8. late hooks
    lifecycle_.Run(FrameHook::LateUpdate);
    // 9. drawing
    gui_->Begin(*input_, Screen::height());
    lifecycle_.Run(FrameHook::OnGUI);
    gui_->End();
    renderer_->MarkDrawn(clock_.frame);
    // 10. end of frame
    scheduler_.ResumeEndOfFrame();
    // 11. destroys
    lifecycle_.RunDestroys(clock_.time);
    lifecycle_.Compact();
    scheduler_.Collect();
    return {};
}

Result<void> Engine::RunFrames(int frames)
{
    // Quitting is checked between frames: the frame that requests it runs to its end, and stopping
    // early for it is no error.
    for (int i = 0; i < frames && !quit_; ++i)
        if (auto r = Step(); !r)
            return r;
    return {};
}

Result<void> Engine::RunFor(double seconds)
{
    // Rounds up to whole frames; the 1e-9 keeps a quotient just above a whole number from adding
    // one. At 1/60 s a frame, 0.05 s gives 3 frames and 0.051 s gives 4. Zero or negative seconds
    // give none.
    int frames = static_cast<int>(std::ceil(seconds / options_.frameTime - 1e-9));
    return RunFrames(frames);
}

bool Engine::RunUntil(const std::function<bool()>& done, int maxFrames)
{
    // Asked before each frame, so a condition that already holds costs no frame.
    for (int i = 0; i < maxFrames; ++i) {
        if (done())
            return true;
        // A failed frame or a quit ends the wait, but that frame may still have met the condition,
        // so it is asked again. The error itself is not passed on.
        if (!Step() || quit_)
            return done();
    }
    return done();
}

// ---- Time --------------------------------------------------------------------------------------

float Time::deltaTime() { return static_cast<float>(Engine::Current().frameTime()); }
float Time::time() { return static_cast<float>(Engine::Current().time()); }
// Keeps the precision the float forms lose: from 131072 seconds on, neighbouring floats are at
// least 1/64 s apart, nearly a whole frame at 60 a second.
double Time::timeAsDouble() { return Engine::Current().time(); }
float Time::unscaledTime() { return static_cast<float>(Engine::Current().time()); }
float Time::fixedDeltaTime() { return static_cast<float>(Engine::Current().fixedTime()); }
long long Time::frameCount() { return Engine::Current().frameCount(); }
// Reads the simulated clock like the others, so it does not advance within a frame.
float Time::realtimeSinceStartup() { return static_cast<float>(Engine::Current().time()); }

} // namespace engine
