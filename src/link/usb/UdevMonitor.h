#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "link/HidBackend.h"

struct udev;
struct udev_monitor;

namespace tavrion::usb {

// The plugging notice a udev action on a hidraw device stands for, if any.
std::optional<DeviceNotice> NoticeForAction(std::string_view action);

// Watches hidraw devices come and go. The window watches Fd() and calls Drain() when it is
// readable. Without udev (a container, a chroot) the monitor stays silent rather than failing.
class UdevMonitor {
  public:
    UdevMonitor();

    // The descriptor to watch for readability; -1 when there is nothing to watch.
    int Fd() const;
    // The notices of all events received so far; never blocks.
    std::vector<DeviceNotice> Drain();

  private:
    struct Releaser {
        void operator()(udev* context) const;
        void operator()(udev_monitor* monitor) const;
    };

    bool EventPending() const;

    std::unique_ptr<udev, Releaser> udev_;
    std::unique_ptr<udev_monitor, Releaser> monitor_;
};

} // namespace tavrion::usb
