#pragma once

#include <vector>

#include "archive/ArchivedRun.h"
#include "plate/Plate.h"

namespace tavrion {

// The plate set-up an archived run had: each well's sample, a well the operator left unnamed
// unnamed again; an unknown type code reads as unkn. Each channel its target; a channel the
// archive holds none for (a run archived before targets were kept) keeps its dye's.
Plate PlateOfArchive(const std::vector<ArchivedSample>& samples,
                     const std::vector<ArchivedTarget>& targets);

// The plate as the archive keeps it: a line for each of its first `nWells` wells, whose target
// is its used channels' targets in channel order.
std::vector<ArchivedSample> ArchivedSamples(const Plate& plate, int nWells);
// The plate's four channels' targets.
std::vector<ArchivedTarget> ArchivedTargets(const Plate& plate);

} // namespace tavrion
