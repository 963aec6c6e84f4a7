/*
 * Keeps one volume's content on the device and drives the buttons and texts that offer it. Start
 * derives folders, file names and addresses from the scene's strings, and the readiness check, the
 * download and the delete work from those derived values, so they need Start to have run. Update
 * looks at the disk each frame and puts the panel in standby while a bundle is missing. OnClick
 * opens the AR scene when the panel is ready and otherwise starts SetLoad, a coroutine that
 * fetches one file at a time, reports progress and ends by checking the disk again.
 */
#include "content/LoadFile.hpp"

#include "content/ContentStore.hpp"

#include "app/SceneManager.hpp"
#include "platform/app/app.hpp"
#include "platform/core/scene_data.hpp"
#include "platform/formats/files.hpp"
#include "platform/core/settings.hpp"
#include "platform/net/net.hpp"
#include "platform/engine/engine.hpp"
#include "platform/core/text.hpp"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <memory>
#include <system_error>

namespace vantrel {

namespace fs = std::filesystem;
using namespace engine;

namespace {

// The size check blocks the frame, so a silent server may hold the app only this long (seconds to
// connect, then seconds without an answer). The settings below change them for a run.
constexpr int kDefaultCheckSeconds = 5;
constexpr const char* kConnectSetting = "CONTENT_CHECK_CONNECT_SECONDS";
constexpr const char* kReadSetting = "CONTENT_CHECK_READ_SECONDS";

// Joins two parts of a path or an address with one "/".
std::string Join(const std::string& head, std::string_view tail)
{
    std::string joined = head;
    // An empty head gets a slash as well, so joining "" and "x" gives "/x".
    if (joined.empty() || joined.back() != '/')
        joined += '/';
    joined += tail;
    return joined;
}

bool FileExists(const std::string& path)
{
    // With the error code a failed lookup reads as no file instead of throwing; a folder of that
    // name is no file either.
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

void MakeFolder(const std::string& path)
{
    std::error_code ec;
    fs::create_directories(path, ec);
    // The error code is tested, not the return value, which is also false when the folder already
    // exists.
    if (ec)
        Debug::LogError("Cannot create " + path + ": " + ec.message());
}

int SecondsSetting(const char* name)
{
    std::optional<std::string> text = RunSetting(name);
    if (!text)
        return kDefaultCheckSeconds;
    int seconds = 0;
    auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), seconds);
    // from_chars stops at the first character it cannot use, so the end test refuses "5s" and
    // "2.5". A number too large for int comes back as an error, and 0 or less is refused by the
    // last test.
    if (error != std::errc{} || end != text->data() + text->size() || seconds < 1) {
        Debug::LogWarning(std::string(name) + ": expected a whole number of seconds, got '" + *text + "'");
        return kDefaultCheckSeconds;
    }
    return seconds;
}

void Show(const Ref<Button>& button, bool shown)
{
    // A reference that yields null is skipped, so a panel without this button still goes through
    // its states.
    if (Button* b = button.Get())
        b->gameObject().SetActive(shown);
}

void SetText(const Ref<Text>& widget, const std::string& text)
{
    if (Text* t = widget.Get())
        t->text = text;
}

void SkippedContent(const std::string& name)
{
    Debug::LogWarning("Skipped content with an unsafe name: '" + name + "'");
}

void SkippedVideo(const std::string& content, const std::string& name)
{
    Debug::LogWarning("Skipped video with an unsafe name: '" + name + "' of " + content);
}

std::string ProgressText(size_t index, size_t count, float percent)
{
    // The index counts from 0, so index 1 of 4 entries starts the text with "[2/4]".
    return "[" + std::to_string(index + 1) + "/" + std::to_string(count) + "] --> " +
           std::to_string(RoundHalfAway(percent)) + "%";
}

// Streams the reply into a temporary file beside `target` and renames it onto `target` when the
// request succeeds: the memory used stays flat whatever the file's size, and the earlier file stays
// whole until the new one is complete.
std::shared_ptr<WebRequest> StartDownload(const std::string& url, const std::string& target)
{
    // The temporary file needs its folder before the request is sent, and a folder made by Start
    // may have been deleted since.
    MakeFolder(fs::path(target).parent_path().string());
    auto request = WebRequest::Get(url);
    request->DownloadToFile(target);
    request->Send();
    return request;
}

} // namespace

