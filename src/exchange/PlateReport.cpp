/*
 * Joins analysed curves with their samples, fits a standard curve per channel and reads the
 * unknowns' quantities off it, then words the result for the chart. BuildPlateReport collects all
 * rows before it fits, because a channel's standards may stand anywhere among them. A curve's
 * reason for being unusable, when not empty, stops quantification; its caution merely marks the
 * quantities.
 */
#include "exchange/PlateReport.h"

#include <algorithm>
#include <cmath>

#include "analysis/curves/CurveStyle.h"
#include "common/NumberText.h"
#include "common/TextFormat.h"

namespace tavrion {

namespace {

// The quantity is read without a test, so a standard's sample must carry one. Standards without a
// positive call or a Ct above 0 give no point.
std::vector<StandardPoint> StandardsOf(const std::vector<PlateRow>& rows, int channel) {
    std::vector<StandardPoint> points;
    for (const PlateRow& row : rows)
        if (row.curve.channel == channel && !row.curve.melt &&
            row.sample.type == SampleType::Standard && row.curve.positive && row.curve.ct > 0)
            points.push_back({*row.sample.quantity, row.curve.ct});
    return points;
}

// Counts standards whatever their call, unlike StandardsOf, so a channel whose standards all
// stayed negative still gets an entry that says why it has no curve.
bool HasStandards(const std::vector<PlateRow>& rows, int channel) {
    return std::any_of(rows.begin(), rows.end(), [&](const PlateRow& row) {
        return row.curve.channel == channel && !row.curve.melt &&
               row.sample.type == SampleType::Standard;
    });
}

// The channel's standard curve, or why its standards give none.
ChannelCurve CurveOf(const std::vector<PlateRow>& rows, int channel,
                     const StandardCurveLimits& limits) {
    const std::vector<StandardPoint> points = StandardsOf(rows, channel);
    std::string missing;
    if (const auto curve = FitStandardCurve(points, &missing))
        return {channel, *curve, UnusableReason(*curve, limits), EfficiencyCaution(*curve, limits)};
    // The entry keeps the number of usable points and the fit's reason, which also marks it as
    // unusable.
    return {channel, NoLine(static_cast<int>(points.size())), missing, {}};
}

void QuantifyUnknowns(std::vector<PlateRow>& rows, const ChannelCurve& fitted) {
    // Rows that are not positive unknowns of this channel keep an empty quantity.
    for (PlateRow& row : rows)
        if (row.curve.channel == fitted.channel && row.sample.type == SampleType::Unknown &&
            row.curve.positive) {
            row.quantity = QuantityAt(fitted.curve, row.curve.ct);
            row.quantityNote = fitted.caution;
        }
}

std::string EfficiencyFigure(double efficiency) {
    // Efficiency is a fraction, so 0.95 is shown as 95 percent; an infinite or undefined one has
    // no figure to print.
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
        // Rows count wells and channels from 1 and the sheet from 0: well 1, channel 4 is looked
        // up as 0 and 3. Skipping an unused channel also keeps its standards out of the fit.
        if (!samples.Target(row.channel - 1).used)
            continue;
        const Sample sample = samples.Of(row.well - 1, row.channel - 1);
        report.rows.push_back({AsReported(row), sample, std::nullopt, {}});
    }
    for (int channel = 1; channel <= WellSeries::Channels; ++channel) {
        if (!HasStandards(report.rows, channel))
            continue;
        report.curves.push_back(CurveOf(report.rows, channel, limits));
        // Just the curve added last is applied, and to its own channel.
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
        // Without a line there is no slope or efficiency to print, so the reason stands in their
        // place.
        if (!HasLine(fitted.curve)) {
            line +=
                Format("%s: no standard curve: ", DyeName(fitted.channel - 1)) + fitted.unusable;
            continue;
        }
        line +=
            Format("%s: %s, slope %.2f, R\u00b2 %.3f (%d standards)", DyeName(fitted.channel - 1),
                   EfficiencyFigure(fitted.curve.efficiency).c_str(), fitted.curve.slope,
                   fitted.curve.rSquared, fitted.curve.standards);
        // A reason for not quantifying takes precedence over a caution, as no quantities are then
        // there to mark.
        if (!fitted.unusable.empty())
            line += " - not used for quantities: " + fitted.unusable;
        else if (!fitted.caution.empty())
            line += " - quantities marked: " + fitted.caution;
    }
    return line;
}

} // namespace tavrion
