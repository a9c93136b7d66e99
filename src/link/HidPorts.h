#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "link/HidBackend.h"
#include "link/Packet.h"

namespace tavrion {

class Toolkit;

inline constexpr std::uint16_t TemHidVendor = 0x0683;
inline constexpr std::uint16_t TemHidProduct = 0x5850;
inline constexpr std::uint16_t GraHidVendor = 0x0483;
inline constexpr std::uint16_t GraHidProduct = 0x5750;
inline constexpr std::size_t ExpectedReportLength = 65; // report id and 64 packet bytes
inline constexpr int ReadTimeoutMs = 50000;

// One of the instrument's two boards as discovery left it.
struct HidPort {
    std::unique_ptr<HidDevice> device; // write and read channel
    std::size_t inputReportLength = 0;
    std::size_t outputReportLength = 0;
    std::vector<std::uint8_t> inputReport;
};

// Finds the two boards, writes a command to the main board and reads its reply. All traffic
// goes to `TemHID`; `GraHID` is found and opened but carries nothing.
class HidPorts {
  public:
    using ReplyHandler = std::function<void(std::span<const std::uint8_t> report)>;

    HidPorts(HidBackend& backend, Toolkit& toolkit);

    // The reply router; gets each completed report, report id in byte 0.
    void SetReplyHandler(ReplyHandler handler) { replyHandler_ = std::move(handler); }

    bool Discover();
    void WriteTemHid(const TxPacket& packet);
    void ReadTemHid();

    bool HidFound = false;
    bool HidConnected = false;
    bool TemHidFound = false;
    bool GraHidFound = false;
    bool LinkIdle = true;

    std::string TemDetectionText; // the main window's top-left label
    std::string GraDetectionText; // no label shows it
    std::string StatusText;       // the main window's link status label

    const HidPort& TemHID() const { return tem_; }
    const HidPort& GraHID() const { return gra_; }

  private:
    void OpenPort(HidPort& port, const HidDeviceInfo& info);
    void FailTemHid(const char* statusText);

    HidBackend& backend_;
    Toolkit& toolkit_;
    ReplyHandler replyHandler_;
    HidPort tem_;
    HidPort gra_;
};

} // namespace tavrion