void FileDownload::Describe(RecordBuilder<FileDownload>& t)
{
    // Only contentName and vdo are inputs: for an entry with a plain name, Start overwrites the
    // other six fields whatever the scene stored in them.
    t.Field(VANTREL_MEMBER(FileDownload, contentName))
        .Field(VANTREL_MEMBER(FileDownload, vdo))
        .Field(VANTREL_MEMBER(FileDownload, contentFilename))
        .Field(VANTREL_MEMBER(FileDownload, urlContent))
        .Field(VANTREL_MEMBER(FileDownload, urlVDO))
        .Field(VANTREL_MEMBER(FileDownload, localFileFolder))
        .Field(VANTREL_MEMBER(FileDownload, localVdoFolder))
        .Field(VANTREL_MEMBER(FileDownload, numberOfFiles));
}

void LoadFile::Describe(TypeBuilder<LoadFile>& t)
{
    t.Field(VANTREL_MEMBER(LoadFile, urlPath))
        .Field(VANTREL_MEMBER(LoadFile, subjectPath))
        .Field(VANTREL_MEMBER(LoadFile, folderPath))
        .Field(VANTREL_MEMBER(LoadFile, listFileDownload))
        .Field(VANTREL_MEMBER(LoadFile, folderName))
        .Field(VANTREL_MEMBER(LoadFile, btnDownload))
        .Field(VANTREL_MEMBER(LoadFile, btnUpdate))
        .Field(VANTREL_MEMBER(LoadFile, btnPlayAR))
        .Field(VANTREL_MEMBER(LoadFile, btnDelete))
        .Field(VANTREL_MEMBER(LoadFile, progressDownloadText))
        .Field(VANTREL_MEMBER(LoadFile, progressUpdateText))
        .Field(VANTREL_MEMBER(LoadFile, loadbar))
        .Field(VANTREL_MEMBER(LoadFile, localPath))
        .Field(VANTREL_MEMBER(LoadFile, sceneAR))
        .Field(VANTREL_MEMBER(LoadFile, isReady))
        .Op(VANTREL_MEMBER(LoadFile, OnClick))
        .Op(VANTREL_MEMBER(LoadFile, OnPlayAR))
        .Op(VANTREL_MEMBER(LoadFile, ClearContent))
        .Op(VANTREL_MEMBER(LoadFile, CheckReady))
        .Op(VANTREL_MEMBER(LoadFile, LoadStandby))
        .Op(VANTREL_MEMBER(LoadFile, LoadUpdate))
        .Op(VANTREL_MEMBER(LoadFile, LoadFinish))
        .Op(VANTREL_MEMBER(LoadFile, LoadError));
}

// The name tests refuse separators and "..", and the resolved path also catches a link that leads
// out of the data folder. It reads localPath, so Start must have set that first. OnClick and
// ClearContent ask again instead of using rootSafe_, because the fields or the disk may have
// changed since Start.
bool LoadFile::ContentRootIsSafe() const
{
    return IsPlainName(subjectPath) && IsPlainName(folderPath) &&
           LiesStrictlyInside(Application::persistentDataPath(), localPath);
}

void LoadFile::Start()
{
    localPath = Join(Join(Application::persistentDataPath(), subjectPath), folderPath);
    Debug::Log(localPath);
    const bool safe = ContentRootIsSafe();
    rootSafe_ = safe;
    if (safe)
        MakeFolder(localPath);
    else
        Debug::LogError("Content root not made: the subject and folder must be plain names inside the "
                        "persistent data folder: " + localPath);

    // The server mirrors the local layout: address, subject, folder, then one folder per content.
    const std::string base = Join(Join(urlPath, subjectPath), folderPath);
    Debug::Log("BaseURL : " + base);
    // iPhone is the one special case. Content "A" is the file A_iOS.bundle3d there and
    // A_Android.bundle3d on every other platform.
    const std::string suffix = Application::platform() == RuntimePlatform::IPhonePlayer ? "_iOS" : "_Android";

    checkConnectSeconds_ = SecondsSetting(kConnectSetting);
    checkReadSeconds_ = SecondsSetting(kReadSetting);

    for (FileDownload& content : listFileDownload) {
        // Cleared before the loop below appends: addresses left from scene data would shift urlVDO
        // against vdo, and SetLoad pairs the two by index.
        content.urlVDO.clear();
        content.localVdoFolder.clear();
        if (!IsPlainName(content.contentName)) {
            content.localFileFolder.clear();
            SkippedContent(content.contentName);
            continue;
        }
        content.numberOfFiles = 1;
        content.localFileFolder = Join(localPath, content.contentName);
        if (safe)
            MakeFolder(content.localFileFolder);
        content.contentFilename = content.contentName + suffix + ".bundle3d";
        // Escaping is for the address only; the file on disk keeps the plain name.
        content.urlContent = Join(Join(base, EscapePathSegments(content.contentName)),
                                  EscapePathSegments(content.contentFilename));
        if (!content.vdo.empty()) {
            // The bundle plus its videos: three videos make 4, the number SetLoad divides by so
            // that a first download's percentage spans the whole entry.
            content.numberOfFiles = static_cast<int>(content.vdo.size()) + 1;
            content.localVdoFolder = Join(content.localFileFolder, "VDO");
            if (safe)
                MakeFolder(content.localVdoFolder);
            for (const std::string& video : content.vdo) {
                if (IsPlainName(video)) {
                    content.urlVDO.push_back(Join(base, EscapePathSegments(content.contentName + "/VDO/" + video)));
                } else {
                    // Kept as an empty slot so that the addresses stay in step with the names.
                    content.urlVDO.emplace_back();
                    SkippedVideo(content.contentName, video);
                }
            }
        }
        // Comes after the names are derived, since a leftover is recognised by the target it
        // belongs to, and it deletes files, so it stays below a root that passed the check.
        if (safe)
            RemovePartialDownloads(content);
    }
    StartCoroutine(ShowPlayWhenReady());
}

