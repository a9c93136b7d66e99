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
    CurveRow curve; // as the exports report it (AsReported)
    Sample sample;
    // An unknown's quantity read off its channel's usable standard curve; nothing otherwise.
    // What the samples file gives is the sample's own.
    std::optional<double> quantity;
    std::string quantityNote = {}; // the curve's caution when it marks the quantity
};

struct ChannelCurve {
    int channel = 0;          // 1-4
    StandardCurve curve;      // no line when the standards give none
    std::string unusable;     // why it quantifies nothing; empty when it is usable
    std::string caution = {}; // what marks its quantities; empty when nothing does
};

// The analysis of the whole plate as the exports carry it.
struct PlateReport {
    std::vector<PlateRow> rows;
    std::vector<ChannelCurve> curves; // channels with standards, in channel order
    std::array<std::string, WellSeries::Channels> targets; // what each channel measures
};

// Joins the rows of the channels the samples use, as the exports report them, with their samples
// and fits a standard curve per channel from the standards whose reported call is positive; only
// a curve within `limits` quantifies the unknowns.
PlateReport BuildPlateReport(const std::vector<CurveRow>& rows, const SampleSheet& samples,
                             const StandardCurveLimits& limits = {});

// The line under the curve chart, "FAM: E = 100.0 %, slope -3.32, R² 0.999 (5 standards)"
// per curve, followed by " - not used for quantities: " and the reason for a curve that may
// not quantify, or " - quantities marked: " and its caution, or "HEX: no standard curve: " and
// why; empty without standards.
std::string EfficiencyLine(const PlateReport& report);

} // namespace tavrion
