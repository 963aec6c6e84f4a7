/*
 * Runs one marker's content through loading, showing, locking and release. The first find starts a
 * load that runs over several frames and ends by calling FoundObj again, which then shows and
 * plays the content. Losing the marker while the content is ready locks it: it moves from the
 * marker to the hub's place, or the full-screen canvas takes over, until ClearLockingNow undoes
 * this. The managers share the static state of SystemLock, where isLock makes FoundObj and LostObj
 * leave the content alone while one content is locked.
 */
#include "ar/ObjectManagerVDO.hpp"

#include "app/SceneManager.hpp"
#include "ar/SystemLock.hpp"
#include "content/ContentStore.hpp"
#include "media/ChangeSound.hpp"
#include "platform/app/app.hpp"
#include "platform/bundle/bundle.hpp"
#include "platform/engine/engine.hpp"
#include "platform/core/text.hpp"
#include "platform/render/layers.hpp"
#include "platform/tracking/tracking.hpp"
#include "services/LikeSystem.hpp"

#include <filesystem>

namespace vantrel {

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The render layer of locked content; unlocked content is on the default layer.
constexpr int kLockedLayer = 8;
constexpr int kContentLayer = 0;

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

// A reference that is unset or whose object is gone is passed over, so callers need no check of
// their own.
void Show(const Ref<GameObject>& object, bool shown)
{
    if (GameObject* o = object.Get())
        o->SetActive(shown);
}

// Puts `content` under `parent` keeping its world pose, then gives it the identity local pose.
void PlaceAt(GameObject& content, Transform* parent)
{
    Transform& t = content.transform();
    // Parenting comes first: keeping the world pose rewrites the local values, so the resets below
    // have to follow it.
    t.SetParent(parent, true);
    t.SetLocalScale({1, 1, 1});
    t.SetLocalPosition({0, 0, 0});
    t.SetLocalEulerAngles({0, 0, 0});
}

// A marker without an ImageTargetBehaviour is left as it is.
void SetTracking(GameObject& marker, bool on)
{
    if (auto* target = marker.GetComponent<ImageTargetBehaviour>())
        target->SetEnabled(on);
}

} // namespace

void ObjectManagerVDO::Describe(TypeBuilder<ObjectManagerVDO>& t)
{
    t.Field(VANTREL_MEMBER(ObjectManagerVDO, ar_id))
        .Field(VANTREL_MEMBER(ObjectManagerVDO, assetName))
        .Field(VANTREL_MEMBER(ObjectManagerVDO, content))
        .Field(VANTREL_MEMBER(ObjectManagerVDO, vdoManager))
        .Field(VANTREL_MEMBER(ObjectManagerVDO, modelPos))
        .Field(VANTREL_MEMBER(ObjectManagerVDO, camPos))
        .Field(VANTREL_MEMBER(ObjectManagerVDO, onMarker))
        .Field(VANTREL_MEMBER(ObjectManagerVDO, isVdoContent))
        .Field(VANTREL_MEMBER(ObjectManagerVDO, isLockReady))
        .Field(VANTREL_MEMBER(ObjectManagerVDO, scanNow))
        .Field(VANTREL_MEMBER(ObjectManagerVDO, isVDO))
        .Field(VANTREL_MEMBER(ObjectManagerVDO, forceLock))
        .Field(VANTREL_MEMBER(ObjectManagerVDO, isAdjustUI))
        .Field(VANTREL_MEMBER(ObjectManagerVDO, isNotContentLock))
        .Field(VANTREL_MEMBER(ObjectManagerVDO, isHasContent))
        .Field(VANTREL_MEMBER(ObjectManagerVDO, canvasLoad))
        .Field(VANTREL_MEMBER(ObjectManagerVDO, loadingText))
        .Field(VANTREL_MEMBER(ObjectManagerVDO, loadStatus))
        .Field(VANTREL_MEMBER(ObjectManagerVDO, loadProgress))
        .Field(VANTREL_MEMBER(ObjectManagerVDO, loadPercent))
        .Field(VANTREL_MEMBER(ObjectManagerVDO, sumProgress))
        .Field(VANTREL_MEMBER(ObjectManagerVDO, localFile))
        .Op(VANTREL_MEMBER(ObjectManagerVDO, FoundObj))
        .Op(VANTREL_MEMBER(ObjectManagerVDO, LostObj))
        .Op(VANTREL_MEMBER(ObjectManagerVDO, ClearLock))
        .Op(VANTREL_MEMBER(ObjectManagerVDO, LockingNow))
        .Op(VANTREL_MEMBER(ObjectManagerVDO, ClearLockingNow))
        .Op(VANTREL_MEMBER(ObjectManagerVDO, ResetModel));
}

