#pragma once

#include <memory>
#include <string>
#include <vector>

#include "link/HidBackend.h"

namespace tavrion::usb {

// The real instrument's HID devices through hidapi's hidraw backend. One per program: it
// initialises hidapi on construction and releases it on destruction.
class HidapiBackend final : public HidBackend {
  public:
    HidapiBackend();
    ~HidapiBackend() override;
    HidapiBackend(const HidapiBackend&) = delete;
    HidapiBackend& operator=(const HidapiBackend&) = delete;

    std::vector<HidDeviceInfo> Enumerate() override;
    // Null when the device cannot be opened (gone, or no permission on its hidraw node).
    std::unique_ptr<HidDevice> Open(const std::string& path) override;
};

} // namespace tavrion::usb
