/*
 * Moves a well's cells, chooses the text each cell shows and checks a table before it is saved.
 * ShiftCells sets no limit on where a cell goes; a cell beyond MaxCellCoordinate is reported only
 * by DataPositionsProblem.
 */
#include "acquisition/frames/PositionMarkers.h"

#include <algorithm>

#include "common/TextFormat.h"

namespace tavrion {

namespace {

// Wells per plate row: 4 on an 8-well plate, else 8.
int RowLength(int nwells) {
    return nwells == 8 ? 4 : 8;
}

std::string PlateRowLetter(int well, int nwells) {
    return well < RowLength(nwells) ? "a" : "b";
}

std::string NumberInPlateRow(int well, int nwells) {
    // On an 8-well plate well index 4 opens row "b" and shows 4 - 4 + 1 = 1. On a 16-well plate
    // index 8 does the same.
    if ((nwells == 8 || nwells == 16) && well >= RowLength(nwells))
        return std::to_string(well - RowLength(nwells) + 1);
    return std::to_string(well + 1);
}

} // namespace

void ShiftCells(std::vector<Cell>& cells, int dx, int dy) {
    for (Cell& cell : cells) {
        // The cast wraps in both directions, so a cell moved from column 0 to 255 returns to 0
        // when moved right again.
        cell.column = static_cast<std::uint8_t>(cell.column + dx);
        cell.row = static_cast<std::uint8_t>(cell.row + dy);
    }
}

std::vector<std::string> WellMarkers(const std::vector<Cell>& cells, int well, int nwells) {
    int topRow = MaxCellCoordinate;
    int leftColumn = MaxCellCoordinate;
    for (const Cell& cell : cells) {
        topRow = std::min<int>(topRow, cell.row);
        leftColumn = std::min<int>(leftColumn, cell.column);
    }
    std::vector<std::string> markers;
    for (const Cell& cell : cells) {
        // The smallest row and column are found separately and may come from different cells. For
        // cells at row 2, column 5 and row 3, column 4 the corner is row 2, column 4, which
        // neither cell holds, so both show the number.
        const bool topLeft = cell.row == topRow && cell.column == leftColumn;
        markers.push_back(topLeft && nwells > 4 ? PlateRowLetter(well, nwells)
                                                : NumberInPlateRow(well, nwells));
    }
    return markers;
}

std::string DataPositionsProblem(const DataPositions& table) {
    // The counts come from the table itself, so they are capped to stay inside the cells array. A
    // count of zero leaves nothing to check and the table passes.
    for (int c = 0; c < std::min<int>(table.nchannels, MaxChannels); ++c)
        for (int w = 0; w < std::min<int>(table.nwells, MaxWells); ++w) {
            const auto& cells =
                table.cells[static_cast<std::size_t>(c)][static_cast<std::size_t>(w)];
            if (cells.empty())
                return Format("Well %d of channel %d has no data position.", w + 1, c + 1);
            for (const Cell& cell : cells)
                if (cell.row > MaxCellCoordinate || cell.column > MaxCellCoordinate)
                    return Format("Well %d of channel %d lies outside the frame.", w + 1, c + 1);
        }
    return {};
}

} // namespace tavrion
