#include "acquisition/factory/ThermalAnalysis.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "common/TextFormat.h"
#include "link/RunProgress.h"

namespace tavrion {

namespace {

constexpr std::size_t MaxSamples = 2000;
constexpr double TrackGainPerSecond = 0.1;
constexpr double DenaturationCelsius = 95.0;
constexpr double AnnealingCelsius = 60.0;
constexpr double PassRamp = 5.5;
constexpr double PassError = 0.75;
// The steepest point needs this many samples before it: the lid and auxiliary ramps read
// from sample 5 to k - 25 over k - 30 intervals.
constexpr std::size_t FirstSteepestIndex = 31;

// The samples of a trace that every one of its lists holds, at most MaxSamples.
std::size_t UsableSamples(const TemperatureHistory& history) {
    return std::min({history.Well.size(), history.Lid.size(), history.Aux.size(),
                     history.Cycle.size(), history.Segment.size(), MaxSamples});
}

// The first index where the well temperature leaves its low-pass track the furthest.
std::size_t SteepestIndex(const std::vector<double>& well, std::size_t n, double dt) {
    double track = well[0];
    double widest = 0.0;
    std::size_t steepest = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0)
            track += (well[i] - track) * TrackGainPerSecond * dt;
        const double gap = (well[i] - track) * (well[i] - track);
        if (gap > widest) {
            widest = gap;
            steepest = i;
        }
    }
    return steepest;
}

// The first index whose cycle (and segment, when given) match; `n - 1` when none does.
std::size_t FirstIndexOf(const TemperatureHistory& history, std::size_t n, int cycle,
                         std::optional<int> segment = std::nullopt) {
    for (std::size_t i = 0; i < n; ++i)
        if (history.Cycle[i] == cycle && (!segment || history.Segment[i] == *segment))
            return i;
    return n - 1;
}

// Root mean square of the well temperatures [from, from + count) around `celsius`.
double RmsError(const std::vector<double>& well, std::size_t from, std::size_t count,
                double celsius) {
    double sum = 0.0;
    for (std::size_t i = from; i < from + count; ++i)
        sum += (well[i] - celsius) * (well[i] - celsius);
    return std::sqrt(sum / static_cast<double>(count));
}

double Ramp(const std::vector<double>& trace, std::size_t from, std::size_t to, double seconds) {
    return (trace[to] - trace[from]) / seconds;
}

} // namespace

std::optional<ThermalFigures> AnalyseThermalTrace(const TemperatureHistory& history, double dt) {
    const std::size_t n = UsableSamples(history);
    if (n == 0 || !std::isfinite(dt) || dt <= 0.0)
        return std::nullopt;
    const std::vector<double>& well = history.Well;
    const std::size_t k = SteepestIndex(well, n, dt);
    const std::size_t c = FirstIndexOf(history, n, 2);
    const std::size_t d = FirstIndexOf(history, n, 2, 1);
    const std::size_t e = FirstIndexOf(history, n, 3);
    // The windows: k - 25 .. k + 99, c - 1 .. c + 49 and d + 1 .. d + 39.
    if (k < FirstSteepestIndex || k + 99 >= n || c < 1 || c + 49 >= n || d + 39 >= n)
        return std::nullopt;
    ThermalFigures figures;
    figures.dt = dt;
    figures.maxRamp = Ramp(well, k - 12, k, 12 * dt);
    figures.denaturationError = RmsError(well, k + 50, 50, DenaturationCelsius);
    figures.rampUp = Ramp(well, c - 1, c + 9, 10 * dt);
    figures.rampUpError = RmsError(well, c + 40, 10, DenaturationCelsius);
    figures.rampDown = Ramp(well, d + 1, d + 15, 14 * dt);
    figures.rampDownError = RmsError(well, d + 30, 10, AnnealingCelsius);
    figures.denaturationPeriod = (static_cast<double>(d) - static_cast<double>(c)) * dt;
    figures.annealingPeriod = (static_cast<double>(e) - static_cast<double>(d)) * dt;
    const double heatingSeconds = static_cast<double>(k - 30) * dt;
    figures.lidRamp = Ramp(history.Lid, 5, k - 25, heatingSeconds);
    figures.auxRamp = Ramp(history.Aux, 5, k - 25, heatingSeconds);
    return figures;
}

std::string ThermalFiguresText(const ThermalFigures& f) {
    return Format("\r\nMaxramp: %3.2f(degree/s), Error %3.3f(degree), dt:  %3.3f(s)", f.maxRamp,
                  f.denaturationError, f.dt) +
           Format("\r\nPeriod2 ramp_up: %3.2f(degree/s), Error %3.3f(degree)", f.rampUp,
                  f.rampUpError) +
           Format("\r\nPeriod2 ramp_down: %3.2f(degree/s), Error %3.3f(degree)", f.rampDown,
                  f.rampDownError) +
           Format("\r\nDenature period: %3.2f(sec),  Annealing period: %3.2f(sec)",
                  f.denaturationPeriod, f.annealingPeriod) +
           Format("\r\nLid ramp_up: %3.2f(degree/s), aux ramp_up: %3.2f(degree/s)", f.lidRamp,
                  f.auxRamp);
}

bool ThermalTestPasses(const ThermalFigures& figures) {
    return figures.maxRamp > PassRamp && figures.denaturationError < PassError;
}

} // namespace tavrion
