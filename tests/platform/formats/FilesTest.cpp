// Atomic file writes.

#include "platform/formats/files.hpp"

#include "../../support/AppFixture.hpp"

#include <gtest/gtest.h>

using namespace engine;

TEST(FilesTest, an_atomic_write_replaces_a_file_whole_or_leaves_it)
{
    auto folder = testing_support::FreshFolder("vantrel-files");
    auto target = folder / "M1.fun";
    ASSERT_TRUE(WriteFileAtomic(target, std::string_view("first")).ok());
    ASSERT_TRUE(WriteFileAtomic(target, std::string_view("second")).ok());
    EXPECT_EQ(testing_support::ReadText(target), "second");
    // A target whose folder is missing fails as a value and leaves nothing behind.
    auto failed = WriteFileAtomic(folder / "missing" / "x", std::string_view("y"));
    EXPECT_FALSE(failed.ok());
    size_t files = 0;
    for ([[maybe_unused]] auto& entry : std::filesystem::directory_iterator(folder))
        ++files;
    EXPECT_EQ(files, 1u);
}
