#include <gtest/gtest.h>

#include <set>

#include "link/usb/HidapiBackend.h"

namespace tavrion::usb {
namespace {

// Runs against whatever HID devices this machine has, usually none.
TEST(HidapiBackend, EnumeratesEachPresentDeviceOnce) {
    HidapiBackend backend;
    std::set<std::string> paths;
    for (const HidDeviceInfo& device : backend.Enumerate()) {
        EXPECT_FALSE(device.path.empty());
        EXPECT_TRUE(paths.insert(device.path).second) << device.path;
    }
}

TEST(HidapiBackend, OpeningAMissingDeviceGivesNoDevice) {
    HidapiBackend backend;
    EXPECT_EQ(backend.Open("/dev/tavrion-no-such-hidraw"), nullptr);
}

} // namespace
} // namespace tavrion::usb
