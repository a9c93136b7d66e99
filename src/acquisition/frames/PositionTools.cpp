#include "acquisition/CGraDlg.h"
#include "acquisition/frames/PositionMarkers.h"
#include "common/AtomicFile.h"
#include "ports/Toolkit.h"
#include "sensor/CTrimDlg.h"
#include "sensor/CalibrationState.h"

namespace tavrion {

namespace {

constexpr int SmallFrame = 12; // the position tools show the channels' 12 x 12 frames

} // namespace

void CGraDlg::OnTestDataPosition() {
    ShowPositions(0, 0);
}

void CGraDlg::OnMarkerUp() {
    ShowPositions(0, -1);
}

void CGraDlg::OnMarkerLeft() {
    ShowPositions(-1, 0);
}

void CGraDlg::OnMarkerRight() {
    ShowPositions(1, 0);
}

void CGraDlg::OnMarkerDown() {
    ShowPositions(0, 1);
}

// Redraws the selected channels' frames; while "Test dataposition" is checked the wells' cells
// move by (dx, dy) and show their markers. The moved cells stay in memory until saved.
void CGraDlg::ShowPositions(int dx, int dy) {
    const int mask = frameShared_.imager.ReadChannelMask();
    DataPositions& table = *frameShared_.calibration.currentPositions;
    const int wells = std::min(frameShared_.calibration.NWells(), MaxWells);
    for (int channel = 1; channel <= MaxChannels; ++channel) {
        if ((mask & (1 << (channel - 1))) == 0)
            continue;
        const auto slot = static_cast<std::size_t>(channel - 1);
        imageView_.PaintFrame(channel, Frames.ChannelFrames[slot], SmallFrame, ContrastDivisor);
        if (!TestDataPositionChecked)
            continue;
        for (int w = 0; w < wells; ++w) {
            std::vector<Cell>& cells = table.cells[slot][static_cast<std::size_t>(w)];
            ShiftCells(cells, dx, dy);
            const std::vector<std::string> markers = WellMarkers(cells, w, table.nwells);
            for (std::size_t i = 0; i < cells.size(); ++i)
                imageView_.LabelPixel(channel, cells[i], SmallFrame, markers[i]);
        }
    }
    imageView_.Refresh();
}

void CGraDlg::OnSaveDpFile() {
    const CalibrationState& calibration = frameShared_.calibration;
    const DataPositions& table = *calibration.currentPositions;
    Toolkit& toolkit = context_.toolkit;
    // A file the program could not read back as it was meant is never written.
    if (const std::string problem = DataPositionsProblem(table); !problem.empty()) {
        toolkit.ShowMessage(problem + " The data positions were not saved.");
        return;
    }
    FileChooserRequest request;
    request.save = true;
    request.filter = "Text(*.txt)|*.txt|INI(*.ini)|*.ini|All Files(*.*)|*.*||";
    request.defaultExtension = ".ini";
    request.overwritePrompt = true;
    const std::optional<std::string> path = toolkit.ChooseFile(request);
    if (!path)
        return;
    if (!WriteFileAtomically(*path, FormatDataPositions(table, calibration.positionValues)))
        toolkit.ShowMessage("The data positions could not be written to " + *path + ".");
}

} // namespace tavrion
