/*
 * Checks that a /dev node's report lengths come from the descriptor under the same node name in a
 * class directory, or fall back to 65 each way. Tests build that directory in a temporary tree.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "link/usb/HidrawReportLengths.h"

namespace tavrion::usb {
namespace {

namespace fs = std::filesystem;

// A stand-in for /sys/class/hidraw.
class HidrawClassDirTest : public testing::Test {
  protected:
    void SetUp() override {
        classDir_ = fs::temp_directory_path() /
                    ("tavrion-hidraw-" +
                     std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted earlier run may have left under the same test name.
        fs::remove_all(classDir_);
    }
    void TearDown() override { fs::remove_all(classDir_); }

    void Publish(const std::string& node, const std::vector<std::uint8_t>& descriptor) {
        const fs::path deviceDir = classDir_ / node / "device";
        fs::create_directories(deviceDir);
        // The temporary stream closes, and so flushes, at the end of this statement, before the
        // test reads the file.
        std::ofstream(deviceDir / "report_descriptor", std::ios::binary)
            .write(reinterpret_cast<const char*>(descriptor.data()),
                   static_cast<std::streamsize>(descriptor.size()));
    }

    fs::path classDir_;
};

TEST_F(HidrawClassDirTest, ReadsTheDescriptorOfTheDevicesNode) {
    // A decoy: reading this node instead would give 65 and 65.
    Publish("hidraw2", {0x75, 0x08, 0x95, 0x40, 0x81, 0x02, 0x91, 0x02});
    Publish("hidraw3", {0x75, 0x08, 0x95, 0x20, 0x81, 0x02}); // 32 input bytes, no output
    // 32 input bytes plus the id byte make 33; with no output item the length stays 0, not 1.
    EXPECT_EQ(HidrawReportLengths("/dev/hidraw3", classDir_), (ReportLengths{33, 0}));
}

TEST_F(HidrawClassDirTest, UnreadableDescriptorFallsBackToTheBoardsReportLength) {
    Publish("hidraw1", {});
    // Here the file exists but is empty; hidraw9 below has no directory at all.
    EXPECT_EQ(HidrawReportLengths("/dev/hidraw1", classDir_), (ReportLengths{65, 65}));
    EXPECT_EQ(HidrawReportLengths("/dev/hidraw9", classDir_), (ReportLengths{65, 65}));
}

} // namespace
} // namespace tavrion::usb