VANTREL_COMPONENT(ObjectManagerVDO)

std::string ObjectManagerVDO::BundlePath(const std::optional<std::string>& root, const std::string& assetName,
                                         RuntimePlatform platform)
{
    // NOTE: without a content root the bundle would be looked up relative to the working folder;
    // such a load fails instead, as does a name that could climb out of the content root.
    if (!root || root->empty() || !IsPlainName(assetName))
        return {};
    // Every platform other than the iPhone player takes the Android bundle.
    const char* suffix = platform == RuntimePlatform::IPhonePlayer ? "_iOS" : "_Android";
    // With root "/data" and asset "frog" on an iPhone this gives "/data/frog/frog_iOS.bundle3d".
    fs::path file = fs::path(*root) / assetName / (assetName + suffix + ".bundle3d");
    if (!LiesStrictlyInside(*root, file))
        return {};
    return file.string();
}

std::string ObjectManagerVDO::VideoPath(const std::string& root, const std::string& assetName, const std::string& url)
{
    // Only the text after the last slash counts, or the whole text if there is none: for asset
    // "frog" under "/data", "x/y/clip.mp4" becomes "/data/frog/VDO/clip.mp4".
    size_t slash = url.rfind('/');
    std::string file = slash == std::string::npos ? url : url.substr(slash + 1);
    if (!IsPlainName(file))
        return {};
    return (fs::path(root) / assetName / "VDO" / file).string();
}

void ObjectManagerVDO::Awake()
{
    modelPos = GameObject::Find("ModelPos");
    camPos = GameObject::Find("CamPos");
    // The path is fixed here, so AR_LocalPath and assetName must be set before Awake. An empty
    // path is kept and ends the load later on.
    localFile = BundlePath(SceneManager::AR_LocalPath, assetName, Application::platform());
    if (localFile.empty())
        Debug::LogWarning("Content '" + assetName + "' has no bundle path inside the content root");
    Debug::Log("Local File : " + localFile);
}

void ObjectManagerVDO::SetLoadingText(const std::string& text)
{
    if (Text* t = loadingText.Get())
        t->text = text;
}

// Null means the step was skipped and logged; callers test the result and carry on without media.
MultimediaManager* ObjectManagerVDO::Manager(const char* step)
{
    MultimediaManager* manager = vdoManager.Get();
    if (!manager)
        Debug::LogWarning("Content '" + assetName + "' has no media manager; " + step + " skipped");
    return manager;
}

void ObjectManagerVDO::ResetMedia()
{
    Debug::Log("Animation RESET");
    if (MultimediaManager* manager = Manager("media reset")) {
        manager->Reset(false);
        manager->ResetToStandby();
    }
}

void ObjectManagerVDO::FoundObj()
{
    if (!isHasContent) {
        // A load routine already held keeps a repeated find from starting a second load; such a
        // find only brings the loading canvas back.
        if (loadRoutine)
            Show(canvasLoad, true);
        else
            loadRoutine = StartCoroutine(LoadContentFromFile(localFile));
        return;
    }
    if (SystemLock::isLock)
        return;
    // From here until LostObj the content may be locked; LockingNow returns at once without this
    // flag.
    isLockReady = true;
    Debug::Log(std::string("LockNow ==> ") + TrueFalse(SystemLock::lockNow));
    // Media left over from an earlier showing is reset before SetMovie and Play below, since a
    // reset after them would undo the start.
    ClearLock();
    Show(content, true);
    if (isVDO)
        if (MultimediaManager* manager = Manager("prepare and play")) {
            manager->SetMovie();
            manager->Play();
        }
    SystemLock& hub = *SystemLock::systemLock;
    hub.onMarker = onMarker;
    hub.imageTarget = &gameObject();
    Show(hub.closebtn, false);
    Show(hub.resetBtn, false);
    Show(hub.likeBtn, true);
    // CheckLike takes no argument, so the marker's id is put in the static before the call.
    LikeSystem::ar_id = ar_id;
    LikeSystem::instance->CheckLike();
    // This comes last because LockingNow may show the close and reset buttons that were hidden
    // just above.
    if (forceLock)
        LockingNow();
}

