// Test support for the libraries the engine loads on first use: whether one is mapped into this
// process, and running part of a test on a machine where libcurl, libsndfile and libzip are missing.
//
// A copy of the test program is started whose dynamic loader finds stand-ins first (libraries of
// libcurl's, libsndfile's and libzip's sonames that hold none of their calls, built beside the
// tests), so the engine finds the library and none of its calls, as with a broken or foreign
// install. The copy is
// started by GoogleTest's re-running death test: it runs the test from its start again, up to the
// same statement, so the stand-ins take effect from that process's first mapping on.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

// Whether a library whose file name holds one of `names` ("libcurl", "libavformat") is mapped.
inline bool LibraryMapped(const std::vector<const char*>& names)
{
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        const auto slash = line.rfind('/');
        if (slash == std::string::npos)
            continue;
        for (const char* name : names)
            if (line.find(name, slash) != std::string::npos)
                return true;
    }
    return false;
}

// The libraries the engine opens only when something needs them. libzip is one too, but the test
// programs write bundles with it themselves; the app's own check (AppLibrariesTest) covers it.
inline const std::vector<const char*> kLoadedOnUse = {"libcurl",   "libsndfile", "libavformat",
                                                      "libavcodec", "libavutil",  "libswscale"};

// Whether one of them was mapped before the tests began: linked into the test program, as the
// engine's libraries would then be into the app, where none may be. A test that finds one mapped
// only later knows that another test in the same process has loaded it.
inline const bool kLoadedOnUseMappedAtStart = LibraryMapped(kLoadedOnUse);

// Runs `body` in a copy of this test program that finds the stand-ins. Only for a test program that
// does not link one of those libraries itself (as those writing bundles link libzip).
// `body` returns what it found wrong, empty for nothing; the copy's text is shown when it fails.
inline void RunWithStandIns(const std::function<std::string()>& body)
{
    const char* kept = std::getenv("LD_LIBRARY_PATH");
    const std::optional<std::string> before = kept ? std::optional<std::string>(kept) : std::nullopt;
    std::string path = VANTREL_STAND_IN_DIR;
    if (before)
        path += ":" + *before;
    ::setenv("LD_LIBRARY_PATH", path.c_str(), 1);
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const std::string wrong = body();
            std::fprintf(stderr, "%s\n", wrong.c_str());
            std::fflush(stderr);
            std::_Exit(wrong.empty() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
    if (before)
        ::setenv("LD_LIBRARY_PATH", before->c_str(), 1);
    else
        ::unsetenv("LD_LIBRARY_PATH");
}

} // namespace testing_support
