#include "link/usb/HidrawReportLengths.h"

#include <cstdint>
#include <vector>

#include "common/RegularFile.h"
#include "link/HidPorts.h"

namespace tavrion::usb {

namespace {

// The largest report descriptor the system hands out.
constexpr std::size_t MaxDescriptorBytes = 4096;

// Empty when the file cannot be read (a board unplugged meanwhile).
std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& file) {
    const std::string bytes = ReadRegularFile(file, MaxDescriptorBytes).text;
    return {bytes.begin(), bytes.end()};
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