// A process killed during a download leaves its temporary file beside the target; no run of this
// volume is going yet, so every such file is a leftover and only takes up room.
void LoadFile::RemovePartialDownloads(const FileDownload& content)
{
    auto sweep = [](const std::string& folder, const std::vector<std::string>& targets) {
        std::error_code ec;
        fs::directory_iterator it(folder, ec);
        if (ec)
            return;
        for (const auto& entry : it) {
            const fs::path& path = entry.path();
            const bool leftover = std::any_of(targets.begin(), targets.end(), [&](const std::string& target) {
                return IsTemporaryOf(path, path.parent_path() / target);
            });
            // A file whose own name is in the list is kept even when it looks like the temporary
            // file of another target.
            const bool listed = std::find(targets.begin(), targets.end(), path.filename().string()) != targets.end();
            std::error_code kind;
            if (leftover && !listed && entry.is_regular_file(kind)) {
                // A failed removal is not reported; the file is simply met again at the next
                // Start.
                std::error_code removed;
                fs::remove(path, removed);
            }
        }
    };
    sweep(content.localFileFolder, {content.contentFilename});
    if (!content.localVdoFolder.empty())
        sweep(content.localVdoFolder, content.vdo);
}

Routine LoadFile::ShowPlayWhenReady()
{
    // Sets the play button alone, one frame after Start; the other buttons are left to the Load
    // methods.
    co_await NextFrame{};
    Show(btnPlayAR, CheckReady());
}

// This goes on during a download too. While a bundle is missing, LoadStandby resets text and bar
// each frame, so SetLoad's progress stays visible only if its coroutine resumes after this call.
void LoadFile::Update()
{
    if (!CheckReady())
        LoadStandby();
}

// Answers from the files on disk, unlike isReady, which remembers the panel's last state. Bundles
// alone decide: a missing video does not make the volume unready, and a list without any
// plain-named entry counts as ready once the root has passed.
bool LoadFile::CheckReady()
{
    // Checked once at start: this runs every frame, and a root that failed the check stores nothing.
    if (!rootSafe_)
        return false;
    for (const FileDownload& content : listFileDownload) {
        // Entries with unsafe names are left out of the volume altogether.
        if (!IsPlainName(content.contentName))
            continue;
        // A bundle still being downloaded lies under its temporary name and so does not count as
        // present.
        if (content.localFileFolder.empty() || !FileExists(Join(content.localFileFolder, content.contentFilename)))
            return false;
    }
    return true;
}

// One handler both enters the lesson and downloads, and isReady picks which. After LoadUpdate it
// is false, so a click fetches the new files although the old ones could be played.
void LoadFile::OnClick()
{
    if (isReady) {
        // The AR scene finds the volume's bundles under this folder.
        SceneManager::AR_LocalPath = localPath;
        Engine::Current().LoadScene(sceneAR);
        Debug::Log("พร้อม");
        return;
    }
    if (Application::internetReachability() == NetworkReachability::NotReachable) {
        Debug::Log("Error. Check internet connection!");
        Debug::Log("ไม่มีเนต");
        return;
    }
    if (!ContentRootIsSafe()) {
        Debug::LogError("No download: the subject and folder must be plain names inside the persistent data "
                        "folder: " + localPath);
        return;
    }
    std::error_code ec;
    if (fs::is_directory(localPath, ec)) {
        StartCoroutine(SetLoad());
        Debug::Log("โหลดคอนเทนน์");
    } else {
        // Only the volume's own folder is made here; the content folders below it come back with
        // each StartDownload.
        MakeFolder(localPath);
        Debug::Log("สร้างคอนเทนน์");
        StartCoroutine(SetLoad());
    }
}

