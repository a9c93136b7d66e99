#pragma once

#include <vector>

#include "archive/ArchivedRun.h"
#include "plate/Plate.h"

namespace tavrion {

// The plate set-up an archived run had: each well's sample, a well the operator left unnamed
// unnamed again; an unknown type code reads as unkn. The channels keep their dyes' targets.
Plate PlateOfArchive(const std::vector<ArchivedSample>& samples);

} // namespace tavrion
