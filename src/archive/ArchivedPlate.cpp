/*
 * Translates a plate set-up to the archive's lines and back. Wells and channels count from 1 in
 * the archive and from 0 in the plate's arrays, so each direction shifts by one.
 */
#include "archive/ArchivedPlate.h"

namespace tavrion {

Plate PlateOfArchive(const std::vector<ArchivedSample>& samples,
                     const std::vector<ArchivedTarget>& targets) {
    // A plate without names, asked below for the label an unnamed well gets.
    const Plate blank;
    Plate plate;
    for (const ArchivedSample& s : samples) {
        // Lines for wells outside 1 to Plate::Wells are passed over, which keeps the index within
        // the array.
        if (s.well < 1 || s.well > Plate::Wells)
            continue;
        const int well = s.well - 1;
        Sample& sample = plate.wells[static_cast<std::size_t>(well)];
        // The archive keeps an unnamed well under the name labels give it.
        sample.name = s.name == SampleName(blank, well) ? std::string() : s.name;
        sample.type = SampleTypeOf(s.type).value_or(SampleType::Unknown);
        sample.quantity = s.quantity;
    }
    for (const ArchivedTarget& t : targets)
        if (t.channel >= 1 && t.channel <= Plate::Channels)
            plate.targets[static_cast<std::size_t>(t.channel - 1)] = {t.name, t.used};
    return plate;
}

std::vector<ArchivedSample> ArchivedSamples(const Plate& plate, int nWells) {
    // The used channels' names are joined once and given to every well: "A" and "C" used, "B" not,
    // gives "A, C".
    std::string targets;
    for (const ChannelTarget& target : plate.targets)
        if (target.used)
            targets += (targets.empty() ? "" : ", ") + target.name;
    std::vector<ArchivedSample> samples;
    // The caller keeps nWells within the plate's wells; it is not checked here.
    for (int well = 0; well < nWells; ++well) {
        const Sample& sample = plate.wells[static_cast<std::size_t>(well)];
        samples.push_back({well + 1, SampleName(plate, well), SampleTypeCode(sample.type),
                           sample.quantity, targets});
    }
    return samples;
}

std::vector<ArchivedTarget> ArchivedTargets(const Plate& plate) {
    std::vector<ArchivedTarget> targets;
    for (int channel = 1; channel <= WellSeries::Channels; ++channel) {
        const ChannelTarget& target = plate.targets[static_cast<std::size_t>(channel - 1)];
        targets.push_back({channel, target.name, target.used});
    }
    return targets;
}

} // namespace tavrion
