/*
 * Converts a plate to a samples sheet by writing the samples text and parsing it, and back by
 * copying one sample per well and the target of each channel.
 */
#include "exchange/PlateSheet.h"

#include "plate/DyeName.h"
#include "plate/SamplesText.h"

namespace tavrion {

SampleSheet SheetOf(const Plate& plate) {
    return SampleSheet::Parse(SamplesText(plate), "plate set-up");
}

Plate PlateNamedBy(const SampleSheet& sheet) {
    Plate plate;
    for (int well = 0; well < Plate::Wells; ++well)
        if (sheet.Holds(well))
            plate.wells[static_cast<std::size_t>(well)] = sheet.Of(well, 0);
    for (int channel = 0; channel < Plate::Channels; ++channel)
        plate.targets[static_cast<std::size_t>(channel)] = sheet.Target(channel);
    return plate;
}

Plate PlateOf(const SampleSheet& sheet, const std::string& source) {
    // Channel 0 is the reference for the others. A difference has to be caught before PlateNamedBy
    // runs, since that reads channel 0 alone and would drop it silently.
    for (int well = 0; well < Plate::Wells; ++well)
        for (int channel = 1; channel < Plate::Channels && sheet.Holds(well); ++channel)
            if (!SameTypeAndQuantity(sheet.Of(well, channel), sheet.Of(well, 0)))
                throw SampleSheetError(source + ": well " + std::to_string(well + 1) +
                                       " holds another type or quantity on " + DyeName(channel) +
                                       "; the plate set-up holds one for every channel");
    Plate plate = PlateNamedBy(sheet);
    // An empty text means no problem was found.
    if (const std::string problem = PlateProblem(plate); !problem.empty())
        throw SampleSheetError(source + ": " + problem);
    return plate;
}

} // namespace tavrion
