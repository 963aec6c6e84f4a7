// One textbook volume in the volume menu: its download panel, the download run that fetches the
// volume's content bundles and videos into the local content store, the panel states, entering the
// volume's AR scene and removing its content.
//
// Local content store, per volume:
//   <persistent data>/<subjectPath>/<folderPath>                       the content root (localPath)
//   <content root>/<contentName>/<contentName>_Android.bundle3d        ("_iOS" on iPhone)
//   <content root>/<contentName>/VDO/<video>
// Content server: <urlPath>/<subjectPath>/<folderPath>/<contentName>/<bundle file> and .../VDO/<video>.
#pragma once

#include "platform/core/registry.hpp"
#include "platform/core/result.hpp"
#include "platform/core/routine.hpp"
#include "platform/ui/ui.hpp"

#include <string>
#include <vector>

namespace vantrel {

// One content of a volume, an element of the list set in the scene.
struct FileDownload {
    std::string contentName;
    std::vector<std::string> vdo;
    std::string contentFilename;
    std::string urlContent;
    std::vector<std::string> urlVDO;
    std::string localFileFolder;
    std::string localVdoFolder;
    int numberOfFiles = 0;

    static void Describe(engine::RecordBuilder<FileDownload>& t);
};

class LoadFile : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<LoadFile>& t);

    std::string urlPath;
    std::string subjectPath;
    std::string folderPath;
    std::vector<FileDownload> listFileDownload;
    engine::Ref<engine::Text> folderName;
    engine::Ref<engine::Button> btnDownload;
    engine::Ref<engine::Button> btnUpdate;
    engine::Ref<engine::Button> btnPlayAR;
    engine::Ref<engine::Button> btnDelete;
    engine::Ref<engine::Text> progressDownloadText;
    engine::Ref<engine::Text> progressUpdateText;
    engine::Ref<engine::Image> loadbar;
    std::string localPath;
    std::string sceneAR;
    bool isReady = false;

    void Start() override;
    void Update() override;

    void OnClick();
    void OnPlayAR();
    void ClearContent();
    bool CheckReady();
    void LoadStandby();
    void LoadUpdate();
    void LoadFinish();
    void LoadError();
    engine::Routine SetLoad();

private:
    // The content root is written to and deleted only when the subject and folder are plain names and
    // the root lies inside the persistent data folder, links resolved.
    bool ContentRootIsSafe() const;
    void RemovePartialDownloads(const FileDownload& content);
    engine::Routine ShowPlayWhenReady();
    void SetBar(float fill);
    void SetProgress(size_t index, size_t count, float percent);
    // The size check: true when the local file has the length the server reports for `url`; an
    // error when the server gives no usable answer within the check's time-outs.
    engine::Result<bool> IsCurrent(const std::string& localFile, const std::string& url) const;

    // Time-outs of the blocking size check, in seconds (settings CONTENT_CHECK_CONNECT_SECONDS and
    // CONTENT_CHECK_READ_SECONDS).
    int checkConnectSeconds_ = 5;
    int checkReadSeconds_ = 5;
    // The content root passed `ContentRootIsSafe` at start.
    bool rootSafe_ = false;
};

} // namespace vantrel
