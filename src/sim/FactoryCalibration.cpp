#include "sim/FactoryCalibration.h"

namespace tavrion::sim {

FactoryCalibration ReadFactoryCalibration(std::string_view trimText,
                                          std::string_view positionsText) {
    FactoryCalibration calibration;
    calibration.trim.LoadTrimText(trimText);
    calibration.trim.ParseTrimBlocks(0);
    PositionFileValues values;
    ReadDataPositions(positionsText, values, calibration.positions);
    BuildDataPositions(values, calibration.positions);
    return calibration;
}

const FactoryCalibration& BuiltInFactoryCalibration() {
    static const FactoryCalibration calibration =
        ReadFactoryCalibration(BuiltInTrimText(), BuiltInPositionsText());
    return calibration;
}

} // namespace tavrion::sim
