// An AR scene for tests: the hub with its controls and cameras, the like toggle, the two anchors and
// markers whose contents come from real bundle files in a content root of their own.
//
//   ArScene ar;
//   ar.Bundle("CubeA", CubeTemplate("CubeA"));
//   ar.Start();                       // AR_LocalPath set, scene loaded, first frame run
//   ar.Report("MarkerA", TrackingStatus::TRACKED);
#pragma once

#include "../support/AppFixture.hpp"
#include "../support/AppStatics.hpp"

#include "app/SceneManager.hpp"
#include "ar/ObjectManagerVDO.hpp"
#include "ar/SystemLock.hpp"
#include "platform/core/object_path.hpp"
#include "platform/tracking/tracking.hpp"

#include <zip.h>

#include <map>
#include <string>
#include <vector>

namespace ar_testing {

namespace fs = std::filesystem;
using testing_support::AppHarness;
using testing_support::HarnessOptions;
using testing_support::TempProject;

// A marker of the scene: its object "Marker<Name>" with the target, the handler, the manager (with
// the given extra fields), its "OnMarker" anchor and its loading overlay "Load/Text".
struct MarkerSpec {
    std::string name;      // "A" makes "MarkerA"
    std::string assetName; // the content (bundle and template) it loads
    std::string manager;   // extra fields of ObjectManagerVDO, as JSON members ("\"isVDO\": true")
    std::string onMarker = ""; // children of the "OnMarker" anchor, as JSON objects (content placed in the scene)
};

inline std::string MarkerJson(const MarkerSpec& m)
{
    const std::string path = "Marker" + m.name;
    std::string fields = "\"assetName\": \"" + m.assetName + "\", \"onMarker\": \"" + path + "/OnMarker\", " +
                         "\"canvasLoad\": \"" + path + "/Load\", \"loadingText\": \"" + path + "/Load/Text\"";
    if (!m.manager.empty())
        fields += ", " + m.manager;
    return R"({"name": ")" + path + R"(", "components": [
        {"type": "ImageTargetBehaviour", "targetName": ")" + m.name + R"("},
        {"type": "VDOTrackableEventHandler"},
        {"type": "ObjectManagerVDO", )" + fields + R"(}],
      "children": [{"name": "OnMarker", "transform": {"position": [0, 0, 5]}, "children": [)" + m.onMarker + R"(]},
                   {"name": "Load", "active": false, "children": [{"name": "Text", "components": [{"type": "Text"}]}]}]})";
}

inline std::string HubJson()
{
    return R"(
    {"name": "SceneManager", "components": [{"type": "SceneManager", "isResetVar": true}]},
    {"name": "SystemLock", "components": [{"type": "SystemLock",
        "closebtn": "Canvas/Close", "likeBtn": "Canvas/Like", "backBtn": "Canvas/Back", "resetBtn": "Canvas/Reset",
        "resetCamera": "CamPos", "panelAdjustModel": "Canvas/Adjust", "onLock": "LockCamera/OnLock",
        "canvasFull": "FullScreen", "arCam": "ARCamera", "posCam": "LockCamera",
        "playBtn": "Canvas/Play", "pauseBtn": "Canvas/Pause", "stopBtn": "Canvas/Stop", "reModelBtn": "Canvas/ReModel"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Close", "active": false}, {"name": "Like"}, {"name": "Back"}, {"name": "Reset", "active": false},
        {"name": "Adjust", "active": false},
        {"name": "Play", "components": [{"type": "Button"}]}, {"name": "Pause", "components": [{"type": "Button"}]},
        {"name": "Stop", "components": [{"type": "Button"}]}, {"name": "ReModel", "components": [{"type": "Button"}]}]},
    {"name": "FullScreen", "components": [{"type": "Canvas", "enabled": false}]},
    {"name": "ARCamera", "tag": "MainCamera", "components": [{"type": "Camera", "cullingMask": -257}]},
    {"name": "LockCamera", "components": [{"type": "Camera", "cullingMask": 256, "depth": 1}],
     "children": [{"name": "OnLock", "transform": {"position": [0, 0, 10]}}]},
    {"name": "ModelPos"}, {"name": "CamPos", "transform": {"position": [3, 3, 3]}},
    {"name": "LikeRoot", "children": [{"name": "LikeToggle", "components": [{"type": "Toggle"}]}],
     "components": [{"type": "LikeSystem", "likeIcon": "LikeRoot/LikeToggle"}]})";
}

