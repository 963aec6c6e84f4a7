// The libraries the engine opens on first use must not be linked into the shipped executable, not
// even through another library: the dynamic loader would map them, and the dozens they need, at
// every start of the app, which is what loading them on first use spares.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// The libraries `ldd` says the executable maps at its start, one line each.
std::vector<std::string> MappedAtStart(const std::string& executable)
{
    const std::string command = "ldd " + executable;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::vector<std::string> lines;
    if (!pipe)
        return lines;
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe.get()))
        lines.emplace_back(buffer.data());
    return lines;
}

TEST(AppLibraries, NoneOfTheLibrariesOpenedOnFirstUseIsMappedAtStart)
{
    const auto lines = MappedAtStart(std::string(VANTREL_BINARY_DIR) + "/vantrel");
    bool sawLibc = false;
    for (const auto& line : lines) {
        sawLibc = sawLibc || line.find("libc.so") != std::string::npos;
        for (const char* library : {"libcurl", "libsndfile", "libavformat", "libavcodec", "libavutil", "libswscale"})
            EXPECT_EQ(line.find(library), std::string::npos) << "vantrel maps at its start: " << line;
    }
    EXPECT_TRUE(sawLibc) << "ldd listed nothing of vantrel";
}

} // namespace
