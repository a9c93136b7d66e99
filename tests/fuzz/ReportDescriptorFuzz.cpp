#include <cstddef>
#include <cstdint>
#include <span>

#include "link/usb/ReportDescriptor.h"

// Descriptors come from whatever device is plugged in: no input may read out of bounds.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tavrion::usb::ParseReportLengths(std::span(data, size));
    return 0;
}
