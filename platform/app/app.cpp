/*
 * Sets up the run's folders, paths and device state from the data root and the run settings, and
 * keeps the preferences as one JSON object that is written out after every set or delete. The
 * static facades at the end hold no state: they reach the `AppServices` of the running engine, so
 * they need a current engine. Location takes two steps: StartLocation only marks the service as
 * initializing, and a later UpdateFrame settles the outcome.
 */
#include "platform/app/app.hpp"

#include "platform/formats/files.hpp"
#include "platform/engine/engine.hpp"
#include "platform/core/settings.hpp"
#include "platform/core/text.hpp"

#include <charconv>
#include <cmath>
#include <fstream>
#include <random>
#include <sstream>

namespace engine {

namespace fs = std::filesystem;

// ---- Preferences -------------------------------------------------------------------------------

Preferences::Preferences(fs::path file) : file_(std::move(file))
{
    // With an error code the check does not throw; a path that cannot be examined counts as absent
    // and gives empty preferences without a warning.
    std::error_code ec;
    if (!fs::exists(file_, ec))
        return;
    std::ifstream in(file_, std::ios::binary);
    std::stringstream buffer;
    if (in)
        buffer << in.rdbuf();
    // Parsing with exceptions off turns malformed or empty text into a discarded value, which the
    // next test catches together with a failed open and a top level that is no object.
    Json doc = in ? Json::parse(buffer.str(), nullptr, false) : Json(nullptr);
    if (!in || doc.is_discarded() || !doc.is_object()) {
        Debug::LogWarning("Preferences file " + file_.string() +
                          " could not be read; starting with no preferences");
        return;
    }
    // Booleans, nulls, lists and nested objects are dropped here, so the next Save writes the file
    // without them.
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.value().is_string() || it.value().is_number())
            values_[it.key()] = it.value();
}

bool Preferences::HasKey(const std::string& key) const { return values_.contains(key); }

std::string Preferences::GetString(const std::string& key, const std::string& fallback) const
{
    auto it = values_.find(key);
    return it != values_.end() && it->is_string() ? it->get<std::string>() : fallback;
}

int Preferences::GetInt(const std::string& key, int fallback) const
{
    auto it = values_.find(key);
    // Types are matched strictly, not converted: a key set by SetFloat to 2 is held as 2.0, also
    // after a reload, and gives the fallback here. The same holds between the other getters.
    return it != values_.end() && it->is_number_integer() ? it->get<int>() : fallback;
}

float Preferences::GetFloat(const std::string& key, float fallback) const
{
    auto it = values_.find(key);
    return it != values_.end() && it->is_number_float() ? it->get<float>() : fallback;
}

void Preferences::SetString(const std::string& key, const std::string& value)
{
    values_[key] = value;
    Save();
}

void Preferences::SetInt(const std::string& key, int value)
{
    values_[key] = value;
    Save();
}

void Preferences::SetFloat(const std::string& key, float value)
{
    values_[key] = value;
    Save();
}

void Preferences::DeleteKey(const std::string& key)
{
    // Erasing an absent key changes nothing, but the file is still written.
    values_.erase(key);
    Save();
}

void Preferences::DeleteAll()
{
    values_ = Json::object();
    Save();
}

// A failed write is only logged: the values in memory stay changed, and the next change tries
// again with all of them.
void Preferences::Save()
{
    std::error_code ec;
    fs::create_directories(file_.parent_path(), ec);
    if (auto r = WriteFileAtomic(file_, values_.dump(2)); !r)
        Debug::LogError("Preferences could not be saved: " + r.error().message);
}

std::optional<std::string> Preferences::TextOf(const std::string& key) const
{
    auto it = values_.find(key);
    if (it == values_.end())
        return std::nullopt;
    if (it->is_string())
        return it->get<std::string>();
    // JSON holds floats as doubles, so 0.1f would be dumped as 0.10000000149011612; narrowing it
    // back to float first avoids those digits.
    if (it->is_number_float())
        return FloatText(it->get<float>());
    return it->dump();
}

