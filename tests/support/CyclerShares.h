#pragma once

#include "plate/Plate.h"
#include "plate/ThresholdFraction.h"
#include "plate/WellSeries.h"
#include "thermal/COperationDlg.h"

namespace tavrion::testing {

// What the main window shares with the cycler page, for a page tested on its own.
struct CyclerShares {
    WellSeries wells;
    ThresholdFractions thresholdFraction = DefaultThresholdFractions;
    int nWells = 16;
    Plate plate;

    CyclerShared For(ImagerTarget& imager) {
        return {imager, wells, thresholdFraction, nWells, plate};
    }
};

} // namespace tavrion::testing
