// The application's services: paths, platform, device id, reachability, location, open URL, quit
// and the persisted preferences. All of it lives under the run's data root:
//   <data root>/persistent   the persistent data folder
//   <data root>/cache        the temporary cache folder
//   <data root>/prefs.json   the preferences
//   <data root>/device-id    the device id made once for this data root
//   <data root>/gallery      the phone's picture gallery (platform/packages/gallery.hpp)
//   <data root>/shared       what the share sheet was given (platform/packages/share_sheet.hpp)
// Static facades (`Application`, `PlayerPrefs`, `SystemInfo`, `LocationService`) reach the running
// engine's services, as app code expects of a phone's engine.
#pragma once

#include "platform/core/registry.hpp"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

enum class RuntimePlatform { Android, IPhonePlayer, Other };
enum class NetworkReachability { NotReachable = 0, ReachableViaCarrierDataNetwork = 1, ReachableViaLocalAreaNetwork = 2 };
enum class LocationServiceStatus { Stopped = 0, Initializing = 1, Running = 2, Failed = 3 };

struct LocationInfo {
    float latitude = 0, longitude = 0, altitude = 0, horizontalAccuracy = 0, verticalAccuracy = 0;
    double timestamp = 0;
};

// Key-value preferences persisted to one file, rewritten atomically at every change.
class Preferences {
public:
    explicit Preferences(std::filesystem::path file);

    bool HasKey(const std::string& key) const;
    std::string GetString(const std::string& key, const std::string& fallback = "") const;
    int GetInt(const std::string& key, int fallback = 0) const;
    float GetFloat(const std::string& key, float fallback = 0) const;
    void SetString(const std::string& key, const std::string& value);
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void DeleteKey(const std::string& key);
    void DeleteAll();
    void Save();
    // Every key with its value as text, in key order.
    std::vector<std::pair<std::string, std::string>> Entries() const;
    std::optional<std::string> TextOf(const std::string& key) const;

private:
    std::filesystem::path file_;
    Json values_ = Json::object();
};

// A location fix as a run setting gives it: "LAT,LON[,ALT[,ACCURACY]]", each a finite number;
// none for any other text.
std::optional<LocationInfo> ParseLocationFix(const std::string& text);

struct LocationSettings {
    bool enabledByUser = true;
    bool fails = false;
    std::optional<LocationInfo> fix;
};

class AppServices {
public:
    AppServices(const std::filesystem::path& dataRoot, const std::filesystem::path& projectRoot, RuntimePlatform platform,
                const std::map<std::string, std::string>& settings);

    RuntimePlatform platform;
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    std::filesystem::path dataRoot;
    std::string persistentDataPath;
    std::string temporaryCachePath;
    std::string streamingAssetsPath;
    std::string dataPath;
    std::string deviceId;
    std::vector<std::string> openedUrls;
    Preferences prefs;

    // The location service: Start moves to Initializing, the next frame to Running with the fix
    // (or to Failed); without a fix it stays Initializing.
    LocationSettings location;
    LocationServiceStatus locationStatus = LocationServiceStatus::Stopped;
    LocationInfo lastLocation;
    void StartLocation();
    void StopLocation();
    void UpdateFrame(double time);
};

class Application {
public:
    static RuntimePlatform platform();
    static std::string persistentDataPath();
    static std::string temporaryCachePath();
    static std::string streamingAssetsPath();
    static std::string dataPath();
    static NetworkReachability internetReachability();
    // The address goes to the platform as one value; it is logged and recorded, never run.
    static void OpenURL(const std::string& url);
    static void Quit();
};

class PlayerPrefs {
public:
    static bool HasKey(const std::string& key);
    static std::string GetString(const std::string& key, const std::string& fallback = "");
    static int GetInt(const std::string& key, int fallback = 0);
    static void SetString(const std::string& key, const std::string& value);
    static void SetInt(const std::string& key, int value);
    static void DeleteKey(const std::string& key);
    static void Save();
};

class SystemInfo {
public:
    static std::string deviceUniqueIdentifier();
};

class LocationService {
public:
    static bool isEnabledByUser();
    static LocationServiceStatus status();
    static LocationInfo lastData();
    static void Start();
    static void Stop();
};

} // namespace engine
