#pragma once

#include <string>

#include "exchange/PlateReport.h"
#include "exchange/RunDescription.h"
#include "plate/WellSeries.h"

namespace tavrion {

inline constexpr const char* RdmlEntryName = "rdml_data.xml";
inline constexpr const char* RdmlNamespace = "http://www.rdml.org";

// rdml_data.xml of an RDML 1.3 file: the dyes and targets of the channels with values, the
// samples, and one react per well with, per channel, its Cq (reported positive calls only),
// its amplification points (captures 1 .. n - 1 as cycles, values divided by the integration-time
// factor) and, when the channel has a temperature per capture, its melt points.
// Throws ExportError.
std::string RdmlDocument(const PlateReport& report, const WellSeries& wells,
                         const RunDescription& run);

} // namespace tavrion