// Opens the scene named by folderPath, where OnClick opens sceneAR. In both, AR_LocalPath has to
// be set before the scene changes.
void LoadFile::OnPlayAR()
{
    SceneManager::AR_LocalPath = localPath;
    SceneManager::instance->GotoScene(folderPath);
}

void LoadFile::ClearContent()
{
    std::error_code ec;
    if (!ContentRootIsSafe()) {
        // A wrong subject or folder setting must never take the rest of the app's data with it.
        Debug::LogError("Content not deleted: the subject and folder must be plain names inside the persistent "
                        "data folder: " + localPath);
    } else if (fs::exists(localPath, ec)) {
        fs::remove_all(localPath, ec);
        if (ec)
            Debug::LogError("Cannot delete " + localPath + ": " + ec.message());
        // The reload follows a failed delete as well, since part of the files may be gone by then;
        // the new Start makes the folders again.
        Engine::Current().LoadScene(Engine::Current().activeSceneName());
    }
    Debug::Log("ลบไฟล์");
}

// The Load methods each put the panel into one state and set isReady, which routes the next
// OnClick. LoadFinish is the one that sets it to true.
void LoadFile::LoadStandby()
{
    Debug::Log("Standby");
    Show(btnDelete, false);
    Show(btnDownload, true);
    Show(btnUpdate, false);
    Show(btnPlayAR, false);
    isReady = false;
    SetBar(0);
    SetText(progressDownloadText, "ดาวน์โหลด");
}

void LoadFile::LoadUpdate()
{
    // The earlier files are still whole, so play and delete stay available beside update.
    Show(btnDelete, true);
    Show(btnDownload, false);
    Show(btnUpdate, true);
    Show(btnPlayAR, true);
    isReady = false;
    SetBar(0);
    SetText(progressUpdateText, "อัพเดท");
}

void LoadFile::LoadFinish()
{
    Debug::Log("Finish");
    Show(btnDelete, true);
    Show(btnDownload, false);
    Show(btnUpdate, false);
    Show(btnPlayAR, true);
    isReady = true;
    SetBar(1);
    SetText(progressDownloadText, "เข้าเรียน");
}

void LoadFile::LoadError()
{
    Debug::Log("Error");
    // btnDownload is not touched here: with a bundle missing, the standby state set from Update is
    // what shows it.
    Show(btnDelete, false);
    Show(btnUpdate, false);
    Show(btnPlayAR, false);
    isReady = false;
    SetBar(0);
    SetText(progressDownloadText, "ลองใหม่");
}

void LoadFile::SetBar(float fill)
{
    if (Image* bar = loadbar.Get())
        bar->fillAmount = fill;
}

void LoadFile::SetProgress(size_t index, size_t count, float percent)
{
    // Both texts get the same line, so SetLoad need not know whether the panel is offering a
    // download or an update.
    const std::string text = ProgressText(index, count, percent);
    SetText(progressDownloadText, text);
    SetText(progressUpdateText, text);
}

// Compares lengths alone: 1000 bytes here and 1000 on the server is current, 1000 against 1001 is
// not. An error means the server check failed; a local file that cannot be measured is merely not
// current and gets fetched.
Result<bool> LoadFile::IsCurrent(const std::string& localFile, const std::string& url) const
{
    auto serverLength = HttpClient::GetContentLength(url, checkConnectSeconds_, checkReadSeconds_);
    if (!serverLength)
        return serverLength.error();
    std::error_code ec;
    const auto size = fs::file_size(localFile, ec);
    // An unreadable local file and a server without a length both give -1; the guards in the
    // result keep that pair from passing as a match.
    const long long localLength = ec ? -1 : static_cast<long long>(size);
    Debug::Log("Local  file ==> " + std::to_string(localLength));
    Debug::Log("Server file ==> " + std::to_string(*serverLength));
    // A server without a length (-1) never matches, so such files are fetched on every run.
    return !ec && *serverLength >= 0 && localLength == *serverLength;
}

