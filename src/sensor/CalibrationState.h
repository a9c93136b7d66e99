#pragma once

#include <string>

#include "plate/DataPositions.h"
#include "sensor/TrimSet.h"

namespace tavrion {

// The calibration in force and where it came from: trim files and the position file at
// start-up, or the instrument's flash (directly or through a flash image file).
struct CalibrationState {
    TrimSet mainTrim;
    TrimSet flashTrim;
    TrimSet* currentTrim = nullptr; // no trim values reach the sensor while empty
    DataPositions mainPositions;
    DataPositions flashPositions;
    DataPositions* currentPositions = &mainPositions;
    PositionFileValues positionValues; // NWells, NChannels and the identity as read

    // Identity texts.
    std::string SystemIdText;
    std::string TestTimeText;
    std::string WellsChannelsText;

    int NWells() const { return positionValues.NWells; }
    int NChannels() const { return positionValues.NChannels; }
};

} // namespace tavrion