// A content whose root carries `rootComponents` and whose tree holds a shown child on layer 0
// with an inactive grandchild on layer 5.
inline std::string ContentTemplate(const std::string& name, const std::string& rootComponents = "")
{
    return R"({"name": ")" + name + R"(", "transform": {"rotation": [0, 30, 0], "scale": [2, 2, 2]},
      "components": [)" + rootComponents + R"(],
      "children": [{"name": "Body", "children": [{"name": "Hidden", "active": false, "layer": 5}]}]})";
}

inline void WriteZip(const fs::path& file, const std::map<std::string, std::string>& entries)
{
    fs::create_directories(file.parent_path());
    int error = 0;
    zip_t* zip = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(zip, nullptr);
    for (const auto& [name, text] : entries) {
        zip_source_t* source = zip_source_buffer(zip, text.data(), text.size(), 0);
        ASSERT_GE(zip_file_add(zip, name.c_str(), source, ZIP_FL_OVERWRITE), 0);
    }
    ASSERT_EQ(zip_close(zip), 0);
}

class ArScene {
public:
    ArScene() : contentRoot(testing_support::FreshFolder("vantrel-content")) { testing_support::ResetAppStatics(); }
    ~ArScene()
    {
        harness.reset();
        testing_support::ResetAppStatics();
        std::error_code ec;
        fs::remove_all(contentRoot, ec);
    }

    // A bundle "<name>/<name>_Android.bundle3d" holding one template `name`.
    void Bundle(const std::string& name, const std::string& templateJson)
    {
        WriteZip(contentRoot / name / (name + "_Android.bundle3d"),
                 {{"bundle.json", R"({"format": 1, "templates": {")" + name + R"(": "templates/t.json"}})"},
                  {"templates/t.json", templateJson}});
    }

    void Marker(MarkerSpec spec) { markers.push_back(std::move(spec)); }

    // Writes the scene, sets the content root and opens the scene; `settings` are run settings.
    void Start(std::map<std::string, std::string> settings = {}, bool setRoot = true)
    {
        std::string scene = "[" + HubJson();
        for (const auto& m : markers)
            scene += ",\n" + MarkerJson(m);
        scene += "]";
        project.Scene("AR", scene);
        if (setRoot)
            vantrel::SceneManager::AR_LocalPath = contentRoot.string();
        harness = std::make_unique<AppHarness>(project, HarnessOptions{.settings = std::move(settings)});
        harness->Load("AR");
        harness->Frames(1);
    }

    // Injects a report and runs the frame that delivers it.
    void Report(const std::string& marker, engine::TrackingStatus status)
    {
        auto r = harness->engine->tracking().Inject("Marker" + marker, status);
        ASSERT_TRUE(r.ok()) << r.error().message;
        harness->Frames(1);
    }
    void Found(const std::string& marker) { Report(marker, engine::TrackingStatus::TRACKED); }
    void Lost(const std::string& marker) { Report(marker, engine::TrackingStatus::NO_POSE); }

    // Runs frames until the marker's content has loaded (or the frame limit).
    bool Loaded(const std::string& marker, int maxFrames = 120)
    {
        return harness->engine->RunUntil([&] { return Manager(marker).isHasContent; }, maxFrames);
    }

    vantrel::ObjectManagerVDO& Manager(const std::string& marker)
    {
        return *Object("Marker" + marker).GetComponent<vantrel::ObjectManagerVDO>();
    }
    engine::GameObject& Object(const std::string& path)
    {
        engine::GameObject* o = engine::FindByPath(harness->engine->Roots(), path);
        if (!o)
            throw std::runtime_error("no object " + path);
        return *o;
    }
    bool Shown(const std::string& path) { return Object(path).activeInHierarchy(); }
    vantrel::SystemLock& Hub() { return *vantrel::SystemLock::systemLock; }
    bool Logged(const std::string& text) const { return harness->log.Contains(text); }

    TempProject project;
    fs::path contentRoot;
    std::vector<MarkerSpec> markers;
    std::unique_ptr<AppHarness> harness;
};

} // namespace ar_testing
