// The sample's AR screen of grade 1, volume 1 for benchmarks: a data root of its own (removed at the
// end) holding the downloaded volume, the scene opened, and the markers shown in order, each waited
// for until its content has loaded from its bundle. Needs VANTREL_SOURCE_DIR.
#pragma once

#include "app/SceneManager.hpp"
#include "ar/ObjectManagerVDO.hpp"
#include "platform/engine/engine.hpp"
#include "platform/tracking/tracking.hpp"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace bench {

inline const std::filesystem::path kSample = std::filesystem::path(VANTREL_SOURCE_DIR) / "sample";
inline const std::filesystem::path kVolume = std::filesystem::path("Math_M1") / "AR_M1_1";

// A benchmark cannot go on from a broken set-up: say what broke and stop.
inline void Check(bool ok, const std::string& what)
{
    if (!ok) {
        std::cerr << "benchmark set-up: " << what << "\n";
        std::exit(1);
    }
}

inline std::filesystem::path TempFolder(const std::string& prefix)
{
    std::random_device rd;
    std::filesystem::path p = std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(rd()));
    std::filesystem::create_directories(p);
    return p;
}

class SampleArScene {
public:
    SampleArScene(const std::vector<std::string>& markers, const std::map<std::string, std::string>& settings = {})
    {
        namespace fs = std::filesystem;
        dataRoot_ = TempFolder("vantrel-bench-ar");
        fs::create_directories(dataRoot_ / "persistent" / kVolume);
        fs::copy(kSample / "content" / kVolume, dataRoot_ / "persistent" / kVolume, fs::copy_options::recursive);
        engine::EngineOptions options;
        options.projectRoot = kSample;
        options.dataRoot = dataRoot_;
        options.platform = "android";
        for (const auto& [key, value] : settings)
            options.settings[key] = value;
        engine_ = std::make_unique<engine::Engine>(options);
        vantrel::SceneManager::AR_LocalPath = (dataRoot_ / "persistent" / kVolume).string();
        Check(engine_->LoadSceneNow("AR_M1_1").ok(), "the AR scene does not open");
        Step();
        for (const std::string& marker : markers)
            Show(marker);
    }
    ~SampleArScene()
    {
        engine_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dataRoot_, ec);
    }
    SampleArScene(const SampleArScene&) = delete;
    SampleArScene& operator=(const SampleArScene&) = delete;

    engine::Engine& engine() { return *engine_; }
    const std::filesystem::path& dataRoot() const { return dataRoot_; }
    void Step() { Check(engine_->Step().ok(), "a frame failed"); }

private:
    void Show(const std::string& marker)
    {
        Check(engine_->tracking().Inject(marker, engine::TrackingStatus::TRACKED).ok(), "no marker " + marker);
        auto* manager = engine_->Find(marker)->GetComponent<vantrel::ObjectManagerVDO>();
        for (int i = 0; i < 100 && !manager->isHasContent; ++i)
            Step();
        Check(manager->isHasContent, marker + " did not load");
    }

    std::filesystem::path dataRoot_;
    std::unique_ptr<engine::Engine> engine_;
};

} // namespace bench
