#pragma once

#include <optional>
#include <string>

namespace tavrion {

struct TemperatureHistory;

// What the temperature trace of a run says about the thermal system. Ramps in °C/s, errors
// in °C (root mean square), periods and the sample interval in s.
struct ThermalFigures {
    double maxRamp = 0.0;
    double denaturationError = 0.0;
    double dt = 0.0;
    double rampUp = 0.0; // into cycle 2's denaturation
    double rampUpError = 0.0;
    double rampDown = 0.0; // into cycle 2's annealing
    double rampDownError = 0.0;
    double denaturationPeriod = 0.0;
    double annealingPeriod = 0.0;
    double lidRamp = 0.0;
    double auxRamp = 0.0;
};

// The figures of the run's trace sampled every `dt` seconds, or nothing when the trace is too
// short for the windows they read (or the steepest point comes before sample 31).
std::optional<ThermalFigures> AnalyseThermalTrace(const TemperatureHistory& history, double dt);

// The figures as the debug log and the report show them, each line after a line break.
std::string ThermalFiguresText(const ThermalFigures& figures);

// The block must ramp faster than 5.5 °C/s and hold the denaturation within 0.75 °C.
bool ThermalTestPasses(const ThermalFigures& figures);

} // namespace tavrion
