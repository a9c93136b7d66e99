#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <sys/stat.h>

#include "common/AtomicFile.h"
#include "support/WorkingFolder.h"

namespace tavrion {
namespace {

namespace fs = std::filesystem;

std::size_t Entries(const fs::path& folder) {
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

TEST(AtomicFile, CreatesAndReplacesWholeFilesLeavingNothingElse) {
    testing::WorkingFolder folder;
    ASSERT_TRUE(WriteFileAtomically("Config.json", "a long first text\n"));
    ASSERT_TRUE(WriteFileAtomically("Config.json", "short\n"));
    EXPECT_EQ(testing::FileText("Config.json"), "short\n");
    EXPECT_EQ(Entries(folder.Path()), 2U) << "the file and ImgData, no temporary left";
}

TEST(AtomicFile, AFailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
    testing::WorkingFolder folder;
    EXPECT_FALSE(WriteFileAtomically("missing/Config.json", "text"));
    EXPECT_FALSE(fs::exists("missing"));

    // A folder in the way: the rename fails after the text was written.
    fs::create_directories("Config.json/kept");
    EXPECT_FALSE(WriteFileAtomically("Config.json", "text"));
    EXPECT_TRUE(fs::is_directory("Config.json/kept"));
    EXPECT_EQ(Entries(folder.Path()), 2U);
}

// Whatever is not a plain file at the path stays as it was: a link is written through, and a
// pipe (or a device) is refused rather than replaced by a file.
TEST(AtomicFile, WritesThroughALinkAndNeverReplacesAPipe) {
    testing::WorkingFolder folder;
    ASSERT_TRUE(WriteFileAtomically("target.csv", "old\n"));
    fs::create_symlink("target.csv", "link.csv");
    ASSERT_TRUE(WriteFileAtomically("link.csv", "new\n"));
    EXPECT_TRUE(fs::is_symlink("link.csv"));
    EXPECT_EQ(testing::FileText("target.csv"), "new\n");

    ASSERT_EQ(mkfifo("pipe", 0600), 0);
    EXPECT_FALSE(WriteFileAtomically("pipe", "text"));
    EXPECT_TRUE(fs::is_fifo("pipe"));
    EXPECT_FALSE(fs::exists("pipe.part"));
}

} // namespace
} // namespace tavrion
