// Test support: the sample project run as a phone runs it, on a fresh data root that holds one
// volume's content as its download leaves it in the persistent data folder.
//
//   class SampleQuiz : public testing_support::SampleTest<> {
//   protected:
//       void SetUp() override { StartOn(fs::path("Math_M1") / "AR_M1_1", testing_support::NoServers()); }
//   };
//   TEST_F(SampleQuiz, ...) { PlayFromVolumeMenu("ม1เล่ม1", "AR_M1_1"); Step(); ... }
//
// The base may be a parameterised test (`SampleTest<testing::TestWithParam<Volume>>`).
#pragma once

#include "AppFixture.hpp"
#include "AppStatics.hpp"

#include "content/LoadFile.hpp"
#include "platform/core/object_path.hpp"
#include "platform/engine/engine.hpp"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace testing_support {

inline const fs::path kSampleProject = fs::path(VANTREL_SOURCE_DIR) / "sample";

// A frame limit for waits whose event never comes.
constexpr int kSampleWatchdog = 600;

// Run settings under which no server answers: the volume menu's checks fail at once.
inline std::map<std::string, std::string> NoServers()
{
    return {{"CONTENT_URL", "http://127.0.0.1:1/content"},
            {"VERSION_URL", "http://127.0.0.1:1/version"},
            {"API_HOST", "http://127.0.0.1:1"},
            {"COUNTER_HOST", "http://127.0.0.1:1"}};
}

template <typename Base = testing::Test>
class SampleTest : public Base {
protected:
    // Copies the volume's content (its folder below the sample's content, "Math_M1/AR_M1_1") into
    // the persistent data folder of a fresh data root and starts an engine on the sample, as an
    // Android phone, with these run settings. No scene is open yet.
    void StartOn(const fs::path& volume, std::map<std::string, std::string> settings)
    {
        ResetAppStatics();
        dataRoot = FreshFolder("vantrel-sample");
        volumeFolder = dataRoot / "persistent" / volume;
        fs::create_directories(volumeFolder);
        fs::copy(kSampleProject / "content" / volume, volumeFolder, fs::copy_options::recursive);
        engine::EngineOptions options;
        options.projectRoot = kSampleProject;
        options.dataRoot = dataRoot;
        options.platform = "android";
        options.settings = std::move(settings);
        engine = std::make_unique<engine::Engine>(options);
    }
    void TearDown() override
    {
        engine.reset();
        ResetAppStatics();
        std::error_code ec;
        fs::remove_all(dataRoot, ec);
    }

    void Step() { ASSERT_TRUE(engine->Step().ok()); }

    // Opens the volume menu, presses the play button of the volume's entry and runs frames until
    // its AR scene has opened, then runs that scene's first frame.
    void PlayFromVolumeMenu(const std::string& menuEntry, const std::string& scene)
    {
        ASSERT_TRUE(engine->LoadSceneNow("VolumeMenu").ok());
        Step();
        engine::GameObject* entry = Object("Canvas/" + menuEntry);
        auto* volume = entry ? entry->GetComponent<vantrel::LoadFile>() : nullptr;
        ASSERT_NE(volume, nullptr) << menuEntry;
        volume->OnPlayAR();
        for (int i = 0; i < kSampleWatchdog && engine->activeSceneName() != scene; ++i)
            Step();
        ASSERT_EQ(engine->activeSceneName(), scene);
        Step();
    }

    // An object by its path from a root, inactive ones included; none when there is none.
    engine::GameObject* Object(const std::string& path) const { return engine::FindByPath(engine->Roots(), path); }

    fs::path dataRoot;
    // The volume's content in the persistent data folder.
    fs::path volumeFolder;
    std::unique_ptr<engine::Engine> engine;
};

} // namespace testing_support
