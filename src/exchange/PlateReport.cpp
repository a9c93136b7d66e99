#include "exchange/PlateReport.h"

#include <cmath>

#include "analysis/curves/CurveStyle.h"
#include "common/NumberText.h"
#include "common/TextFormat.h"

namespace tavrion {

namespace {

std::vector<StandardPoint> StandardsOf(const std::vector<PlateRow>& rows, int channel) {
    std::vector<StandardPoint> points;
    for (const PlateRow& row : rows)
        if (row.curve.channel == channel && !row.curve.melt &&
            row.sample.type == SampleType::Standard && ReportedPositive(row.curve) &&
            row.curve.ct > 0)
            points.push_back({*row.sample.quantity, row.curve.ct});
    return points;
}

void QuantifyUnknowns(std::vector<PlateRow>& rows, const ChannelCurve& fitted) {
    for (PlateRow& row : rows)
        if (row.curve.channel == fitted.channel && row.sample.type == SampleType::Unknown &&
            ReportedPositive(row.curve))
            row.quantity = QuantityAt(fitted.curve, row.curve.ct);
}

std::string EfficiencyFigure(double efficiency) {
    return std::isfinite(efficiency)
               ? Format("E = %s %%", FixedOrExponentText(100.0 * efficiency, 1).c_str())
               : std::string("E off scale");
}

} // namespace

PlateReport BuildPlateReport(const std::vector<CurveRow>& rows, const SampleSheet& samples,
                             const StandardCurveLimits& limits) {
    PlateReport report;
    for (int channel = 0; channel < WellSeries::Channels; ++channel)
        report.targets[static_cast<std::size_t>(channel)] = samples.Target(channel).name;
    for (const CurveRow& row : rows) {
        if (!samples.Target(row.channel - 1).used)
            continue;
        const Sample sample = samples.Of(row.well - 1, row.channel - 1);
        report.rows.push_back({row, sample, sample.quantity});
    }
    for (int channel = 1; channel <= WellSeries::Channels; ++channel)
        if (const auto curve = FitStandardCurve(StandardsOf(report.rows, channel))) {
            report.curves.push_back({channel, *curve, UnusableReason(*curve, limits)});
            if (report.curves.back().unusable.empty())
                QuantifyUnknowns(report.rows, report.curves.back());
        }
    return report;
}

std::string EfficiencyLine(const PlateReport& report) {
    std::string line;
    for (const ChannelCurve& fitted : report.curves) {
        if (!line.empty())
            line += "    ";
        line +=
            Format("%s: %s, slope %.2f, R\u00b2 %.3f (%d standards)", DyeName(fitted.channel - 1),
                   EfficiencyFigure(fitted.curve.efficiency).c_str(), fitted.curve.slope,
                   fitted.curve.rSquared, fitted.curve.standards);
        if (!fitted.unusable.empty())
            line += " - not used for quantities: " + fitted.unusable;
    }
    return line;
}

} // namespace tavrion
