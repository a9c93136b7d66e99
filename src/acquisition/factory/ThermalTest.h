#pragma once

namespace tavrion {

class FactoryLog;
class Toolkit;
struct RunProgress;

// The thermal acceptance test of a run that ended normally: analyses the run's temperature
// history, writes the figures to the debug log and the report, and shows the verdict. A trace
// too short for the analysis is reported as such and fails. True when it passed.
bool RunThermalTest(const RunProgress& run, FactoryLog& log, Toolkit& toolkit);

} // namespace tavrion
