// Preferences across launches.

#include "platform/app/app.hpp"
#include "platform/engine/engine.hpp"

#include "../core/CoreDoubles.hpp"
#include "../../support/AppFixture.hpp"

#include <gtest/gtest.h>

using namespace engine;
using namespace core_doubles;
using testing_support::AppHarness;
using testing_support::TempProject;

namespace {

using AppServicesTest = CoreTest;

} // namespace

TEST_F(AppServicesTest, preferences_persist_across_launches_and_an_unreadable_file_starts_empty)
{
    TempProject project;
    project.Scene("Main", "[]");
    auto root = testing_support::FreshFolder("vantrel-data");
    {
        // Each harness is one launch on the same data folder. The braces end a launch before the
        // next begins, so the second can know the values only from what the first left on disk.
        AppHarness first(project, {.dataRoot = root});
        PlayerPrefs::SetString("Poll", "true");
        PlayerPrefs::SetInt("Language", 2);
    }
    {
        AppHarness second(project, {.dataRoot = root});
        EXPECT_TRUE(PlayerPrefs::HasKey("Poll"));
        EXPECT_EQ(PlayerPrefs::GetString("Poll"), "true");
        EXPECT_EQ(PlayerPrefs::GetInt("Language"), 2);
        // The value was stored as an integer, so reading it as a string gives the fallback and not
        // "2".
        EXPECT_EQ(PlayerPrefs::GetString("Language", "none"), "none");
    }
    // The text breaks off inside a string, like a file cut short while being written.
    testing_support::WriteText(root / "prefs.json", "{\"Poll\": \"tr");
    {
        AppHarness third(project, {.dataRoot = root});
        EXPECT_FALSE(PlayerPrefs::HasKey("Poll"));
        EXPECT_TRUE(third.log.Contains("could not be read; starting with no preferences"));
        PlayerPrefs::SetString("15", "true");
    }
    auto text = testing_support::ReadText(root / "prefs.json");
    // Only the new key is there: saving after the failed read replaces the broken file and brings
    // nothing of "Poll" back.
    EXPECT_EQ(Json::parse(text), Json::parse(R"({"15": "true"})"));
    for (auto& entry : std::filesystem::directory_iterator(root))
        EXPECT_EQ(entry.path().string().find(".part"), std::string::npos) << "a temporary file was left behind";
}
