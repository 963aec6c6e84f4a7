// A run killed during an atomic write leaves the write's temporary beside its target. The next start
// of the app removes every such leftover under its data root, whatever wrote it, and keeps the files
// the temporaries were for.
#include "platform/app/app.hpp"
#include "platform/formats/files.hpp"

#include "tests/support/AppFixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace testing_support;

TEST(LeftoverTemporaries, StartRemovesWhatKilledWritesLeftAndKeepsTheirTargets)
{
    TempProject project;
    project.Scene("Empty", "[]");
    const fs::path root = FreshFolder("vantrel-data");
    // Temporaries as a killed run (process 1 here) left them: preferences and device id in the
    // data root, a version file and a dataset in the persistent folder, a download deeper down, and
    // the pictures of the screenshot, the gallery and the share sheet.
    const std::vector<std::string> leftovers = {
        "prefs.json.part-1-5eed-0",
        "device-id.part-1-5eed-1",
        "persistent/M1.fun.part-1-5eed-2",
        "persistent/Dataset/Book.dat.part-1-5eed-3",
        "persistent/Math/M1_1/A/A_Android.bundle3d.part-1-5eed-4",
        // The screenshot in the temporary cache, a gallery copy and a kept share.
        "cache/shared img.png.part-1-5eed-6",
        "gallery/Vantrel/Vantrel_134432712000000000.png.part-1-5eed-7",
        "shared/share-134432712000000000.png.part-1-5eed-8",
    };
    const std::vector<std::string> kept = {
        "prefs.json",
        "device-id",
        "persistent/M1.fun",
        "persistent/Dataset/Book.dat",
        "persistent/Math/M1_1/A/A_Android.bundle3d",
        "cache/shared img.png",
        "gallery/Vantrel/Vantrel_134432712000000000.png",
        "shared/share-134432712000000000.png",
        // Not the app's folders: nothing of the app writes there.
        "elsewhere/note.txt.part-1-5eed-5",
    };
    WriteText(root / "prefs.json", "{}");
    WriteText(root / "device-id", "0123456789abcdef0123456789abcdef\n");
    for (const auto& name : leftovers)
        WriteText(root / name, "half");
    for (const auto& name : kept)
        if (!fs::exists(root / name))
            WriteText(root / name, "whole");

    AppHarness app(project, {.dataRoot = root});
    app.Load("Empty");
    app.Frames(1);

    for (const auto& name : leftovers)
        EXPECT_FALSE(fs::exists(root / name)) << name;
    for (const auto& name : kept)
        EXPECT_TRUE(fs::exists(root / name)) << name;
    EXPECT_EQ(engine::SystemInfo::deviceUniqueIdentifier(), "0123456789abcdef0123456789abcdef");
}
