// The app's statics each register where they are declared, so that the fixtures' one reset knows
// every one: a static left out would carry one test's state into the next. (The order of the
// activities' reset requests is checked where no test file includes an activity's header, in
// tests/runner/RegisteredTypesTest.cpp.)
#include "tests/support/AppStatics.hpp"
#include "tests/support/SourceTree.hpp"

#include "activities/calendar/ScriptYear63JtoMay.hpp"
#include "activities/clock/CircleSilde.hpp"
#include "app/SceneManager.hpp"
#include "app/SystemLanguage.hpp"
#include "ar/CaptureShared.hpp"
#include "ar/SystemLock.hpp"
#include "content/JsonVersionApp.hpp"
#include "content/SaveM2.hpp"
#include "media/Drawing.hpp"
#include "services/LikeSystem.hpp"
#include "services/PollSystem.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> AppHeaders()
{
    return testing_support::SourceFiles({"app", "content", "services", "ar", "media", "activities"}, ".hpp");
}

// The data names of class templates' instances: "GradeKeeper" is registered as "SaveM1", "SaveM2"...
std::multimap<std::string, std::string> TemplateAliases(const std::vector<fs::path>& headers)
{
    const std::regex alias(R"(^\s*using\s+(\w+)\s*=\s*(\w+)\s*<)");
    std::multimap<std::string, std::string> aliases;
    for (const auto& header : headers) {
        std::ifstream in(header);
        std::string line;
        std::smatch m;
        while (std::getline(in, line))
            if (std::regex_search(line, m, alias))
                aliases.emplace(m[2], m[1]);
    }
    return aliases;
}

// "Class.name" of every static data member declared in the app's headers, each under every name
// its class is registered by.
std::vector<std::string> DeclaredStatics()
{
    const std::regex classLine(R"(^\s*(?:class|struct)\s+(\w+)[^;]*$)");
    const std::regex staticLine(R"(^\s*(?:inline\s+)?static\s+([^;]*);)");
    const std::vector<fs::path> headers = AppHeaders();
    const auto aliases = TemplateAliases(headers);
    std::vector<std::string> statics;
    for (const auto& header : headers) {
        std::ifstream in(header);
        std::string line, owner;
        std::smatch m;
        while (std::getline(in, line)) {
            if (std::regex_search(line, m, classLine))
                owner = m[1];
            if (!std::regex_search(line, m, staticLine))
                continue;
            std::string declaration = m[1].str().substr(0, m[1].str().find('='));
            declaration = declaration.substr(0, declaration.find('{'));
            if (declaration.find('(') != std::string::npos || declaration.starts_with("constexpr") ||
                declaration.starts_with("const "))
                continue; // an operation or a constant
            std::smatch name;
            std::regex_search(declaration, name, std::regex(R"((\w+)\s*$)"));
            auto [first, last] = aliases.equal_range(owner);
            if (first == last)
                statics.push_back(owner + "." + name[1].str());
            for (auto it = first; it != last; ++it)
                statics.push_back(it->second + "." + name[1].str());
        }
    }
    return statics;
}

} // namespace

TEST(AppStatics, every_static_the_app_declares_is_registered_for_the_one_reset)
{
    const std::vector<std::string> registered = engine::StaticNames();
    const std::set<std::string> names(registered.begin(), registered.end());
    auto statics = DeclaredStatics();
    EXPECT_GT(statics.size(), 20u);
    for (const std::string& name : statics)
        EXPECT_TRUE(names.contains(name)) << name << " is declared but not registered with VANTREL_STATIC";
    for (const char* name : {"SaveM1.checkSave", "SaveM3.checkLoad", "CircleSilde.CheckCircleRotate_1"})
        EXPECT_TRUE(names.contains(name)) << name;
}

// One static of each kind the app keeps, moved away from its launch value; the reset brings each back.
TEST(AppStatics, the_one_reset_returns_the_apps_statics_to_their_launch_values)
{
    using namespace vantrel;
    testing_support::ResetAppStatics();
    SystemLanguage::language = Language::Thailand;
    SceneManager::sceneName = "Scene_Logo";
    SystemLock::isLock = true;
    SystemLock::tempAnimationsTime = 2.5f;
    JsonVersionApp::ConvertVersion = 12;
    SaveM2::checkSave = true;
    PollSystem::ar_applicationname = "Vantrel";
    CaptureShared::editTexture = std::make_shared<engine::Texture2D>(2, 2);
    Drawing::lineRect = {3, 4, 5, 6};
    CircleSilde::CheckCircleRotate_1 = true;
    ScriptYear63JtoMay::Recalendar7 = true;

    testing_support::ResetAppStatics();

    EXPECT_EQ(SystemLanguage::language, Language::English);
    EXPECT_EQ(SceneManager::sceneName, std::nullopt);
    EXPECT_FALSE(SystemLock::isLock);
    EXPECT_EQ(SystemLock::tempAnimationsTime, 0);
    EXPECT_EQ(JsonVersionApp::ConvertVersion, 0);
    EXPECT_FALSE(SaveM2::checkSave);
    EXPECT_EQ(PollSystem::ar_applicationname, "");
    EXPECT_EQ(CaptureShared::editTexture, nullptr);
    const engine::Rect rect = Drawing::lineRect;
    EXPECT_EQ((std::vector<float>{rect.x, rect.y, rect.width, rect.height}), (std::vector<float>{0, 0, 1, 1}));
    EXPECT_FALSE(CircleSilde::CheckCircleRotate_1);
    EXPECT_FALSE(ScriptYear63JtoMay::Recalendar7);
}
