#pragma once

#include <optional>

#include "acquisition/factory/ThermalAnalysis.h"

namespace tavrion {

class FactoryLog;
class Toolkit;
struct RunProgress;

// The thermal acceptance test of a run that ended normally: analyses the run's temperature
// history, writes the figures to the debug log and the report, and shows the verdict. A trace
// too short for the analysis is reported as such and fails.
struct ThermalVerdict {
    bool passed = false;
    std::optional<ThermalFigures> figures; // nothing when the trace was too short
};
ThermalVerdict RunThermalTest(const RunProgress& run, FactoryLog& log, Toolkit& toolkit);

} // namespace tavrion
