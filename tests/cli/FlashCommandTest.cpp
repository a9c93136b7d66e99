#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "CliProcess.h"

namespace tavrion {
namespace {

using testing::CliProcess;
using testing::FileText;

// Erase and write are confirmed with --yes, as a script must.
int Flash(const std::string& operation, const std::string& image = {}) {
    std::vector<std::string> arguments{"flash", operation, "--simulator", "--yes"};
    if (!image.empty())
        arguments.insert(arguments.begin() + 2, image);
    return testing::RunCliToEnd(arguments);
}

// The virtual instrument's flash is programmed from the working folder's calibration when it
// first starts: the installed data positions give the old (version 0) form.
class FlashCommand : public ::testing::Test {
  protected:
    testing::WorkingFolder folder{testing::WorkingFolder::Contents::InstalledAssets};
};

TEST_F(FlashCommand, ReadEraseWriteAndVerifyWithALinePerPage) {
    ASSERT_EQ(Flash("read", "image.txt"), 0) << CliProcess::Err();
    EXPECT_TRUE(FileText("image.txt").starts_with("a5 01 ")) << FileText("image.txt");
    EXPECT_NE(CliProcess::Err().find("form"), std::string::npos) << CliProcess::Err();
    ASSERT_EQ(Flash("erase"), 0) << CliProcess::Err();
    EXPECT_EQ(Flash("verify", "image.txt"), 1) << "an erased flash differs";

    ASSERT_EQ(Flash("write", "image.txt"), 0) << CliProcess::Err();
    const std::string err = CliProcess::Err();
    for (const char* line : {"page 1 of 28 written\n", "page 28 of 28 written\n",
                             "page 28 of 28 read\n", "Flash program success!\n"})
        EXPECT_NE(err.find(line), std::string::npos) << line << err;
    EXPECT_EQ(Flash("verify", "image.txt"), 0) << CliProcess::Err();
}

// Whatever form the flash holds its data positions in, its backup restores it.
TEST(FlashBackup, RestoresTheFlashOfEveryForm) {
    for (const char* version : {"", "VERSION=1\r\n", "VERSION=2\r\n"}) {
        SCOPED_TRACE(version);
        testing::WorkingFolder folder{testing::WorkingFolder::Contents::InstalledAssets};
        std::ofstream("Trim/dataposition.ini", std::ios::app) << version;
        ASSERT_EQ(Flash("read", "backup.txt"), 0) << CliProcess::Err();
        ASSERT_EQ(Flash("erase"), 0) << CliProcess::Err();
        EXPECT_EQ(Flash("write", "backup.txt"), 0) << CliProcess::Err();
        EXPECT_EQ(Flash("verify", "backup.txt"), 0) << CliProcess::Err();
        ASSERT_EQ(Flash("read", "again.txt"), 0) << CliProcess::Err();
        EXPECT_EQ(FileText("again.txt"), FileText("backup.txt"));
    }
}

// Without --yes and without a terminal to ask, erase and write refuse in one line and send
// nothing.
TEST_F(FlashCommand, ChangesNeedYesWhenNobodyCanBeAsked) {
    ASSERT_EQ(Flash("read", "image.txt"), 0) << CliProcess::Err();
    for (const auto& arguments : std::vector<std::vector<std::string>>{
             {"flash", "erase", "--simulator"}, {"flash", "write", "image.txt", "--simulator"}}) {
        SCOPED_TRACE(arguments[1]);
        EXPECT_EQ(testing::RunCliToEnd(arguments), 2);
        const std::string err = CliProcess::Err();
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find("--yes"), std::string::npos) << err;
    }
    EXPECT_EQ(Flash("read", "again.txt"), 0) << CliProcess::Err();
    EXPECT_EQ(FileText("again.txt"), FileText("image.txt")) << "the flash is as it was";
}

TEST_F(FlashCommand, AnImageThatFailsItsParityIsNotWritten) {
    ASSERT_EQ(Flash("read", "image.txt"), 0) << CliProcess::Err();
    std::string image = FileText("image.txt");
    image.replace(3 * 10, 2, image.substr(3 * 10, 2) == "00" ? "01" : "00"); // a data byte
    std::ofstream("bad.txt") << image;
    EXPECT_EQ(Flash("write", "bad.txt"), 2);
    EXPECT_EQ(CliProcess::Err().find("written"), std::string::npos) << CliProcess::Err();
    ASSERT_EQ(Flash("read", "again.txt"), 0) << CliProcess::Err();
    EXPECT_EQ(FileText("again.txt"), FileText("image.txt")) << "the flash is as it was";
    EXPECT_EQ(Flash("read"), 2) << "read needs an image file";
}

TEST_F(FlashCommand, AnImagePathNamingAFolderIsRefusedInOneLine) {
    std::filesystem::create_directory("images");
    EXPECT_EQ(Flash("verify", "images"), 2);
    std::istringstream err(CliProcess::Err());
    std::vector<std::string> naming;
    for (std::string line; std::getline(err, line);)
        if (line.find("images") != std::string::npos)
            naming.push_back(line);
    EXPECT_EQ(naming,
              std::vector<std::string>{"The flash image file images is not a regular file."})
        << CliProcess::Err();
}

} // namespace
} // namespace tavrion
