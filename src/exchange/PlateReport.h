#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "analysis/window/CurveReport.h"
#include "exchange/SampleSheet.h"
#include "exchange/StandardCurve.h"

namespace tavrion {

// One well and channel of the analysis with the sample its well holds.
struct PlateRow {
    CurveRow curve;
    Sample sample;
    // A standard's given quantity, an unknown's read off its channel's standard curve, or the
    // quantity the samples file gives.
    std::optional<double> quantity;
};

struct ChannelCurve {
    int channel = 0; // 1-4
    StandardCurve curve;
    std::string unusable; // why it quantifies nothing; empty when it is usable
};

// The analysis of the whole plate as the exports carry it.
struct PlateReport {
    std::vector<PlateRow> rows;
    std::vector<ChannelCurve> curves; // channels with enough standards, in channel order
    std::array<std::string, WellSeries::Channels> targets; // what each channel measures
};

// Joins the rows of the channels the samples use with their samples and fits a standard curve per
// channel from the standards whose reported call is positive; only a curve within `limits`
// quantifies the unknowns.
PlateReport BuildPlateReport(const std::vector<CurveRow>& rows, const SampleSheet& samples,
                             const StandardCurveLimits& limits = {});

// The line under the curve chart, "FAM: E = 100.0 %, slope -3.32, R² 0.999 (5 standards)"
// per curve, followed by " - not used for quantities: " and the reason for a curve outside the
// limits; empty without a curve.
std::string EfficiencyLine(const PlateReport& report);

} // namespace tavrion
