#pragma once

#include <json/value.h>

#include "acquisition/wells/WellSeries.h"
#include "thermal/configuration/JsonMembers.h"

namespace tavrion {

// "FDatasz"/"FData" from the value lists of wells 0 .. nWells - 1, "IFactsz"/"IFact" and
// "MTempsz"/"MTemp" from the factor and temperature lists.
void AddExperimentData(Json::Value& object, const WellSeries& wells, int nWells);
// Appends the file's lists to `wells`; what lies beyond the model is skipped and noted.
void ReadExperimentData(const JsonMembers& members, WellSeries& wells);

} // namespace tavrion
