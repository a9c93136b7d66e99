#pragma once

#include <string>
#include <vector>

#include "plate/DataPositions.h"

namespace tavrion {

// Moves every cell of a well by (dx, dy) columns and rows, in 8-bit arithmetic as the table
// keeps them (column 0 moved left becomes 255).
void ShiftCells(std::vector<Cell>& cells, int dx, int dy);

// The marker each cell of well `well` shows, in the cells' order. The cell at the well's top
// left (smallest row and smallest column) names the plate row ("a", "b") on plates of more
// than 4 wells; the others show the well's number within its plate row.
std::vector<std::string> WellMarkers(const std::vector<Cell>& cells, int well, int nwells);

// Why the table cannot be written as a data-position file (a well without cells, a cell
// beyond the frame), or an empty text.
std::string DataPositionsProblem(const DataPositions& table);

} // namespace tavrion
