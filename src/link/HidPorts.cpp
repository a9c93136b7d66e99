/*
 * Finds the two boards by vendor and product id and runs blocking writes and reads on the main
 * one. Until Discover has set HidConnected, WriteTemHid and ReadTemHid return without doing
 * anything. A write marks the link busy in LinkIdle; a completed read marks it idle and passes the
 * report to the reply handler before returning. A failed write, a failed read or a timeout closes
 * the main board and drops HidConnected, so traffic stops until a new discovery.
 */
#include "link/HidPorts.h"

#include <algorithm>
#include <array>

#include "ports/Toolkit.h"

namespace tavrion {

namespace {
// Enough for any report a sane device declares; a larger declaration is read only this far.
constexpr std::size_t MaxReportLength = 4096;
} // namespace

HidPorts::HidPorts(HidBackend& backend, Toolkit& toolkit) : backend_(backend), toolkit_(toolkit) {}

bool HidPorts::Discover() {
    GraHidFound = false;
    TemHidFound = false;
    HidFound = false;
    for (const auto& info : backend_.Enumerate()) {
        if (info.vendorId == GraHidVendor && info.productId == GraHidProduct) {
            GraHidFound = HidFound = true;
            OpenPort(gra_, info);
        } else if (info.vendorId == TemHidVendor && info.productId == TemHidProduct) {
            TemHidFound = HidFound = true;
            OpenPort(tem_, info);
            // A freshly opened main board has no reply outstanding.
            LinkIdle = true;
        }
        if (GraHidFound && TemHidFound)
            break;
    }
    GraDetectionText = GraHidFound ? "Graphic HID Detected" : "Graphic HID Not Detected";
    TemDetectionText = TemHidFound ? "Kymo8 HID Detected" : "Kymo8 HID Not Detected";
    // One board is enough to count as connected. Found means listed, not opened: if Open gave null
    // for the main board, the first write notices it and drops the link.
    HidConnected = HidFound;
    return HidFound;
}

void HidPorts::OpenPort(HidPort& port, const HidDeviceInfo& info) {
    port.device.reset(); // channels of an earlier discovery are closed before reopening
    port.inputReportLength = info.inputReportLength;
    port.outputReportLength = info.outputReportLength;
    port.device = backend_.Open(info.path);
}

void HidPorts::WriteTemHid(const TxPacket& packet) {
    if (!HidConnected)
        return;
    // Byte 0 stays 0 as the report id, and the 64 packet bytes follow.
    std::array<std::uint8_t, ExpectedReportLength> report{};
    std::copy(packet.Bytes.begin(), packet.Bytes.end(), report.begin() + 1);
    // A device declaring shorter reports gets the packet cut to that length, and a longer
    // declaration is capped at 65. A declared length of 0 is treated as a failed write.
    const std::size_t length = std::min(tem_.outputReportLength, report.size());
    if (!tem_.device || length == 0 || !tem_.device->Write(std::span(report).first(length)))
        FailTemHid("Can't write to temperature HID device");
    LinkIdle = false;
}

void HidPorts::ReadTemHid() {
    if (!HidConnected)
        return;
    const std::size_t length = std::clamp<std::size_t>(tem_.inputReportLength, 1, MaxReportLength);
    // Zeroing the buffer keeps bytes of the previous reply from showing behind a short report.
    tem_.inputReport.assign(length, 0);
    if (tem_.inputReportLength > ExpectedReportLength)
        toolkit_.ShowMessage("The length of received data is over 65");
    const HidReadResult result =
        tem_.device ? tem_.device->Read(tem_.inputReport, ReadTimeoutMs) : HidReadResult::Failed;
    if (result == HidReadResult::TimedOut) {
        FailTemHid("Temperature HID ReadFile timeout");
        return;
    }
    if (result == HidReadResult::Failed) {
        FailTemHid("Can't read from Temperature HID device");
        return;
    }
    // Set before the handler runs, so the handler sees an idle link and may send again. Such a
    // nested exchange refills inputReport, so the handler must first copy what it still needs from
    // its span.
    LinkIdle = true;
    if (replyHandler_)
        replyHandler_(tem_.inputReport);
}

void HidPorts::FailTemHid(const char* statusText) {
    tem_.device.reset();
    StatusText = statusText;
    HidFound = false;
    HidConnected = false;
}

} // namespace tavrion