// Handles the entries in list order with one request at a time, giving up the frame while a
// request runs. How far a failure reaches depends on where it happens: a failed size check ends
// the run, a failed bundle ends the loop, and a failed video ends only its own entry.
Routine LoadFile::SetLoad()
{
    co_await EndOfFrame{};
    const size_t count = listFileDownload.size();
    for (size_t i = 0; i < count; ++i) {
        // NOTE: the list is scene data and is not resized while the volume menu lives, so the
        // reference stays valid across the waits below.
        FileDownload& content = listFileDownload[i];
        if (!IsPlainName(content.contentName) || content.localFileFolder.empty()) {
            SkippedContent(content.contentName);
            continue;
        }
        const std::string bundle = Join(content.localFileFolder, content.contentFilename);
        int countingFile = 0;
        // True only when the bundle is fetched for the first time. Progress then covers bundle and
        // videos together; in an update each file runs from 0 to 100 by itself.
        bool counting = false;

        std::shared_ptr<WebRequest> request;
        if (FileExists(bundle)) {
            auto current = IsCurrent(bundle, content.urlContent);
            if (!current) {
                // No usable answer to the size check: the run stops here and the panel stays as it is.
                Debug::LogError(current.error().message);
                co_return;
            }
            if (*current) {
                Debug::Log("File Updated.");
                LoadFinish();
                // A bundle of matching size settles the whole entry: its videos are not looked at.
                continue;
            }
            Debug::Log("File Updating.");
            Debug::Log(content.urlContent);
            // The old bundle stays in place until the new one is complete, so CheckReady holds
            // throughout an update.
            request = StartDownload(content.urlContent, bundle);
            while (!request->isDone()) {
                SetProgress(i, count, request->downloadProgress() * 100.0f);
                co_await NextFrame{};
            }
        } else {
            Debug::Log("Not Have File : " + bundle);
            Debug::Log("Download Content : " + content.urlContent);
            request = StartDownload(content.urlContent, bundle);
            counting = true;
            while (!request->isDone()) {
                // With three videos numberOfFiles is 4, so a bundle half fetched gives (0 + 0.5) *
                // 100 / 4 = 12.5.
                const float c = (countingFile + request->downloadProgress()) * 100.0f / content.numberOfFiles;
                SetProgress(i, count, c);
                // Each entry owns an equal share of the bar: at 12.5 percent of the second of two
                // entries it stands at 0.5 + 12.5 / 200 = 0.5625. The cast matters, as
                // whole-number division would make the first part 0.
                SetBar(static_cast<float>(i) / count + c / (count * 100.0f));
                co_await NextFrame{};
            }
        }
        if (!request->error().empty()) {
            Debug::Log("Error : " + request->error());
            // Leaves the loop instead of returning, so the closing check still runs. After a
            // failed first download it finds the bundle missing and shows the error; after a
            // failed update the old bundle is still there and the panel stays as it was.
            break;
        }
        Debug::Log(bundle);
        if (counting)
            countingFile = 1;

        for (size_t j = 0; j < content.vdo.size(); ++j) {
            const std::string& name = content.vdo[j];
            // An empty address marks a name that Start refused; the index test keeps the read
            // inside urlVDO should the two lists differ in length.
            if (!IsPlainName(name) || j >= content.urlVDO.size() || content.urlVDO[j].empty()) {
                SkippedVideo(content.contentName, name);
                continue;
            }
            const std::string video = Join(content.localVdoFolder, name);
            const std::string& url = content.urlVDO[j];
            Debug::Log("Vdo[" + std::to_string(j) + "] : " + video);
            if (FileExists(video)) {
                auto current = IsCurrent(video, url);
                if (!current) {
                    Debug::LogError(current.error().message);
                    co_return;
                }
                if (*current) {
                    Debug::Log("File Updated.");
                    // A video that needs no download still counts as done, or the percentage would
                    // fall behind the files handled.
                    if (counting)
                        ++countingFile;
                    continue;
                }
            } else {
                Debug::Log("Not Have File : " + video);
                Debug::Log("Download Content : " + url);
            }
            auto videoRequest = StartDownload(url, video);
            while (!videoRequest->isDone()) {
                const float p = videoRequest->downloadProgress();
                // In a first download with the bundle and one video done and the next half
                // fetched, of 4 files, this is (2 + 0.5) * 100 / 4 = 62.5; in an update the same
                // moment shows 50.
                SetProgress(i, count, counting ? (countingFile + p) * 100.0f / content.numberOfFiles : p * 100.0f);
                co_await NextFrame{};
            }
            if (!videoRequest->error().empty()) {
                // The content's later videos are skipped; the content counts as done.
                Debug::Log("Error : " + videoRequest->error());
                break;
            }
            Debug::Log(video);
            if (counting)
                ++countingFile;
        }
        // Comes after each entry, not once at the end, so while a later bundle is missing Update
        // turns the panel back to standby.
        LoadFinish();
    }
    co_await EndOfFrame{};
    // Judges by the bundles on disk, not by errors met on the way, so a failed video alone does
    // not lead to LoadError.
    if (!CheckReady())
        LoadError();
}

VANTREL_COMPONENT(LoadFile)

} // namespace vantrel
