#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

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

} // namespace
} // namespace tavrion