std::vector<std::pair<std::string, std::string>> Preferences::Entries() const
{
    std::vector<std::pair<std::string, std::string>> out;
    // TextOf has a value for each of these keys, since they come from the same object it looks in.
    for (auto it = values_.begin(); it != values_.end(); ++it)
        out.emplace_back(it.key(), *TextOf(it.key()));
    return out;
}

// ---- Services ----------------------------------------------------------------------------------

static std::string MakeDeviceId(const fs::path& file)
{
    // The first line of the file is the id, trimmed; a missing file or a blank first line leads to
    // a new one.
    std::ifstream in(file);
    std::string id;
    if (in && std::getline(in, id) && !Trim(id).empty())
        return Trim(id);
    std::random_device rd;
    static const char* hex = "0123456789abcdef";
    id.clear();
    // 32 digits of 4 bits each make an id of 128 random bits.
    for (int i = 0; i < 32; ++i)
        id.push_back(hex[rd() % 16]);
    // When the write fails the id still serves this run, but the next run finds no file and makes
    // another.
    if (auto r = WriteFileAtomic(file, id + "\n"); !r)
        Debug::LogError("Device id could not be kept: " + r.error().message);
    return id;
}

std::optional<LocationInfo> ParseLocationFix(const std::string& text)
{
    auto parts = Split(text, ',');
    if (parts.size() < 2 || parts.size() > 4)
        return std::nullopt;
    LocationInfo info;
    // The order of the fields is the order of the text. "48.2,16.4" fills the first two and leaves
    // altitude and accuracy at 0; the limit of four parts above keeps the index within this array.
    float* fields[] = {&info.latitude, &info.longitude, &info.altitude, &info.horizontalAccuracy};
    for (size_t i = 0; i < parts.size(); ++i) {
        std::string part = Trim(parts[i]);
        // from_chars ignores the locale, so the decimal point is always ".", and it skips no
        // leading spaces, hence the trim.
        auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), *fields[i]);
        // The end test refuses trailing text such as "12.5N", and the finite test is needed
        // because from_chars also accepts "inf" and "nan".
        if (ec != std::errc() || end != part.data() + part.size() || !std::isfinite(*fields[i]))
            return std::nullopt;
    }
    return info;
}

// `prefs` reads its file in the initialiser list, before the body creates any folder or sweeps
// leftovers.
AppServices::AppServices(const fs::path& root, const fs::path& projectRoot, RuntimePlatform p,
                         const std::map<std::string, std::string>& settings)
    : platform(p), dataRoot(root), prefs(root / "prefs.json")
{
    persistentDataPath = (root / "persistent").string();
    temporaryCachePath = (root / "cache").string();
    std::error_code ec;
    fs::create_directories(persistentDataPath, ec);
    fs::create_directories(temporaryCachePath, ec);
    // A run killed during an atomic write leaves its temporary beside the target: the preferences
    // and the device id lie in the data root, version files, datasets and downloads in the
    // persistent folder and below, the screenshot in the temporary cache, pictures in the gallery's
    // albums and kept shares in their folders. Nothing of an earlier run writes any more, so each is
    // a leftover.
    SweepLeftoverTemporaries(root, Subfolders::Excluded);
    SweepLeftoverTemporaries(persistentDataPath, Subfolders::Included);
    SweepLeftoverTemporaries(temporaryCachePath, Subfolders::Excluded);
    SweepLeftoverTemporaries(root / "gallery", Subfolders::Included);
    SweepLeftoverTemporaries(root / "shared", Subfolders::Excluded);
    fs::path streaming = fs::absolute(projectRoot.empty() ? root : projectRoot) / "StreamingAssets";
    // On Android the streaming assets lie inside the package and are read through web requests.
    streamingAssetsPath = platform == RuntimePlatform::Android ? "file://" + streaming.string() : streaming.string();
    auto setting = [&](const std::string& key) { return SettingIn(settings, key); };
    // An absent setting is an empty optional and differs from "none", so the .obb path is the
    // default on Android.
    if (platform == RuntimePlatform::Android)
        dataPath = setting("obb") == "none" ? (root / "app" / "base.apk").string()
                                            : (root / "obb" / "main.1.com.vantrel.ar.obb").string();
    else
        dataPath = fs::absolute(projectRoot.empty() ? root : projectRoot).string();
    // An id from the settings wins and is not written to the file, so a later run without the
    // setting gets the file's own id.
    deviceId = setting("device_id").value_or("");
    if (deviceId.empty())
        deviceId = MakeDeviceId(root / "device-id");
    // Any other value, like no setting at all, leaves the local area network default.
    if (auto r = setting("reachability")) {
        if (*r == "none")
            reachability = NetworkReachability::NotReachable;
        else if (*r == "carrier")
            reachability = NetworkReachability::ReachableViaCarrierDataNetwork;
    }
    if (auto l = setting("location")) {
        // Only "off" counts as disabled by the user; "fail" keeps the service enabled, so that it
        // can be started and then fails.
        location.enabledByUser = *l != "off";
        location.fails = *l == "fail";
    }
    // Text that does not parse leaves no fix, and a started service then stays at Initializing.
    if (auto f = setting("location.fix"))
        location.fix = ParseLocationFix(*f);
}

