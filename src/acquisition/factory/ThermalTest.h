#pragma once

#include <optional>

#include "acquisition/factory/ThermalAnalysis.h"

namespace tavrion {

class FactoryLog;
class Toolkit;
struct RunProgress;

// The thermal acceptance test of a run that ended normally.
struct ThermalVerdict {
    bool passed = false;
    std::optional<ThermalFigures> figures; // nothing when the trace was too short
};
// Analyses the run's temperature history and writes the figures to the debug log and the
// report. A trace too short for the analysis is reported as such and fails.
ThermalVerdict JudgeThermalTest(const RunProgress& run, FactoryLog& log, Toolkit& toolkit);
// Shows the verdict and ends the report with it. The box waits for the operator, so whatever
// must not wait for one (the run's record) comes before it.
void ShowThermalVerdict(const ThermalVerdict& verdict, FactoryLog& log, Toolkit& toolkit);

} // namespace tavrion
