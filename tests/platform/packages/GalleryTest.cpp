// The gallery package: copies into albums that never replace a picture, the permission answer, and
// the share sheet's kept copies.
#include "platform/packages/gallery.hpp"
#include "platform/packages/share_sheet.hpp"

#include "platform/engine/engine.hpp"
#include "platform/formats/files.hpp"
#include "platform/render/texture.hpp"

#include "../../support/AppFixture.hpp"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::FreshFolder;
using testing_support::ReadText;
using testing_support::WriteText;
namespace fs = std::filesystem;

namespace {

// SetUp writes just the source picture and nothing under root/gallery, so a successful Copy also
// shows that CopyInto makes the album folder it needs.
class GalleryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = FreshFolder("vantrel-gallery");
        picture = root / "cache" / "picture.png";
        WriteText(picture, "first picture");
    }
    void TearDown() override
    {
        // Passing an error code keeps remove_all from throwing out of TearDown; a failed cleanup
        // is ignored.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    // The source is read afresh on every call, so a test can rewrite picture between calls and
    // tell the copies apart by their text.
    GallerySave Copy(GalleryPermission permission = GalleryPermission::Granted, std::string_view name = "Shot.png")
    {
        return Gallery::CopyInto(root / "gallery", permission, picture, "Vantrel", name);
    }
    fs::path root;
    fs::path picture;
};

} // namespace

TEST_F(GalleryTest, a_copy_under_a_taken_name_gets_the_next_free_number_and_leaves_the_first_alone)
{
    ASSERT_EQ(Copy().saved, root / "gallery" / "Vantrel" / "Shot.png");
    WriteText(picture, "second picture");
    ASSERT_EQ(Copy().saved, root / "gallery" / "Vantrel" / "Shot (1).png");
    WriteText(picture, "third picture");
    ASSERT_EQ(Copy().saved, root / "gallery" / "Vantrel" / "Shot (2).png");

    // Reading the copies back proves that a later save neither overwrote an earlier file nor
    // swapped contents with it.
    EXPECT_EQ(ReadText(root / "gallery" / "Vantrel" / "Shot.png"), "first picture");
    EXPECT_EQ(ReadText(root / "gallery" / "Vantrel" / "Shot (1).png"), "second picture");
    EXPECT_EQ(ReadText(root / "gallery" / "Vantrel" / "Shot (2).png"), "third picture");
    // Nothing of the copies' temporaries is left, and the listing shows the three pictures.
    EXPECT_EQ(Gallery::Pictures(root / "gallery"),
              (std::vector<std::string>{"Vantrel/Shot (1).png", "Vantrel/Shot (2).png", "Vantrel/Shot.png"}));
    // Pictures leaves unfinished copies out of its list, so a leftover temporary would show up
    // only in this raw count of directory entries.
    EXPECT_EQ(std::distance(fs::directory_iterator(root / "gallery" / "Vantrel"), fs::directory_iterator()), 3);
}

TEST_F(GalleryTest, a_denied_permission_copies_nothing)
{
    // The source exists and the name is valid, so the permission alone decides this result.
    GallerySave save = Copy(GalleryPermission::Denied);
    EXPECT_EQ(save.permission, GalleryPermission::Denied);
    EXPECT_FALSE(save.saved);
    EXPECT_TRUE(Gallery::Pictures(root / "gallery").empty());
    EXPECT_EQ(PermissionName(GalleryPermission::Denied), "Denied");
    EXPECT_EQ(PermissionName(GalleryPermission::Granted), "Granted");
}

TEST_F(GalleryTest, a_missing_file_or_a_name_with_a_folder_part_copies_nothing)
{
    // Each row spoils one argument: the source is missing, the name climbs out or adds a folder,
    // the album is the parent, the name is the parent, or the album is empty.
    struct Case {
        fs::path file;
        std::string album, name;
    } cases[] = {
        {root / "cache" / "missing.png", "Vantrel", "Shot.png"},
        {picture, "Vantrel", "../Shot.png"},
        {picture, "Vantrel", "sub/Shot.png"},
        {picture, "..", "Shot.png"},
        {picture, "Vantrel", ".."},
        {picture, "", "Shot.png"},
    };
    for (const Case& c : cases) {
        GallerySave save = Gallery::CopyInto(root / "gallery", GalleryPermission::Granted, c.file, c.album, c.name);
        EXPECT_FALSE(save.saved) << c.album << "/" << c.name;
        EXPECT_FALSE(save.error.empty()) << c.album << "/" << c.name;
    }
    // These are the places a plain path join would reach: album ".." gives root/Shot.png, while
    // name "../Shot.png" or an empty album gives gallery/Shot.png.
    EXPECT_FALSE(fs::exists(root / "Shot.png"));
    EXPECT_FALSE(fs::exists(root / "gallery" / "Shot.png"));
    EXPECT_TRUE(Gallery::Pictures(root / "gallery").empty());
}

TEST_F(GalleryTest, an_unfinished_copy_is_not_listed_as_a_picture)
{
    ASSERT_TRUE(Copy().saved);
    // Writing straight to the temporary name stands in for a copy that stopped halfway, before its
    // final name existed.
    WriteText(TemporarySibling(root / "gallery" / "Vantrel" / "Other.png"), "half");
    EXPECT_EQ(Gallery::Pictures(root / "gallery"), (std::vector<std::string>{"Vantrel/Shot.png"}));
}

TEST(ShareSheet, a_share_keeps_the_picture_as_a_png_and_a_missing_picture_shares_nothing)
{
    MemoryLogSink log;
    EngineOptions options;
    // The kept file is named after the clock's file time, so a fixed clock makes the names below
    // predictable.
    options.settings["clock"] = "2027-01-01T10:00:00Z";
    Engine engine(options);
    // The first step leaves the clock at its starting instant, 134432712000000000. No step
    // follows, so both shares get the same base name and the second must take " (1)".
    ASSERT_TRUE(engine.Step().ok());
    Texture2D picture(4, 2, {0, 1, 0, 1});

    auto first = ShareSheet::ShareImage(&picture);
    auto second = ShareSheet::ShareImage(&picture);
    ASSERT_TRUE(first.ok()) << first.error().message;
    ASSERT_TRUE(second.ok()) << second.error().message;
    EXPECT_EQ(first->filename(), "share-134432712000000000.png");
    EXPECT_EQ(second->filename(), "share-134432712000000000 (1).png");
    auto kept = ReadPng(*first);
    ASSERT_TRUE(kept.ok()) << kept.error().message;
    EXPECT_EQ((*kept)->width(), 4);
    // Pixel (3, 1) is the last column and row of the 4x2 image, so the whole picture has to
    // survive the round trip through PNG.
    EXPECT_EQ((*kept)->GetPixel(3, 1), (Color{0, 1, 0, 1}));
    EXPECT_TRUE(log.Contains("Share sheet: image 4x2 shared, kept as shared/share-134432712000000000.png"));

    EXPECT_FALSE(ShareSheet::ShareImage(nullptr).ok());
    EXPECT_TRUE(log.Contains("Share sheet: no picture to share"));
    // Still two files: the null picture was refused without leaving anything in the folder.
    EXPECT_EQ(ShareSheet::Shared(ShareSheet::Folder()).size(), 2u);
}
