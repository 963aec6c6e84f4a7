// A plain scene for the interactive model managers: the AR hub (so that `SetMovie` has its present
// manager and transport buttons) and one content "Content" whose root carries the manager under
// test, with a model driven by a real animator controller, real video files and real sound clips.
//
//   InteractiveScene s("InteractiveModel");
//   s.Start();
//   s.Show();                 // SetMovie, then Play, in one go, as the content manager shows it
#pragma once

#include "../ar/ArScene.hpp"

#include "media/MultimediaManager.hpp"
#include "platform/animation/animator.hpp"
#include "platform/media/audio.hpp"
#include "platform/media/video.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace interactive_testing {

namespace fs = std::filesystem;

// The model's state machine: "Intro" (1 s, raising EndAnimation at its end through the relay),
// then a state per number given through "State" and "ChangeState", and "Stand" on "Standby".
inline const char* kController = R"({
    "parameters": [{"name": "State", "type": "int", "default": 0}, {"name": "ChangeState", "type": "trigger"},
                   {"name": "Standby", "type": "trigger"}],
    "states": [{"name": "Intro", "clip": "assets/intro.anim"}, {"name": "One", "clip": "assets/loop.anim"},
               {"name": "Two", "clip": "assets/loop.anim"}, {"name": "Stand", "clip": "assets/loop.anim"}],
    "defaultState": "Intro",
    "transitions": [
        {"from": "*", "to": "One", "conditions": [{"parameter": "ChangeState", "mode": "if"},
                                                  {"parameter": "State", "mode": "equals", "value": 1}]},
        {"from": "*", "to": "Two", "conditions": [{"parameter": "ChangeState", "mode": "if"},
                                                  {"parameter": "State", "mode": "equals", "value": 2}]},
        {"from": "*", "to": "Stand", "conditions": [{"parameter": "Standby", "mode": "if"}]}]})";

struct ContentSpec {
    std::string type;
    // Extra members of the manager, as JSON ("\"canvasUI\": \"Content/Menu\"").
    std::string extra;
    // The manager's "media" value; the one video by default.
    std::string media = R"("Content/Video")";
    // Extra children of the content root, as JSON objects.
    std::string children;
    // The video file of "Content/Video": a file of the project, or a missing one.
    std::string video = "assets/colours.mp4";
    bool splitSound = true;
};

inline bool HasSecondSource(const std::string& type)
{
    return type == "InteractiveMultipleMediaForSwap1" || type == "InteractivePrism1";
}

class InteractiveScene {
public:
    explicit InteractiveScene(ContentSpec spec) : spec_(std::move(spec)) { testing_support::ResetAppStatics(); }
    explicit InteractiveScene(const std::string& type) : InteractiveScene(ContentSpec{.type = type}) {}
    ~InteractiveScene()
    {
        harness.reset();
        testing_support::ResetAppStatics();
    }

    void Start()
    {
        const fs::path data = fs::path(VANTREL_SOURCE_DIR) / "tests/data";
        fs::create_directories(project.root / "assets");
        fs::copy_file(data / "video/colours.mp4", project.root / "assets/colours.mp4");
        fs::copy_file(data / "video/pattern.mp4", project.root / "assets/pattern.mp4");
        fs::copy_file(data / "audio/chime.ogg", project.root / "assets/chime.ogg");
        fs::copy_file(data / "audio/beep.wav", project.root / "assets/beep.wav");
        project.File("assets/intro.anim", R"({"name": "Intro", "length": 1, "wrapMode": "once",
            "events": [{"time": 1, "operation": "EndAnimation"}]})");
        project.File("assets/loop.anim", R"({"name": "Loop", "length": 1, "wrapMode": "loop"})");
        project.File("assets/model.controller", kController);

        std::string manager = R"({"type": ")" + spec_.type + R"(", "isControlWithUI": true, "_anim": "Content/Model",
            "media": )" + spec_.media + R"(, "isSplitSound": )" + (spec_.splitSound ? "true" : "false") +
                              R"(, "mediaSound": "assets/chime.ogg", "audioSource": "Content/Sound")";
        if (HasSecondSource(spec_.type))
            manager += R"(, "audioSource2": "Content/Sound2")";
        if (!spec_.extra.empty())
            manager += ", " + spec_.extra;
        manager += "}";
        std::string content = R"({"name": "Content", "components": [)" + manager + R"(], "children": [
            {"name": "Model", "components": [{"type": "Animator", "enabled": false, "controller": "assets/model.controller"},
                                             {"type": "ReferAnimationSending", "vdoManager": "Content"}]},
            {"name": "Video", "components": [{"type": "VideoPlayer", "url": ")" +
                              (project.root / spec_.video).string() + R"("}]},
            {"name": "Video2", "components": [{"type": "VideoPlayer", "url": ")" +
                              (project.root / "assets/pattern.mp4").string() + R"("}]},
            {"name": "Sound", "components": [{"type": "AudioSource", "playOnAwake": false}]},
            {"name": "Sound2", "components": [{"type": "AudioSource", "playOnAwake": false, "clip": "assets/beep.wav"}]})";
        if (!spec_.children.empty())
            content += ",\n" + spec_.children;
        content += "]}";
        project.Scene("C", "[" + ar_testing::HubJson() + ",\n" + content + "]");
        harness = std::make_unique<testing_support::AppHarness>(project);
        harness->Load("C");
        harness->Frames(1);
    }

    // As the content manager shows loaded content: SetMovie (which presses play) and Play.
    void Show()
    {
        Manager().SetMovie();
        Manager().Play();
    }

    void Frames(int n) { harness->Frames(n); }
    // Runs frames until `done` holds (at most `limit` frames).
    bool RunUntil(const std::function<bool()>& done, int limit = 120)
    {
        return harness->engine->RunUntil(done, limit);
    }

    engine::GameObject& Object(const std::string& path)
    {
        engine::GameObject* o = engine::FindByPath(harness->engine->Roots(), path);
        if (!o)
            throw std::runtime_error("no object " + path);
        return *o;
    }
    vantrel::MultimediaManager& Manager() { return *Object("Content").GetComponent<vantrel::MultimediaManager>(); }
    template <typename T>
    T& As()
    {
        return *Object("Content").GetComponent<T>();
    }
    engine::Animator& Anim() { return *Object("Content/Model").GetComponent<engine::Animator>(); }
    engine::VideoPlayer& Video(const std::string& name = "Video")
    {
        return *Object("Content/" + name).GetComponent<engine::VideoPlayer>();
    }
    engine::AudioSource& Sound(const std::string& name = "Sound")
    {
        return *Object("Content/" + name).GetComponent<engine::AudioSource>();
    }
    static int Plays(const engine::AudioSource& source)
    {
        const auto& calls = source.calls();
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [](const engine::AudioCall& c) {
            return c.operation == "Play";
        }));
    }
    bool Shown(const std::string& path) { return Object(path).activeSelf(); }
    bool Logged(const std::string& text) const { return harness->log.Contains(text); }

    testing_support::TempProject project;
    std::unique_ptr<testing_support::AppHarness> harness;

private:
    ContentSpec spec_;
};

} // namespace interactive_testing
