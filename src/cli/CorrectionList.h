#pragma once

#include <string>
#include <vector>

#include "archive/RunCorrection.h"

namespace tavrion {

inline constexpr const char* CorrectionListHeader = "at,operator,reason,field,place,old,new";

// A run's trail of corrections, one line per value set under CorrectionListHeader, oldest
// first: the place is the well or channel of a sample's or target's field, empty for the run's.
std::string FormatCorrectionsCsv(const std::vector<CorrectionRecord>& corrections);

} // namespace tavrion
