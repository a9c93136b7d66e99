#pragma once

#include <string>

#include "exchange/SampleSheet.h"
#include "plate/Plate.h"

namespace tavrion {

// The plate set-up as the analyses and exports see a samples file.
SampleSheet SheetOf(const Plate& plate);

// A samples file's plate. Throws SampleSheetError, naming `source`, for a sheet that gives a
// well another type or quantity per channel: the plate set-up holds one sample per well.
Plate PlateOf(const SampleSheet& sheet, const std::string& source);
// The same without the checks: a well takes its sample as FAM sees it.
Plate PlateNamedBy(const SampleSheet& sheet);

} // namespace tavrion
