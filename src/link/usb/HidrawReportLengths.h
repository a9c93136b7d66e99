#pragma once

#include <filesystem>
#include <string>

#include "link/usb/ReportDescriptor.h"

namespace tavrion::usb {

inline const std::filesystem::path HidrawClassDir = "/sys/class/hidraw";

// Report lengths of the hidraw device at `devicePath` (/dev/hidrawN), from the report
// descriptor the kernel publishes under `classDir`/hidrawN/device.
ReportLengths HidrawReportLengths(const std::string& devicePath,
                                  const std::filesystem::path& classDir = HidrawClassDir);

} // namespace tavrion::usb
