// The content manager of one marker: on the marker's first find it loads the marker content from its
// bundle in the content root, shows it on later finds, and on a loss hides it or locks it on screen.
// It tells the hub which marker was found last and the like service which content is on screen.
#pragma once

#include "media/MultimediaManager.hpp"
#include "platform/app/app.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/routine.hpp"
#include "platform/ui/ui.hpp"

#include <string>

namespace vantrel {

class ObjectManagerVDO : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<ObjectManagerVDO>& t);

    int ar_id = 0;
    std::string assetName;
    engine::Ref<engine::GameObject> content;
    engine::Ref<MultimediaManager> vdoManager;
    engine::Ref<engine::GameObject> modelPos;
    engine::Ref<engine::GameObject> camPos;
    engine::Ref<engine::Transform> onMarker;
    bool isVdoContent = false;
    bool isLockReady = false;
    bool scanNow = false;
    bool isVDO = false;
    bool forceLock = false;
    bool isAdjustUI = false;
    bool isNotContentLock = false;
    bool isHasContent = false;
    engine::Ref<engine::GameObject> canvasLoad;
    engine::Ref<engine::Text> loadingText;
    std::string loadStatus;
    float loadProgress = 0;
    std::string loadPercent;
    float sumProgress = 0;
    std::string localFile;
    engine::RoutineHandle loadRoutine;

    void Awake() override;

    void FoundObj();
    void LostObj();
    void ClearLock();
    engine::Routine LoadContentFromFile(std::string url);

    void LockingNow();
    void ClearLockingNow();
    void ResetModel();

    // The bundle path of a content: the content root, the content's folder and its file. Empty when
    // the root is unset or empty, or the name could leave the content root.
    static std::string BundlePath(const std::optional<std::string>& root, const std::string& assetName,
                                  engine::RuntimePlatform platform);
    // The file a video player's url names, re-pointed into the content's "VDO" folder; empty when
    // the name taken from the url could leave that folder.
    static std::string VideoPath(const std::string& root, const std::string& assetName, const std::string& url);

private:
    void SetLoadingText(const std::string& text);
    // The media manager, or none with one log line naming the step that needed it.
    MultimediaManager* Manager(const char* step);
    void ResetMedia();
};

} // namespace vantrel
