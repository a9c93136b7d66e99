/*
 * Turns the texts of a trim file and a data-position file into a calibration, and can write those
 * texts out again. The struct carries the source texts beside the values read from them, so the
 * files handed out are exactly what was parsed. The built-in calibration goes through the same
 * reader.
 */
#include "sim/FactoryCalibration.h"

#include <system_error>
#include <utility>

#include "common/AtomicFile.h"

namespace tavrion::sim {

FactoryCalibration ReadFactoryCalibration(std::string_view trimText,
                                          std::string_view positionsText) {
    FactoryCalibration calibration{{}, {}, std::string(trimText), std::string(positionsText)};
    calibration.trim.LoadTrimText(trimText);
    calibration.trim.ParseTrimBlocks(0);
    PositionFileValues values;
    ReadDataPositions(positionsText, values, calibration.positions);
    BuildDataPositions(values, calibration.positions);
    return calibration;
}

std::string ProvideFactoryFiles(const FactoryCalibration& factory,
                                const std::filesystem::path& folder) {
    // A folder that cannot be made is not reported here: the write below then fails and names the
    // file.
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    for (const auto& [name, text] : {std::pair{"trim.dat", &factory.trimText},
                                     std::pair{"dataposition.ini", &factory.positionsText}}) {
        const std::filesystem::path file = folder / name;
        if (!std::filesystem::exists(file, error) && !WriteFileAtomically(file, *text))
            return "Cannot write the virtual instrument's " + file.string();
    }
    return {};
}

const FactoryCalibration& BuiltInFactoryCalibration() {
    // Parsed once, on the first call; later calls share this object, which lives until the program
    // ends.
    static const FactoryCalibration calibration =
        ReadFactoryCalibration(BuiltInTrimText(), BuiltInPositionsText());
    return calibration;
}

} // namespace tavrion::sim
