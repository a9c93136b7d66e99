/*
 * Writes the header, then the wells and channel targets that differ from a default plate, which
 * serves as the yardstick for both loops. A blank plate therefore gives the header line alone.
 */
#include "plate/SamplesText.h"

#include "common/CsvRecords.h"
#include "common/NumberText.h"
#include "plate/DyeName.h"

namespace tavrion {

std::string SamplesText(const Plate& plate) {
    const Plate blank;
    std::string text = std::string(SamplesHeader) + "\n";
    for (int well = 0; well < Plate::Wells; ++well) {
        const Sample& sample = plate.wells[static_cast<std::size_t>(well)];
        if (sample == blank.wells[static_cast<std::size_t>(well)])
            continue;
        // An unnamed well with a changed type still gets a name: the third well set to ntc becomes
        // "3,Well 3,ntc,".
        text += std::to_string(well + 1) + "," + CsvField(SampleName(plate, well)) + "," +
                SampleTypeCode(sample.type) + "," +
                (sample.quantity ? ShortestText(*sample.quantity) : std::string()) + "\n";
    }
    for (int channel = 0; channel < Plate::Channels; ++channel) {
        const ChannelTarget& target = plate.targets[static_cast<std::size_t>(channel)];
        if (target == blank.targets[static_cast<std::size_t>(channel)])
            continue;
        // The fourth field appears only for an unused channel.
        text += std::string(TargetLineKey) + "," + DyeName(channel) + "," + CsvField(target.name) +
                (target.used ? "" : std::string(",") + UnusedTarget) + "\n";
    }
    return text;
}

} // namespace tavrion
