#pragma once

#include <map>
#include <string>

#include <json/value.h>

#include "plate/WellSeries.h"
#include "thermal/configuration/JsonMembers.h"

namespace tavrion {

// An object's members as JSON text, by name: the order in which jsoncpp writes them.
using MemberTexts = std::map<std::string, std::string>;

// "FDatasz"/"FData" from the value lists of wells 0 .. nWells - 1, "IFactsz"/"IFact" and
// "MTempsz"/"MTemp" from the factor and temperature lists. They are written as text, each
// number as jsoncpp writes it: jsoncpp keeps an array as a map with a node per element, and
// the lists run to 64 x 10 000 values.
void AddExperimentData(MemberTexts& members, const WellSeries& wells, int nWells);
// Appends the file's lists to `wells`; what lies beyond the model is skipped and noted. Lists
// whose counts do not add up to their data are not read at all: returns why.
std::string ReadExperimentData(const JsonMembers& members, WellSeries& wells);

} // namespace tavrion