// Does nothing while the user has location disabled or a fix is already held; after Stopped or
// Failed it starts over.
void AppServices::StartLocation()
{
    if (!location.enabledByUser || locationStatus == LocationServiceStatus::Running)
        return;
    locationStatus = LocationServiceStatus::Initializing;
}

// The last location is kept, so lastData still returns it after a stop.
void AppServices::StopLocation() { locationStatus = LocationServiceStatus::Stopped; }

void AppServices::UpdateFrame(double time)
{
    if (locationStatus != LocationServiceStatus::Initializing)
        return;
    // Failure goes before a fix when both are set.
    if (location.fails) {
        locationStatus = LocationServiceStatus::Failed;
    } else if (location.fix) {
        lastLocation = *location.fix;
        // Stamped after the copy, which would overwrite it. The fix is taken once per start, so
        // the timestamp stays at that frame's time while the service runs.
        lastLocation.timestamp = time;
        locationStatus = LocationServiceStatus::Running;
    }
}

// ---- Facades -----------------------------------------------------------------------------------

static AppServices& Services() { return Engine::Current().app(); }

RuntimePlatform Application::platform() { return Services().platform; }
std::string Application::persistentDataPath() { return Services().persistentDataPath; }
std::string Application::temporaryCachePath() { return Services().temporaryCachePath; }
std::string Application::streamingAssetsPath() { return Services().streamingAssetsPath; }
std::string Application::dataPath() { return Services().dataPath; }
NetworkReachability Application::internetReachability() { return Services().reachability; }

void Application::OpenURL(const std::string& url)
{
    Services().openedUrls.push_back(url);
    Debug::Log("Application.OpenURL: " + url);
}

void Application::Quit()
{
    Debug::Log("Application.Quit");
    Engine::Current().RequestQuit();
}

bool PlayerPrefs::HasKey(const std::string& key) { return Services().prefs.HasKey(key); }
std::string PlayerPrefs::GetString(const std::string& key, const std::string& fallback)
{
    return Services().prefs.GetString(key, fallback);
}
int PlayerPrefs::GetInt(const std::string& key, int fallback) { return Services().prefs.GetInt(key, fallback); }
void PlayerPrefs::SetString(const std::string& key, const std::string& value) { Services().prefs.SetString(key, value); }
void PlayerPrefs::SetInt(const std::string& key, int value) { Services().prefs.SetInt(key, value); }
void PlayerPrefs::DeleteKey(const std::string& key) { Services().prefs.DeleteKey(key); }
// The setters have already written their change, so this writes the same values again; it matters
// after a write that failed.
void PlayerPrefs::Save() { Services().prefs.Save(); }

std::string SystemInfo::deviceUniqueIdentifier() { return Services().deviceId; }

bool LocationService::isEnabledByUser() { return Services().location.enabledByUser; }
LocationServiceStatus LocationService::status() { return Services().locationStatus; }
// Before the first fix this is a location with every field 0, so callers need status() to tell it
// from a real one.
LocationInfo LocationService::lastData() { return Services().lastLocation; }
void LocationService::Start() { Services().StartLocation(); }
void LocationService::Stop() { Services().StopLocation(); }

} // namespace engine
