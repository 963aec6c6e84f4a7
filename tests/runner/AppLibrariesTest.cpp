// The libraries the engine opens on first use must not be linked into the shipped executable, not
// even through another library: the dynamic loader would map them, and the dozens they need, at
// every start of the app, which is what loading them on first use spares. And where they cannot be
// used, the app still runs: what needed them fails as its own failure and the log says why.
#include "../support/AppFixture.hpp"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Ran {
    int status = -1;
    std::string out;           // standard output and error together
    std::vector<std::string> lines;
};

Ran RunCommand(const std::string& command)
{
    Ran ran;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return ran;
    std::array<char, 1024> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe)) {
        ran.out += buffer.data();
        ran.lines.emplace_back(buffer.data());
    }
    const int status = pclose(pipe);
    ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return ran;
}

// The libraries `ldd` says the executable maps at its start, one line each.
std::vector<std::string> MappedAtStart(const std::string& executable) { return RunCommand("ldd " + executable).lines; }

const std::string kApp = std::string(VANTREL_BINARY_DIR) + "/vantrel";

TEST(AppLibraries, NoneOfTheLibrariesOpenedOnFirstUseIsMappedAtStart)
{
    const auto lines = MappedAtStart(std::string(VANTREL_BINARY_DIR) + "/vantrel");
    bool sawLibc = false;
    for (const auto& line : lines) {
        sawLibc = sawLibc || line.find("libc.so") != std::string::npos;
        for (const char* library :
             {"libcurl", "libsndfile", "libzip", "libavformat", "libavcodec", "libavutil", "libswscale"})
            EXPECT_EQ(line.find(library), std::string::npos) << "vantrel maps at its start: " << line;
    }
    EXPECT_TRUE(sawLibc) << "ldd listed nothing of vantrel";
}

struct WithoutLibraries {
    const char* what;
    std::string arguments;
    int status;
    std::vector<std::string> logged; // each exactly once
    std::vector<std::string> shown;  // each at least once
};

// The stand-ins hold libcurl's, libsndfile's and libzip's sonames and none of their calls.
TEST(AppLibraries, TheAppRunsWhereTheLibrariesOpenedOnFirstUseCannotBeUsed)
{
    const fs::path sample = fs::path(VANTREL_SOURCE_DIR) / "sample";
    const fs::path data = testing_support::FreshFolder("vantrel-data");
    const fs::path script = data.parent_path() / (data.filename().string() + ".vtl");
    testing_support::WriteText(script, "frames 30\n");
    const std::string cube = (sample / "content/Math_M1/AR_M1_1/M1_1_Cube/M1_1_Cube_Android.bundle3d").string();
    const WithoutLibraries cases[] = {
        {"the sample's first second on a phone, which copies its marker files by web request and has a "
         "button with a click sound",
         "run --project " + sample.string() + " --data " + (data / "root").string() +
             " --platform android --script " + script.string(),
         0,
         {"Net: libcurl cannot be loaded (libcurl has no curl_easy_cleanup); web requests fail",
          "Media: libsndfile cannot be loaded (libsndfile has no sf_close); sound lengths are read with FFmpeg's "
          "libraries"},
         {"Error unpacking:libcurl is missing, so file://"}},
        {"the check of a content bundle",
         "check-bundle " + cube,
         1,
         {"AssetBundle: libzip cannot be loaded (libzip has no zip_discard); content bundles cannot be opened"},
         {"M1_1_Cube_Android.bundle3d': cannot be read (libzip is missing)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Ran ran = RunCommand("LD_LIBRARY_PATH=" + std::string(VANTREL_STAND_IN_DIR) + " " + kApp + " " + c.arguments);
        EXPECT_EQ(ran.status, c.status) << ran.out;
        for (const auto& text : c.logged) {
            std::size_t count = 0;
            for (const auto& line : ran.lines)
                count += line.find(text) != std::string::npos;
            EXPECT_EQ(count, 1u) << text << "\n" << ran.out;
        }
        for (const auto& text : c.shown)
            EXPECT_NE(ran.out.find(text), std::string::npos) << text << "\n" << ran.out;
    }
    std::error_code ignored;
    fs::remove_all(data, ignored);
    fs::remove(script, ignored);
}

} // namespace
