#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace tavrion::usb {

// The longest input and output report a device declares, in bytes with the report id byte
// counted (64 data bytes make 65). A kind of report the device does not declare has length 0.
struct ReportLengths {
    std::size_t input = 0;
    std::size_t output = 0;

    bool operator==(const ReportLengths&) const = default;
};

// Reads the report lengths out of a HID report descriptor. The descriptor comes from the device
// and is not trusted: parsing stops at a truncated item and never reads past the end.
ReportLengths ParseReportLengths(std::span<const std::uint8_t> descriptor);

} // namespace tavrion::usb
