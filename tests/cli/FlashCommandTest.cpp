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
        EXPECT_EQ(Flash("verify", "backup.txt"), 0) << "a fresh backup verifies";
        EXPECT_NE(CliProcess::Err().find("Flash verify success!"), std::string::npos);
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

// The image of the instrument T-24-118: the installed one's, with the last digit of the
// System ID changed (the marked form's model text begins at the fourth byte) and the page's
// parity with it.
std::string OtherInstrumentImage(std::string image) {
    const auto bump = [&](std::size_t byte) {
        const int value = (std::stoi(image.substr(3 * byte, 2), nullptr, 16) + 1) & 0xFF;
        const char digits[] = "0123456789abcdef";
        image[3 * byte] = digits[value / 16];
        image[3 * byte + 1] = digits[value % 16];
    };
    bump(10);
    bump(52);
    return image;
}

// Writing another instrument's image would change this one's System ID: refused unless
// --other-instrument, and then kept in the history of the instrument written.
TEST_F(FlashCommand, AnotherInstrumentsImageIsWrittenOnlyWithOtherInstrument) {
    ASSERT_EQ(Flash("read", "image.txt"), 0) << CliProcess::Err();
    ASSERT_NE(FileText("image.txt").find("54 2d 32 34 2d 31 31 37"), std::string::npos);
    std::ofstream("other.txt") << OtherInstrumentImage(FileText("image.txt"));

    EXPECT_EQ(Flash("write", "other.txt"), 2);
    const std::string err = CliProcess::Err();
    for (const char* text : {"T-24-118", "T-24-117", "--other-instrument"})
        EXPECT_NE(err.find(text), std::string::npos) << text << "\n" << err;
    EXPECT_EQ(err.find("written"), std::string::npos) << err;
    ASSERT_EQ(Flash("read", "again.txt"), 0) << CliProcess::Err();
    EXPECT_EQ(FileText("again.txt"), FileText("image.txt")) << "the flash is as it was";

    ASSERT_EQ(testing::RunCliToEnd(
                  {"flash", "write", "other.txt", "--other-instrument", "--simulator", "--yes"}),
              0)
        << CliProcess::Err();
    ASSERT_EQ(Flash("read", "again.txt"), 0) << CliProcess::Err();
    EXPECT_EQ(FileText("again.txt"), FileText("other.txt"));
    EXPECT_EQ(Flash("write", "image.txt"), 2) << "the flash now holds T-24-118";

    ASSERT_EQ(testing::RunCliToEnd({"archive", "instrument", "T-24-117"}), 0) << CliProcess::Err();
    EXPECT_NE(CliProcess::Out().find(",write,ok,,\"image other.txt"), std::string::npos)
        << CliProcess::Out();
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

// A flash that stops answering ends the command within the bound of its 28 pages (10 s and
// 0.1 s per page moved), not only when a single read gives up after 50 s.
TEST_F(FlashCommand, AFlashThatStopsAnsweringEndsWithinTheBoundOfItsPages) {
    ASSERT_EQ(Flash("read", "image.txt"), 0) << CliProcess::Err();
    const struct {
        const char* operation;
        const char* image;
        const char* bound;
    } cases[] = {{"read", "again.txt", "the flash read did not end within 12 s"},
                 {"write", "image.txt", "the flash write did not end within 18 s"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operation);
        EXPECT_EQ(testing::RunCliToEnd({"flash", c.operation, c.image, "--simulator", "--yes",
                                        "--sim-speed", "500", "--sim-pages-answered", "5"}),
                  3);
        const std::string err = CliProcess::Err();
        EXPECT_NE(err.find(std::string(c.bound) + ", the longest 28 pages take"), std::string::npos)
            << err;
        EXPECT_EQ(err.find("written"), std::string::npos) << err;
    }
    EXPECT_FALSE(std::filesystem::exists("again.txt"));
    EXPECT_EQ(Flash("verify", "image.txt"), 0) << "the flash is as it was";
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
