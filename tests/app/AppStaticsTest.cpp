// The fixtures' one reset of the app's statics must know every public static the app declares: a
// static it missed would carry one test's state into the next.
#include "tests/support/AppStatics.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// "Class::name" of every static data member declared in the app's headers.
std::vector<std::string> DeclaredStatics()
{
    const std::regex classLine(R"(^\s*(?:class|struct)\s+(\w+)[^;]*$)");
    const std::regex staticLine(R"(^\s*(?:inline\s+)?static\s+([^;]*);)");
    std::vector<std::string> statics;
    for (const char* folder : {"app", "content", "services", "ar", "media", "activities"}) {
        fs::path root = fs::path(VANTREL_SOURCE_DIR) / folder;
        if (!fs::exists(root))
            continue;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            if (entry.path().extension() != ".hpp")
                continue;
            std::ifstream in(entry.path());
            std::string line, owner;
            std::smatch m;
            while (std::getline(in, line)) {
                if (std::regex_search(line, m, classLine))
                    owner = m[1];
                if (!std::regex_search(line, m, staticLine))
                    continue;
                std::string declaration = m[1].str().substr(0, m[1].str().find('='));
                if (declaration.find('(') != std::string::npos || declaration.starts_with("constexpr") ||
                    declaration.starts_with("const "))
                    continue; // an operation or a constant
                std::smatch name;
                std::regex_search(declaration, name, std::regex(R"((\w+)\s*$)"));
                statics.push_back(owner + "::" + name[1].str());
            }
        }
    }
    return statics;
}

} // namespace

TEST(AppStatics, the_fixtures_reset_resets_every_static_the_app_declares)
{
    std::ifstream in(fs::path(VANTREL_SOURCE_DIR) / "tests/support/AppStatics.hpp");
    std::stringstream text;
    text << in.rdbuf();
    const std::string reset = text.str();
    auto statics = DeclaredStatics();
    EXPECT_FALSE(statics.empty());
    for (const std::string& qualified : statics) {
        size_t colons = qualified.find("::");
        std::regex mention(qualified.substr(0, colons) + R"((<[^>]*>)?::)" + qualified.substr(colons + 2) + R"(\b)");
        EXPECT_TRUE(std::regex_search(reset, mention)) << qualified << " is not reset by ResetAppStatics()";
    }
}