void ObjectManagerVDO::LostObj()
{
    scanNow = false;
    if (isHasContent && !SystemLock::isLock) {
        // A ready content survives the loss of its marker by being locked; one that is not ready
        // is reset and hidden instead.
        if (isLockReady) {
            LockingNow();
        } else {
            if (isVDO)
                ResetMedia();
            Show(content, false);
            SystemLock::systemLock->ClearButton();
        }
    }
    Show(canvasLoad, false);
    // Cleared only now, because LockingNow above still needs the flag.
    isLockReady = false;
}

// Drops only the record of the shown content. The lock itself, isLock and lockedBy, is released by
// ClearLockingNow.
void ObjectManagerVDO::ClearLock()
{
    if (isVDO && vdoManager)
        ResetMedia();
    SystemLock::tempLock = nullptr;
    SystemLock::lockNow = false;
}

Routine ObjectManagerVDO::LoadContentFromFile(std::string url)
{
    float base = sumProgress;
    if (url.empty()) {
        Debug::LogWarning("Content '" + assetName + "' not loaded: no bundle path");
        co_return;
    }
    auto opening = AssetBundle::LoadFromFileAsync(url);
    while (!opening->isDone()) {
        loadStatus = "Preparing";
        loadProgress = opening->progress();
        // Opening the bundle fills the first fifth of the bar: from a base of 0, a progress of 0.5
        // gives 0.1, shown as 10%.
        sumProgress = base + loadProgress * 0.2f;
        SetLoadingText("Preparing.\n" + std::to_string(RoundHalfAway(sumProgress * 100.0)) + "%");
        co_await NextFrame{};
    }
    std::shared_ptr<AssetBundle> bundle = opening->assetBundle();
    if (!bundle)
        co_return;
    // The second stage goes on from the last value shown, not from a fixed 0.2: if the loop above
    // last saw 0.9, the base is 0.18, and half of the asset load then shows 23%.
    base = sumProgress;
    auto loading = bundle->LoadAssetAsync(assetName);
    while (!loading->isDone()) {
        loadStatus = "Initializing";
        loadProgress = loading->progress();
        sumProgress = base + loadProgress * 0.1f;
        SetLoadingText("Initializing.\n" + std::to_string(RoundHalfAway(sumProgress * 100.0)) + "%");
        co_await NextFrame{};
    }
    GameObject* made = nullptr;
    if (GameObject* original = loading->asset())
        made = Engine::Current().Instantiate(*original);
    if (!made) {
        // The bundle's load has logged why it made nothing (a refused template or no template of
        // that name); a second line here would only repeat it, or give a wrong reason.
        bundle->Unload(false);
        co_return;
    }
    content = made;
    Transform& t = made->transform();
    // Unlike PlaceAt, this sets no local rotation, so the instance keeps the world rotation it was
    // made with.
    t.SetParent(onMarker.Get(), true);
    t.SetLocalScale({1, 1, 1});
    t.SetLocalPosition({0, 0, 0});
    // Stays hidden while its videos are prepared; FoundObj shows it at the end of the load.
    made->SetActive(false);
    vdoManager = made->GetComponent<MultimediaManager>();
    Debug::Log("Load VDO");
    co_await EndOfFrame{};

    // NOTE: a manager without a list of video players (or no manager at all) counts as a content
    // without videos, so the load still ends with the content.
    MediaList players;
    if (MultimediaManager* manager = Manager("media list"))
        players = manager->GetMediaControl();
    size_t count = players ? players->size() : 0;
    Debug::Log("Media Count ==> " + std::to_string(count));
    // The root is read again here, while the bundle's path dates from Awake.
    const std::string root = SceneManager::AR_LocalPath.value_or("");
    if (players)
        for (const Ref<VideoPlayer>& ref : *players) {
            VideoPlayer* player = ref.Get();
            if (!player)
                continue;
            std::string path = VideoPath(root, assetName, player->url);
            if (path.empty())
                Debug::LogWarning("Video name in '" + player->url + "' refused; the player's url is cleared");
            // The urls must be local before the closing FoundObj, which may call SetMovie and Play
            // on the manager.
            player->url = path;
            SetLoadingText("Initialize.");
        }
    bundle->Unload(false);
    sumProgress = 1;
    // Set before FoundObj is called, which would otherwise take its loading branch again and never
    // show the content.
    isHasContent = true;
    Show(canvasLoad, false);
    FoundObj();
}

