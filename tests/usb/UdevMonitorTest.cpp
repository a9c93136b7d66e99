#include <gtest/gtest.h>

#include <fcntl.h>

#include "link/usb/UdevMonitor.h"

namespace tavrion::usb {
namespace {

TEST(NoticeForAction, OnlyAddAndRemoveArePluggingNotices) {
    EXPECT_EQ(NoticeForAction("add"), DeviceNotice::Arrival);
    EXPECT_EQ(NoticeForAction("remove"), DeviceNotice::RemovalComplete);
    for (const char* action : {"change", "bind", "unbind", "move", "online", ""})
        EXPECT_EQ(NoticeForAction(action), std::nullopt) << action;
}

// Whether or not udev runs here (it usually does not in a container), a quiet monitor has a
// usable descriptor or none, and draining it returns at once with nothing.
TEST(UdevMonitor, QuietMonitorDrainsNothingWithoutWaiting) {
    UdevMonitor monitor;
    EXPECT_TRUE(monitor.Fd() == -1 || fcntl(monitor.Fd(), F_GETFD) != -1) << monitor.Fd();
    EXPECT_TRUE(monitor.Drain().empty());
    EXPECT_TRUE(monitor.Drain().empty());
}

} // namespace
} // namespace tavrion::usb
