#include "link/usb/HidrawReportLengths.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "link/HidPorts.h"

namespace tavrion::usb {

namespace {

std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

ReportLengths HidrawReportLengths(const std::string& devicePath,
                                  const std::filesystem::path& classDir) {
    const auto descriptorFile =
        classDir / std::filesystem::path(devicePath).filename() / "device" / "report_descriptor";
    const std::vector<std::uint8_t> descriptor = ReadFileBytes(descriptorFile);
    // Without a descriptor, assume the instrument's boards, which are all built for 65-byte
    // reports; the link would otherwise refuse to write to a board it cannot measure.
    if (descriptor.empty())
        return {ExpectedReportLength, ExpectedReportLength};
    return ParseReportLengths(descriptor);
}

} // namespace tavrion::usb
