/*
 * Opens the first scene, on Android after copying the listed files from the app's streaming assets
 * to its persistent data folder. Update starts the work once, guarded by `loading` on other
 * platforms and `obbisok` on Android. The copy routine takes the files one after another, and
 * StartApp then picks the scene and opens it through the loading screen.
 */
#include "app/AndroidSplitLoadFirstScene.hpp"

#include "app/SceneManager.hpp"
#include "platform/app/app.hpp"
#include "platform/formats/files.hpp"
#include "platform/net/net.hpp"
#include "platform/core/text.hpp"

#include <filesystem>

namespace vantrel {

namespace fs = std::filesystem;
using namespace engine;

void AndroidSplitLoadFirstScene::Describe(TypeBuilder<AndroidSplitLoadFirstScene>& t)
{
    t.Field(VANTREL_MEMBER(AndroidSplitLoadFirstScene, nextScene)).Op(VANTREL_MEMBER(AndroidSplitLoadFirstScene, StartApp));
}

const std::array<std::string, 16>& AndroidSplitLoadFirstScene::MarkerDatasets()
{
    static const std::array<std::string, 16> list = {
        "Trakset/MarkerBookA.dat", "Trakset/MarkerBookA.xml", "Trakset/MarkerBookB.dat", "Trakset/MarkerBookB.xml",
        "Trakset/MarkerBookC.dat", "Trakset/MarkerBookC.xml", "Trakset/MarkerBookD.dat", "Trakset/MarkerBookD.xml",
        "Trakset/MarkerBookE.dat", "Trakset/MarkerBookE.xml", "Trakset/MarkerBookF.dat", "Trakset/MarkerBookF.xml",
        "Trakset/MarkerBookG.dat", "Trakset/MarkerBookG.xml", "Trakset/MarkerBookH.dat", "Trakset/MarkerBookH.xml",
    };
    return list;
}

void AndroidSplitLoadFirstScene::Awake()
{
    for (const auto& path : paths)
        Debug::LogError(path);
}

void AndroidSplitLoadFirstScene::Update()
{
    // Elsewhere nothing is copied; StartApp sets `loading`, so later frames do not open the scene
    // again.
    if (Application::platform() != RuntimePlatform::Android) {
        if (!loading)
            StartApp();
        return;
    }
    // Without an expansion file the first scene waits without end.
    if (Application::dataPath().find(".obb") != std::string::npos && !obbisok) {
        StartCoroutine(CheckSetUp());
        // Set at once, since Update runs again while the copying is still going on.
        obbisok = true;
    }
}

Routine AndroidSplitLoadFirstScene::CheckSetUp()
{
    for (size_t i = 0; i < paths.size(); ++i)
        co_await PullStreamingAssetFromObb(paths[i]);
    // Waited even when every file was already in place.
    co_await WaitSeconds{5};
    StartApp();
}

// The path is taken by value, so the routine owns it across its waits. The same relative path
// serves both sides: Trakset/MarkerBookA.dat keeps its folder under the persistent data path.
Routine AndroidSplitLoadFirstScene::PullStreamingAssetFromObb(std::string sapath)
{
    fs::path target = Application::persistentDataPath() + "/" + sapath;
    std::error_code ec;
    // If the check itself fails, `exists` gives false and the file is fetched again.
    if (fs::exists(target, ec) && !replacefiles) {
        co_await NextFrame{};
        co_return;
    }
    auto request = WebRequest::Get(Application::streamingAssetsPath() + "/" + sapath);
    co_await request;
    // A failed file ends only its own routine; the others are still tried and the app still
    // starts.
    if (!request->error().empty()) {
        Debug::Log("Error unpacking:" + request->error() + " path: " + request->url());
        co_return;
    }
    Debug::Log("Extracting " + sapath + " to Persistant Data");
    fs::create_directories(target.parent_path(), ec);
    // The copy goes to a temporary file beside the target and is renamed into place, so a killed
    // process never leaves half a dataset behind (a half file would count as present next launch).
    if (auto written = WriteFileAtomic(target, request->data()); !written)
        Debug::LogError(written.error().message);
    // Lets go of the downloaded data before the next file is requested.
    request.reset();
    co_await NextFrame{};
}

void AndroidSplitLoadFirstScene::StartApp()
{
    // Only the key's presence counts, not its value; it overrides the configured scene.
    if (PlayerPrefs::HasKey("Poll"))
        nextScene = "Scene_Logo";
    loading = true;
    SceneManager::OpenThroughLoading(nextScene);
}

VANTREL_COMPONENT(AndroidSplitLoadFirstScene)

} // namespace vantrel
