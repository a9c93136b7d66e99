#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "link/Packet.h"
#include "link/PageTargets.h"
#include "link/RunProgress.h"

namespace tavrion {

class Toolkit;

// Decodes each reply of the main board, keeps readable copies of it and hands it to the page
// that owns it, or acts on it: version texts, cycler state, the capture point of a cycle.
// Replies are untrusted: nothing is read beyond the bytes received.
class ReplyRouter {
  public:
    ReplyRouter(RunProgress& run, Toolkit& toolkit);
    void SetTargets(MainControlTarget& main, ImagerTarget& imager, CyclerTarget& cycler);

    // One completed input report, report id in byte 0.
    void Route(std::span<const std::uint8_t> report);

    ReplyBuffer Reply;
    std::size_t ReceivedLength = 0; // bytes of the last reply, report id excluded
    std::uint8_t LastCmd = 0;
    std::uint8_t LastType = 0;
    std::uint8_t LastErrCode = 0;
    std::string ReplyHexText;
    std::string ReplyDecText;
    std::string RowHexText;
    std::string RowDecText;
    std::uint8_t FrameKind = 0;
    std::uint8_t FrameKindHigh = 0;
    int CurrentChannel = 1;
    bool MoreRows = false;
    int CyclerState = 0;
    std::string FirmwareVersionText;
    std::vector<std::string> RawReportList; // the main window's raw-report list box

  private:
    bool Dispatch();        // false when the reply ended the routing early
    bool RouteImageReply(); // false when the chip sampling fault ended the routing
    void RouteVersionReply();
    void RouteCyclerState();
    void RouteCapturePoint();
    void FillRawReportList(std::span<const std::uint8_t> report);

    RunProgress& run_;
    Toolkit& toolkit_;
    MainControlTarget* main_ = nullptr;
    ImagerTarget* imager_ = nullptr;
    CyclerTarget* cycler_ = nullptr;
};

// The firmware version text of a version reply held in `reply`.
std::string DecodeFirmwareVersion(const ReplyBuffer& reply);

} // namespace tavrion
