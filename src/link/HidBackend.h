#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace tavrion {

// A present HID device as enumeration reports it. Report lengths count the report id byte.
struct HidDeviceInfo {
    std::string path;
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    std::size_t inputReportLength = 0;
    std::size_t outputReportLength = 0;
};

enum class HidReadResult { Completed, TimedOut, Failed };

// Plugging notices for HID-class devices, delivered on the one thread.
enum class DeviceNotice { Arrival, RemovalComplete };

// One opened device. Reports carry the report id in byte 0.
class HidDevice {
  public:
    virtual ~HidDevice() = default;
    virtual bool Write(std::span<const std::uint8_t> report) = 0;
    // Waits at most `timeoutMs` for one input report and copies it into `report`.
    virtual HidReadResult Read(std::span<std::uint8_t> report, int timeoutMs) = 0;
};

// Enumeration and opening of HID devices: hidapi for the instrument, or the virtual instrument.
class HidBackend {
  public:
    virtual ~HidBackend() = default;
    virtual std::vector<HidDeviceInfo> Enumerate() = 0;
    virtual std::unique_ptr<HidDevice> Open(const std::string& path) = 0;
};

} // namespace tavrion
