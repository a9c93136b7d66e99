#include <span>

#include "acquisition/CGraDlg.h"
#include "acquisition/frames/WellExtraction.h"
#include "common/TextFormat.h"
#include "link/CommandRelay.h"
#include "link/ReplyRouter.h"
#include "ports/Toolkit.h"
#include "sensor/CTrimDlg.h"
#include "sensor/CalibrationState.h"

namespace tavrion {

namespace {

constexpr std::size_t RowNumberOffset = 5;
constexpr int SmallFrame = 12;

std::size_t Slot(int channel) {
    return static_cast<std::size_t>(channel - 1);
}

} // namespace

void CGraDlg::SetImageView(ImageCanvas& canvas) {
    imageView_.Attach(canvas);
}

void CGraDlg::OnImageRow() {
    const ReplyRouter& router = context_.router;
    Frames.FrameSize = FrameSizeOfKind(router.Reply.Type() & 0x0F, Frames.FrameSize);
    const int size = Frames.FrameSize;
    const int row = router.Reply.Data(RowNumberOffset);
    const int channel = router.CurrentChannel;
    const bool stored = StoreImageRow(channel, row);
    const auto values =
        std::span<const std::int32_t>(Frames.CurrentRow).first(static_cast<std::size_t>(size));
    if (stored) {
        const std::string line = FormatRowLine(channel, row, values);
        PixelOutputText += line;
        if (row == 0)
            frameLines_.clear(); // what is left belongs to a frame that never ended
        frameLines_ += line;
        if (row == size - 1)
            EndFrame(channel);
    }
    // An ignored last row still ends the capture, so its files are closed. The capture takes
    // each channel out of the relay's mask before it asks for its frame.
    if (!router.MoreRows && context_.relay.ChannelMask == 0)
        Files.Finish(DebugLog);
    if (stored)
        imageView_.PaintRow(channel, row, values, size, ContrastDivisor);
}

bool CGraDlg::StoreImageRow(int channel, int row) {
    const ReplyRouter& router = context_.router;
    const std::string problem = RowProblem(channel, row, Frames.FrameSize, router.ReceivedLength);
    if (!problem.empty()) {
        if (!rowProblemLogged_)
            AppendDebugLog(problem);
        rowProblemLogged_ = true;
        return false;
    }
    if (row == 0)
        rowProblemLogged_ = false;
    const TrimSet* trim = frameShared_.calibration.currentTrim;
    const TrimChip* chip = trim ? &trim->Chips[Slot(channel)] : nullptr;
    StoreRow(Frames, router.Reply, channel, row, chip, frameShared_.imager.Sensor.LowGainFlag == 1);
    return true;
}

// Only a whole frame gives the channel its well values and its block in the data file: one
// with a row missing (a sampling fault drops one) would mix in rows of an older frame.
void CGraDlg::EndFrame(int channel) {
    if (!FrameWhole(Frames)) {
        AppendDebugLog(Format("Chan %d: frame incomplete, not kept", channel));
        return;
    }
    ExtractWells(channel);
    Files.WriteFrame(frameLines_, channel, CaptureState[Slot(channel)].pageFactor);
}

void CGraDlg::ExtractWells(int channel) {
    if (Frames.FrameSize != SmallFrame) {
        ExtractWells24(Frames.Latest, channel, frameShared_.wells);
        return;
    }
    const CalibrationState& calibration = frameShared_.calibration;
    AppendDebugLog(ExtractWells12(Frames.Latest, calibration.currentPositions->cells[Slot(channel)],
                                  calibration.NWells(), channel, CaptureState[Slot(channel)],
                                  frameShared_.wells));
    RecordCaptureTemperature(channel);
    if (TestDataPositionChecked)
        EtchWellCells(channel);
}

// Every capture keeps the block temperature of its moment, so that a melt curve is drawn over
// the temperature the wells were imaged at.
void CGraDlg::RecordCaptureTemperature(int channel) {
    Runs.CaptureTemperature.OnCapture(channel, context_.toolkit.SteadyMilliseconds());
}

void CGraDlg::EtchWellCells(int channel) {
    const CalibrationState& calibration = frameShared_.calibration;
    const auto& wells = calibration.currentPositions->cells[Slot(channel)];
    for (int w = 0; w < std::min(calibration.NWells(), MaxWells); ++w)
        for (const Cell& cell : wells[static_cast<std::size_t>(w)])
            imageView_.EtchPixel(channel, cell, SmallFrame);
}

void CGraDlg::OnContrast(ContrastMove move, int position) {
    ContrastPosition = position;
    if (move != ContrastMove::Drag)
        ContrastDivisor = DivisorAtPosition(position);
}

} // namespace tavrion
