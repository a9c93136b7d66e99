#include "link/usb/HidapiBackend.h"

#include <algorithm>
#include <hidapi.h>

#include "link/usb/HidrawReportLengths.h"

namespace tavrion::usb {

namespace {

struct HidCloser {
    void operator()(hid_device* handle) const { hid_close(handle); }
};

struct EnumerationFreer {
    void operator()(hid_device_info* list) const { hid_free_enumeration(list); }
};

class HidapiDevice final : public HidDevice {
  public:
    explicit HidapiDevice(hid_device* handle) : handle_(handle) {}

    // The report goes out as given: byte 0 is report id 0, which hidraw drops on the wire.
    bool Write(std::span<const std::uint8_t> report) override {
        return hid_write(handle_.get(), report.data(), report.size()) >= 0;
    }

    // hidraw hands over an unnumbered report without its id byte; the link expects the report
    // id 0 in byte 0 and the data after it.
    HidReadResult Read(std::span<std::uint8_t> report, int timeoutMs) override {
        std::ranges::fill(report, 0);
        if (report.size() < 2)
            return HidReadResult::Failed; // no room for a single data byte
        const int received =
            hid_read_timeout(handle_.get(), report.data() + 1, report.size() - 1, timeoutMs);
        if (received < 0)
            return HidReadResult::Failed;
        return received == 0 ? HidReadResult::TimedOut : HidReadResult::Completed;
    }

  private:
    std::unique_ptr<hid_device, HidCloser> handle_;
};

HidDeviceInfo Describe(const hid_device_info& device) {
    const ReportLengths lengths = HidrawReportLengths(device.path);
    return {device.path, device.vendor_id, device.product_id, lengths.input, lengths.output};
}

bool Listed(const std::vector<HidDeviceInfo>& devices, const char* path) {
    return std::ranges::any_of(devices, [&](const HidDeviceInfo& d) { return d.path == path; });
}

} // namespace

HidapiBackend::HidapiBackend() {
    hid_init();
}

HidapiBackend::~HidapiBackend() {
    hid_exit();
}

std::vector<HidDeviceInfo> HidapiBackend::Enumerate() {
    const std::unique_ptr<hid_device_info, EnumerationFreer> list(hid_enumerate(0, 0));
    std::vector<HidDeviceInfo> devices;
    for (const hid_device_info* device = list.get(); device; device = device->next) {
        // hidapi lists a device once per top-level collection; it is one device to open.
        if (device->path && !Listed(devices, device->path))
            devices.push_back(Describe(*device));
    }
    return devices;
}

std::unique_ptr<HidDevice> HidapiBackend::Open(const std::string& path) {
    hid_device* handle = hid_open_path(path.c_str());
    if (!handle)
        return nullptr;
    return std::make_unique<HidapiDevice>(handle);
}

} // namespace tavrion::usb
