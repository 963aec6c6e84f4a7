// Every component type registered in the sources must be in the shipped executable: a registration
// that the linker dropped would make scenes naming that type fail to build on a phone.
#include "platform/core/statics.hpp"

#include "../support/SourceTree.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::set<std::string> RegisteredInSources()
{
    const std::regex plain(R"re(^\s*VANTREL_(?:CONTENT_)?COMPONENT\((\w+)\))re");
    const std::regex named(R"re(^\s*VANTREL_COMPONENT_AS\(\w+,\s*"([^"]+)"\))re");
    std::set<std::string> names;
    std::smatch m;
    const auto files = testing_support::SourceFiles({"platform", "app", "content", "services", "ar", "media", "activities"}, ".cpp");
    for (const std::string& line : testing_support::SourceLines(files))
        if (std::regex_search(line, m, plain) || std::regex_search(line, m, named))
            names.insert(m[1]);
    return names;
}

std::set<std::string> ListedByExecutable()
{
    std::string command = std::string(VANTREL_BINARY_DIR) + "/vantrel types";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::set<std::string> names;
    if (!pipe)
        return names;
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe.get())) {
        std::string line(buffer.data());
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
        if (!line.empty())
            names.insert(line);
    }
    return names;
}

} // namespace

TEST(RegisteredTypes, every_registered_type_is_in_the_vantrel_executable)
{
    std::set<std::string> expected = RegisteredInSources();
    ASSERT_FALSE(expected.empty());
    ASSERT_TRUE(expected.count("Button")) << "the engine's UI types are registered in the sources";
    std::set<std::string> listed = ListedByExecutable();
    for (const std::string& name : expected)
        EXPECT_TRUE(listed.count(name)) << name << " is registered in the sources but missing from vantrel";
}

// No file of this test program includes an activity's header, so these registrations come from the
// app's own files, as linked into vantrel: the hub's close raises all ten there too.
TEST(RegisteredTypes, the_activities_reset_requests_are_registered_by_the_app_itself)
{
    EXPECT_EQ(engine::ResetRequestNames(),
              (std::vector<std::string>{"CircleSilde.CheckCircleRotate_1", "ScriptRotateneedleShort.CheckNeedleShot_1",
                                        "RotateFollow.ResetNeedleLong", "PaintGM.CheckReset_2",
                                        "ScriptSelectButton.CheckResetM1_3", "ScriptAnswerBtn.resetAnswer_4",
                                        "ScriptSelectAnim.ResetAnmin_5", "ScriptTheAnswers.ResetM126",
                                        "ScriptYear63JtoMay.Recalendar7", "ScriptCheckAnswe3D.ResetM128"}));
}
