#include "analysis/melt/MeltCurve.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "analysis/melt/MeltDerivative.h"
#include "analysis/melt/MeltPeak.h"
#include "analysis/melt/MeltTemperature.h"
#include "common/TextFormat.h"

namespace tavrion {

namespace {

// The first two derivative samples carry the start-up of the smoothing and are not drawn.
constexpr std::size_t FirstDrawnSample = 2;
constexpr int CurveWidthPixels = 2;

// The values divided by the channel's integration-time factor at each capture.
std::vector<double> ExposureNormalised(const std::vector<double>& values,
                                       const std::vector<double>& factors) {
    std::vector<double> normalised = values;
    const std::size_t count = std::min(values.size(), factors.size());
    for (std::size_t i = 0; i < count; ++i)
        normalised[i] /= factors[i];
    return normalised;
}

// The channel's temperatures when they match the values one for one (a loaded data file),
// otherwise the capture indexes (live data).
std::vector<double> MeltAbscissa(const std::vector<double>& temperatures, std::size_t count) {
    if (temperatures.size() == count)
        return temperatures;
    std::vector<double> indexes(count);
    for (std::size_t i = 0; i < count; ++i)
        indexes[i] = static_cast<double>(i);
    return indexes;
}

std::string MeltLabel(int well, std::string_view dyeName, std::optional<double> mt) {
    const std::string value = mt ? Format(" MT:%3.2f", *mt) : std::string(NoMeltPeakLabel);
    return Format("Well-melt %d ", well + 1) + std::string(dyeName) + value;
}

void DrawMeltSeries(Chart& chart, const std::vector<double>& abscissa,
                    const std::vector<double>& derivative, const std::string& label,
                    ChartColour colour) {
    const auto id = chart.AddLineSeries();
    chart.SetPoints(id, {abscissa.begin() + FirstDrawnSample, abscissa.end()},
                    {derivative.begin() + FirstDrawnSample, derivative.end()});
    chart.SetLabel(id, label);
    chart.SetStyle(id, colour, CurveWidthPixels);
    // The range ends at the third-last sample, so the last two drawn points lie beyond it.
    chart.SetAxisRange(ChartAxis::Bottom,
                       {false, abscissa[FirstDrawnSample], abscissa[abscissa.size() - 3]});
}

} // namespace

bool MeltCurve(const WellSeries& series, int channelIndex, int well, const MeltCurveLook& look,
               MeltCurveResults results, Chart& chart) {
    const int channel = channelIndex + 1;
    const auto& values = series.Values(channel, well);
    if (values.size() < static_cast<std::size_t>(MeltMinimumValues))
        return false;
    const auto abscissa = MeltAbscissa(series.Temperatures(channel), values.size());
    const auto normalised = ExposureNormalised(values, series.Factors(channel));
    const auto derivative = MeltDerivative(normalised);
    const std::optional<double> mt = HasMeltPeak(normalised)
                                         ? std::optional(MeltTemperature(derivative, abscissa))
                                         : std::nullopt;
    results.ctCell = mt.value_or(NoMeltTemperature);
    results.yMaximum = std::max(results.yMaximum, derivative[MeltPeakIndex(derivative)]);
    DrawMeltSeries(chart, abscissa, derivative, MeltLabel(well, look.dyeName, mt), look.colour);
    return true;
}

} // namespace tavrion
