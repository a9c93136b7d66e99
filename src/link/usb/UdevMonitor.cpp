/*
 * Turns udev events for hidraw devices into arrival and removal notices. The constructor builds a
 * context, then a monitor on it, and each step needs the one before; a failure leaves monitor_
 * null, which Fd() reports as -1 and Drain() as an empty list. Drain() takes one event at a time
 * and drops actions that stand for no notice.
 */
#include "link/usb/UdevMonitor.h"

#include <libudev.h>
#include <poll.h>

namespace tavrion::usb {

namespace {

struct DeviceReleaser {
    void operator()(udev_device* device) const { udev_device_unref(device); }
};

// The filter is set before receiving starts, so events of other subsystems do not queue up.
bool StartReceiving(udev_monitor* monitor) {
    return udev_monitor_filter_add_match_subsystem_devtype(monitor, "hidraw", nullptr) >= 0 &&
           udev_monitor_enable_receiving(monitor) >= 0;
}

} // namespace

std::optional<DeviceNotice> NoticeForAction(std::string_view action) {
    if (action == "add")
        return DeviceNotice::Arrival;
    if (action == "remove")
        return DeviceNotice::RemovalComplete;
    return std::nullopt;
}

void UdevMonitor::Releaser::operator()(udev* context) const {
    udev_unref(context);
}

void UdevMonitor::Releaser::operator()(udev_monitor* monitor) const {
    udev_monitor_unref(monitor);
}

UdevMonitor::UdevMonitor() : udev_(udev_new()) {
    // "udev" delivers events after udev has applied its rules, so a new node already has its
    // permissions.
    if (udev_)
        monitor_.reset(udev_monitor_new_from_netlink(udev_.get(), "udev"));
    if (monitor_ && !StartReceiving(monitor_.get()))
        monitor_.reset();
}

int UdevMonitor::Fd() const {
    return monitor_ ? udev_monitor_get_fd(monitor_.get()) : -1;
}

// Polled first so that Drain() never waits, whatever the socket's blocking mode.
bool UdevMonitor::EventPending() const {
    pollfd watched{Fd(), POLLIN, 0};
    return monitor_ && poll(&watched, 1, 0) > 0 && (watched.revents & POLLIN) != 0;
}

std::vector<DeviceNotice> UdevMonitor::Drain() {
    std::vector<DeviceNotice> notices;
    while (EventPending()) {
        const std::unique_ptr<udev_device, DeviceReleaser> device(
            udev_monitor_receive_device(monitor_.get()));
        if (!device)
            break; // a message udev discarded; the rest waits for the next readability
        const char* action = udev_device_get_action(device.get());
        if (const auto notice = action ? NoticeForAction(action) : std::nullopt)
            notices.push_back(*notice);
    }
    return notices;
}

} // namespace tavrion::usb
