/*
 * Turns each raw input report into a decoded reply, readable texts and one action. Route() drops
 * the report id, records command, type and error code, and makes the hex and decimal copies before
 * Dispatch() picks a handler by command and type. Image rows, version texts, cycler states and
 * capture points are worked on here first; other known replies go straight to a page target. The
 * targets are pointers that stay null until SetTargets(), so that call must come before the first
 * Route().
 */
#include "link/ReplyRouter.h"

#include <algorithm>
#include <array>

#include "common/TextFormat.h"
#include "ports/Toolkit.h"

namespace tavrion {

namespace {

constexpr std::uint8_t ChipSamplingFault = 0xF1;
constexpr std::size_t ReplyTextBytes = 130; // bytes 0..129 of the reply buffer

// "%02X " and "%02d " of every byte, made once: every image row passes through here.
const std::array<std::string, 256>& ByteTexts(bool hex) {
    // Built on the first call: index 0 holds the decimal texts, index 1 the hex ones. A hex text
    // is always three characters long, while decimal ones vary: 7 gives "07 ", 200 gives "200 ".
    static const auto tables = [] {
        std::array<std::array<std::string, 256>, 2> t;
        for (int b = 0; b < 256; ++b) {
            t[0][static_cast<std::size_t>(b)] = Format("%02d ", b);
            t[1][static_cast<std::size_t>(b)] = Format("%02X ", b);
        }
        return t;
    }();
    return tables[hex ? 1 : 0];
}

void AppendBytes(std::string& hex, std::string& dec, std::span<const std::uint8_t> bytes) {
    const auto& hexTexts = ByteTexts(true);
    const auto& decTexts = ByteTexts(false);
    for (const std::uint8_t b : bytes) {
        hex += hexTexts[b];
        dec += decTexts[b];
    }
}

// Reads five bytes from `at`: two version numbers, the year counted from 2000, month and day. 3,
// 1, 24, 5, 9 gives 03.01 (2024 - 05 - 09).
std::string BoardVersionLine(const char* label, const ReplyBuffer& r, std::size_t at) {
    return Format(";\r\n%s : %.2d.%.2d (%.4d - %.2d - %.2d)", label, r.Data(at), r.Data(at + 1),
                  2000 + r.Data(at + 2), r.Data(at + 3), r.Data(at + 4));
}

} // namespace

// Byte 5 selects the layout. Kinds 1 to 4 name a port and join bytes 6 and 7 into one number, high
// byte first, so 1 and 44 give 300; kind 16 prints them as two numbers.
std::string DecodeFirmwareVersion(const ReplyBuffer& r) {
    const int kind = r.Data(5);
    const int d6 = r.Data(6), d7 = r.Data(7), d8 = r.Data(8), d9 = r.Data(9), d10 = r.Data(10);
    const char* port = nullptr;
    switch (kind) {
    case 1:
        port = "temperature HID";
        break;
    case 2:
        port = "4 channels PCR HID";
        break;
    case 3:
        port = "1 channel PCR BULK";
        break;
    case 4:
        port = "1 channel PCR HID";
        break;
    default:
        break;
    }
    std::string text;
    if (port)
        text = Format("TemHID port is %s. Version is: %.4d    %.4d - %.2d - %.2d", port,
                      d6 * 256 + d7, d8, d9, d10);
    else if (kind == 16)
        text = Format("Main Board Version: %.2d.%.2d (%.4d-%.2d-%.2d)", d6, d7, 2000 + d8, d9, d10);
    else
        text = "Return version data is wrong";
    if (r.Length() > 7) {
        text += BoardVersionLine("Temp Control Board Version", r, 12);
        text += BoardVersionLine("Image Board Version", r, 18);
    }
    return text;
}

ReplyRouter::ReplyRouter(RunProgress& run, Toolkit& toolkit) : run_(run), toolkit_(toolkit) {}

void ReplyRouter::SetTargets(MainControlTarget& main, ImagerTarget& imager, CyclerTarget& cycler) {
    main_ = &main;
    imager_ = &imager;
    cycler_ = &cycler;
}

void ReplyRouter::Route(std::span<const std::uint8_t> report) {
    ReplyHexText.clear();
    ReplyDecText.clear();
    RowHexText.clear();
    RowDecText.clear();
    // An empty report has no id byte to drop, and subspan(1) on it would be undefined.
    const auto reply = report.empty() ? report : report.subspan(1);
    Reply.Fill(reply);
    ReceivedLength = reply.size();
    LastErrCode = Reply.ErrorCode();
    LastCmd = Reply.Command();
    LastType = Reply.Type();
    if (LastErrCode != 0 || LastCmd == 0x13)
        main_->AppendDebugLog(
            Format("Rcv-Cmd: %2x, Type: %2x, ErrCode: %2x", LastCmd, LastType, LastErrCode));
    // Made before Dispatch(), because a sampling fault clears Reply there. The texts span a fixed
    // 130 bytes, whatever ReceivedLength says.
    AppendBytes(ReplyHexText, ReplyDecText, std::span(Reply.Bytes).first(ReplyTextBytes));
    if (Dispatch())
        FillRawReportList(report);
}

// A command and type that match no branch are ignored but still return true, so the raw bytes
// reach the list.
bool ReplyRouter::Dispatch() {
    const int cmd = LastCmd, type = LastType;
    if (cmd == 0x02)
        return RouteImageReply();
    if (cmd == 0x04 && (type == 0x21 || type == 0x22))
        cycler_->OnSettingsReply();
    else if (cmd == 0x04 && (type == 0x2D || type == 0x11 || type == 0x12))
        imager_->OnImagerReply();
    else if (cmd == 0x04 && type == 0x27)
        RouteVersionReply();
    else if (cmd == 0x09 && type == 0x01) {
        cycler_->OnRamDataReply();
        cycler_->RamDataStep();
    } else if ((cmd == 0x10 && type == 0x0A) || (cmd == 0x14 && (type == 0x01 || type == 0x02)))
        cycler_->OnStatusReply();
    else if (cmd == 0x10 && type == 0x05)
        cycler_->OnSettingsReply();
    else if ((cmd == 0x10 && type == 0x02) || (cmd == 0x14 && type == 0x0D) ||
             (cmd == 0x17 && type == 0x01))
        main_->OnRunStatusReply();
    else if (cmd == 0x12 && type == 0x01)
        cycler_->OnPidReply();
    else if (cmd == 0x13 && (type == 0x03 || type == 0x09 || type == 0x0B)) {
        if (run_.CyclerRunning)
            main_->OnStageReply();
    } else if (cmd == 0x14 && (type == 0x05 || type == 0x06))
        cycler_->OnOvershootReply();
    else if (cmd == 0x14 && type == 0x15)
        RouteCyclerState();
    else if (cmd == 0x15 && type == 0x01)
        RouteCapturePoint();
    return true;
}

bool ReplyRouter::RouteImageReply() {
    const std::uint8_t type = LastType;
    const std::uint8_t row = Reply.Data(5);
    // This value stands where the row number would be, so it is tested before any frame field
    // changes. Returning false also leaves the raw-report list as it was.
    if (row == ChipSamplingFault) {
        toolkit_.ShowMessage("Error: Chip sample abnormally");
        run_.CaptureKind = 0;
        Reply.Clear();
        return false;
    }
    FrameKind = type & 0x0F;
    FrameKindHigh = type & 0xF0;
    std::size_t rowBytes = 0;
    int lastRow = 0;
    if (FrameKind >= 1 && FrameKind <= 3) {
        rowBytes = 26;
        lastRow = 11;
    } else if (FrameKind == 7 || FrameKind == 8 || FrameKind == 11) {
        rowBytes = 50;
        lastRow = 23;
    }
    if (rowBytes > 0) {
        // The high digit of the type counts channels from 0: 0x21 is frame kind 1 of channel 3.
        // From 0x40 on, the channel stays as it was.
        if (type < 0x40)
            CurrentChannel = 1 + (type >> 4);
        // Rows count from 0, so row 11 ends a 12-row frame and row 23 a 24-row one.
        MoreRows = row != lastRow;
        AppendBytes(RowHexText, RowDecText, std::span(Reply.Bytes).subspan(6, rowBytes));
    }
    main_->OnImageRow();
    return true;
}

void ReplyRouter::RouteVersionReply() {
    FirmwareVersionText.clear();
    FirmwareVersionText = DecodeFirmwareVersion(Reply);
}

void ReplyRouter::RouteCyclerState() {
    CyclerState = Reply.Data(5) & 0x0F;
    main_->SetCyclerStateText(Format("Cyclr state = %d", CyclerState));
    // Either the last cycle or state 0 ends the run. CyclerRunning drops only after
    // RunEndOfRunAnalysis() returns, whereas the cycle count and run stamp are already reset when
    // it starts.
    if (run_.CycleCount == run_.TotalCycles || CyclerState == 0) {
        run_.CycleCount = 0;
        run_.WaitCycleDone = false;
        main_->StopCapturePointPolling();
        run_.PollSessionOn = false;
        main_->AppendDebugLog("Stop polling Gra HID (kill timer 2)");
        run_.RunStamp.clear();
        main_->SetTestCyclerCaption("Cooling down");
        run_.State = RunState::CoolingDown;
        main_->RunEndOfRunAnalysis();
        run_.CyclerRunning = false;
    } else {
        run_.WaitCycleDone = true;
        main_->AppendDebugLog(Format("Polling Gra HID...(cycle #: %d)", run_.CycleCount));
    }
}

void ReplyRouter::RouteCapturePoint() {
    const int v = Reply.Data(5) & 0x0F;
    const int mask = imager_->ReadChannelMask();
    if (v == 0)
        return;
    // A nibble that differs from the checked channels delays the capture but does not cancel it.
    if (v != mask)
        toolkit_.Wait(1000);
    run_.WaitCycleDone = false;
    main_->AppendDebugLog(Format("Stop polling Gra HID...(rData: %x)", v));
    main_->Capture(true);
}

// Keeps the report id as entry 0, unlike the reply texts, and takes two characters of each hex
// text to leave out the space.
void ReplyRouter::FillRawReportList(std::span<const std::uint8_t> report) {
    const auto& hexTexts = ByteTexts(true);
    RawReportList.resize(report.size());
    for (std::size_t i = 0; i < report.size(); ++i)
        RawReportList[i].assign(hexTexts[report[i]], 0, 2);
}

} // namespace tavrion
