// Test support: a project folder made on the fly, an engine on a fresh data root, and the log.
//
//   TempProject project;
//   project.Scene("Menu", R"([{"name": "A", "components": [{"type": "SceneManager"}]}])");
//   AppHarness app(project, {.platform = "android"});
//   app.Load("Menu");
//   app.engine->RunFrames(3);
//   EXPECT_TRUE(app.log.Contains("..."));
#pragma once

#include "platform/core/scene_data.hpp"
#include "platform/engine/engine.hpp"
#include "platform/input/input.hpp"
#include "platform/core/text.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>
#include <fstream>
#include <memory>
#include <random>
#include <string>

namespace testing_support {

namespace fs = std::filesystem;

inline fs::path FreshFolder(const std::string& prefix)
{
    std::random_device rd;
    fs::path p = fs::temp_directory_path() / (prefix + "-" + std::to_string(rd()) + "-" + std::to_string(rd()));
    fs::create_directories(p);
    return p;
}

inline void WriteText(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

inline std::string ReadText(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A project folder with scenes given as JSON texts (an object list, or {"objects": [...]}).
class TempProject {
public:
    TempProject() : root(FreshFolder("vantrel-project")) {}
    ~TempProject()
    {
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // Adds a scene; the first one added is the first scene.
    TempProject& Scene(const std::string& name, const std::string& json)
    {
        WriteText(root / "scenes" / (name + ".json"), json);
        scenes.push_back(name);
        WriteProjectFile();
        return *this;
    }
    TempProject& Setting(const std::string& name, const std::string& value)
    {
        settings[name] = value;
        WriteProjectFile();
        return *this;
    }
    TempProject& File(const std::string& relative, const std::string& content)
    {
        WriteText(root / relative, content);
        return *this;
    }

    fs::path root;
    std::vector<std::string> scenes;
    std::map<std::string, std::string> settings;

private:
    void WriteProjectFile()
    {
        engine::Json doc;
        doc["scenes"] = scenes;
        doc["settings"] = settings;
        WriteText(root / "project.json", doc.dump(2));
    }
};

struct HarnessOptions {
    std::string platform = "other";
    std::map<std::string, std::string> settings;
    fs::path dataRoot; // empty: a fresh one
    // The engine's fixed frame time; tests of per-frame motion choose their own.
    double frameTime = 1.0 / 60.0;
};

// An engine on the project. The data root survives the harness, so a second harness on the same
// data root is the app's next launch.
class AppHarness {
public:
    AppHarness(const TempProject& project, HarnessOptions options = {})
    {
        dataRoot = options.dataRoot.empty() ? FreshFolder("vantrel-data") : options.dataRoot;
        engine::EngineOptions e;
        e.projectRoot = project.root;
        e.dataRoot = dataRoot;
        e.platform = options.platform;
        e.settings = options.settings;
        e.frameTime = options.frameTime;
        engine = std::make_unique<engine::Engine>(e);
    }

    // Opens a scene at once, as a run opens its first scene.
    void Load(const std::string& scene)
    {
        auto r = engine->LoadSceneNow(scene);
        ASSERT_TRUE(r.ok()) << r.error().message;
    }

    void Frames(int n)
    {
        auto r = engine->RunFrames(n);
        ASSERT_TRUE(r.ok()) << r.error().message;
    }

    // A tap of the mouse at a screen point: down in one frame, up in the next.
    void Tap(engine::Vec2 at)
    {
        engine->input().QueueMouse(0, true, at);
        Frames(1);
        engine->input().QueueMouse(0, false, at);
        Frames(1);
    }

    // Steps frames until `done` holds; between frames it gives real servers a moment (bounded by
    // `seconds` of wall time), so that requests on 127.0.0.1 can finish.
    bool RunUntil(const std::function<bool()>& done, double seconds = 10)
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            if (!engine->Step().ok())
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    engine::GameObject* Find(const std::string& path) const { return engine->Find(path); }
    fs::path Persistent() const { return dataRoot / "persistent"; }

    engine::MemoryLogSink log; // declared before the engine: it outlives it
    fs::path dataRoot;
    std::unique_ptr<engine::Engine> engine;
};

} // namespace testing_support