void ObjectManagerVDO::LockingNow()
{
    // Needs a find that LostObj has not yet ended, and no other lock: one content at most is
    // locked at a time.
    if (!isLockReady || SystemLock::isLock)
        return;
    SystemLock::isLock = true;
    SystemLock::lockedBy = this;
    SystemLock& hub = *SystemLock::systemLock;
    // A full-screen content is not moved: the canvas replaces it, and the hub's buttons, the
    // camera and the marker's tracking stay as they are.
    if (isVdoContent) {
        hub.canvasFull->SetEnabled(true);
        Show(content, false);
        return;
    }
    GameObject& locked = *content;
    PlaceAt(locked, hub.onLock.Get());
    // The layer changes along with the parent, and ClearLockingNow tests the same flag, so
    // isNotContentLock must not change while the content is locked.
    if (!isNotContentLock)
        (void)SetLayerRecursively(locked, kLockedLayer);
    SystemLock::tempLock = &locked;
    SystemLock::lockNow = true;
    SystemLock::objManager = this;
    Show(hub.closebtn, true);
    Show(hub.resetBtn, true);
    Show(hub.backBtn, false);
    Show(hub.panelAdjustModel, isAdjustUI);
    hub.mainCam = hub.posCam;
    if (isVDO)
        if (MultimediaManager* manager = Manager("play on lock"))
            manager->Play();
    // The target stays off for as long as the content is away from its marker; ClearLockingNow
    // switches it on again.
    SetTracking(gameObject(), false);
}

void ObjectManagerVDO::ClearLockingNow()
{
    SystemLock::isLock = false;
    // Another manager's entry is left in place.
    if (SystemLock::lockedBy == this)
        SystemLock::lockedBy = nullptr;
    SystemLock& hub = *SystemLock::systemLock;
    if (isVdoContent) {
        if (Canvas* full = hub.canvasFull.Get())
            full->SetEnabled(false);
        if (isVDO) {
            // Video content is stopped through its media manager, other content through the
            // ChangeSound on its root object.
            ResetMedia();
        } else if (GameObject* root = content.Get()) {
            if (auto* sound = root->GetComponent<ChangeSound>())
                sound->Stop();
            else
                Debug::LogWarning("Content '" + assetName + "' has no ChangeSound to stop");
        }
    } else {
        // NOTE: the content goes back under this manager's own marker, not under the marker the hub
        // saw last, which may be another marker found while this content was shown.
        if (GameObject* root = content.Get()) {
            PlaceAt(*root, onMarker.Get());
            if (!isNotContentLock)
                (void)SetLayerRecursively(*root, kContentLayer);
        }
        SystemLock::lockNow = false;
        Show(hub.closebtn, false);
        Show(hub.resetBtn, false);
        hub.imageTarget = nullptr;
        Show(hub.likeBtn, false);
        Show(hub.panelAdjustModel, false);
        Show(hub.backBtn, true);
        if (isVDO)
            ResetMedia();
    }
    // Released content is not left showing on its marker; the next accepted find shows it again.
    Show(content, false);
    // isLock is already false here, so a find reported from now on is acted on.
    SetTracking(gameObject(), true);
    hub.ClearButton();
    hub.mainCam = hub.arCam;
}

void ObjectManagerVDO::ResetModel()
{
    // Only the local pose is reset, so the content stays under its present parent, be it the
    // marker or the hub's onLock. Before the load has made a content this does nothing.
    if (GameObject* root = content.Get()) {
        root->transform().SetLocalPosition({0, 0, 0});
        root->transform().SetLocalScale({1, 1, 1});
        root->transform().SetLocalRotation(Quat{});
    }
}

} // namespace vantrel
