#include "exchange/PlateReport.h"

#include "analysis/curves/CurveStyle.h"
#include "common/TextFormat.h"

namespace tavrion {

namespace {

std::vector<StandardPoint> StandardsOf(const std::vector<PlateRow>& rows, int channel) {
    std::vector<StandardPoint> points;
    for (const PlateRow& row : rows)
        if (row.curve.channel == channel && row.sample.type == SampleType::Standard &&
            ReportedPositive(row.curve) && row.curve.ct > 0)
            points.push_back({*row.sample.quantity, row.curve.ct});
    return points;
}

void QuantifyUnknowns(std::vector<PlateRow>& rows, const ChannelCurve& fitted) {
    for (PlateRow& row : rows)
        if (row.curve.channel == fitted.channel && row.sample.type == SampleType::Unknown &&
            ReportedPositive(row.curve))
            row.quantity = QuantityAt(fitted.curve, row.curve.ct);
}

} // namespace

PlateReport BuildPlateReport(const std::vector<CurveRow>& rows, const SampleSheet& samples) {
    PlateReport report;
    for (const CurveRow& row : rows) {
        const Sample sample = samples.Of(row.well - 1, row.channel - 1);
        report.rows.push_back({row, sample, sample.quantity});
    }
    for (int channel = 1; channel <= WellSeries::Channels; ++channel)
        if (const auto curve = FitStandardCurve(StandardsOf(report.rows, channel))) {
            report.curves.push_back({channel, *curve});
            QuantifyUnknowns(report.rows, report.curves.back());
        }
    return report;
}

std::string EfficiencyLine(const PlateReport& report) {
    std::string line;
    for (const ChannelCurve& fitted : report.curves) {
        if (!line.empty())
            line += "    ";
        line += Format("%s: E = %.1f %%, slope %.2f, R\u00b2 %.3f (%d standards)",
                       DyeName(fitted.channel - 1), 100.0 * fitted.curve.efficiency,
                       fitted.curve.slope, fitted.curve.rSquared, fitted.curve.standards);
    }
    return line;
}

} // namespace tavrion
