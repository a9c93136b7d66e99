/*
 * Builds the default plate, lays out its wells and decides whether a set-up is fit to store.
 * PlateProblem goes through the wells and then the channels, and the first problem text found
 * travels back up unchanged, an empty string meaning that a check passed. Sample and target names
 * go through the same NameProblem rules. Well and channel indexes count from 0 here, while the
 * texts number wells from 1.
 */
#include "plate/Plate.h"

#include <algorithm>
#include <cmath>

#include "common/Utf8Text.h"
#include "plate/DyeName.h"

namespace tavrion {

namespace {

// Long enough for any label the curve window's legend can show.
constexpr std::size_t LongestName = 64;

std::string WellText(int well) {
    return "Well " + std::to_string(well + 1);
}

// A name must fit on one line of a label and a samples file.
std::string NameProblem(const std::string& name) {
    if (CharacterCount(name) > LongestName)
        return "is longer than " + std::to_string(LongestName) + " characters";
    // The cast matters where char is signed: the bytes of a non-ASCII UTF-8 character would be
    // negative there and pass for control characters.
    if (std::any_of(name.begin(), name.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
        return "holds a line break or tab: a name is one line of text";
    if (!name.empty() && (name.front() == ' ' || name.back() == ' '))
        return "begins or ends with a blank";
    return {};
}

std::string SampleProblem(const Plate& plate, int well) {
    const Sample& sample = plate.wells[static_cast<std::size_t>(well)];
    const std::string where = WellText(well) + ": ";
    if (const std::string problem = NameProblem(sample.name); !problem.empty())
        return where + "the name \"" + sample.name + "\" " + problem;
    if (sample.quantity && !(std::isfinite(*sample.quantity) && *sample.quantity > 0))
        return where + "the quantity must be a positive number";
    // A quantity that is present has passed the check above, so only its absence is left to test.
    if (sample.type == SampleType::Standard && !sample.quantity)
        return where + "a standard (std) needs a positive quantity, such as 1e5";
    return {};
}

// A name stands for one sample, so every well that carries it holds the same type and quantity.
std::string SharedNameProblem(const Plate& plate, int well) {
    const Sample& sample = plate.wells[static_cast<std::size_t>(well)];
    // Uses the shown name, so an unnamed third well counts as "Well 3" and clashes with another
    // well given that name if type or quantity differ.
    const std::string name = SampleName(plate, well);
    // Looking only at earlier wells is enough, as PlateProblem calls this for each well in turn
    // and so meets every pair once.
    for (int other = 0; other < well; ++other)
        if (SampleName(plate, other) == name &&
            !SameTypeAndQuantity(plate.wells[static_cast<std::size_t>(other)], sample))
            return WellText(other) + " and " + WellText(well) + " are both \"" + name +
                   "\" with another type or quantity: one name stands for one sample";
    return {};
}

std::string TargetProblem(const Plate& plate, int channel) {
    const ChannelTarget& target = plate.targets[static_cast<std::size_t>(channel)];
    const std::string where = std::string(DyeName(channel)) + " target: ";
    if (target.name.empty())
        return where + "give the target a name (the dye's name, " + DyeName(channel) +
               ", when nothing else)";
    if (const std::string problem = NameProblem(target.name); !problem.empty())
        return where + "the name \"" + target.name + "\" " + problem;
    // The comparison is exact as to case, and unused channels take part in it too.
    for (int other = 0; other < channel; ++other)
        if (plate.targets[static_cast<std::size_t>(other)].name == target.name)
            return where + "\"" + target.name + "\" is the target of " + DyeName(other) +
                   " already: each channel needs a target of its own";
    return {};
}

} // namespace

Plate::Plate() {
    for (int channel = 0; channel < Channels; ++channel)
        targets[static_cast<std::size_t>(channel)] = {DyeName(channel), true};
}

// Compares with a freshly built plate, so a change to the constructor's defaults also changes what
// counts as blank.
bool Plate::IsBlank() const {
    return *this == Plate();
}

std::string SampleName(const Plate& plate, int well) {
    const std::string& name = plate.wells.at(static_cast<std::size_t>(well)).name;
    return name.empty() ? WellText(well) : name;
}

PlateLayout LayoutOf(int nWells) {
    // The lower bound of 1 keeps the column count, the divisor below, from being zero.
    const int wells = std::clamp(nWells, 1, Plate::Wells);
    const int columns = std::min(wells, PlateLayout::MaxColumns);
    // Rounds the rows up: 9 wells give 8 columns and (9 + 7) / 8 = 2 rows.
    return {(wells + columns - 1) / columns, columns};
}

std::string PlateProblem(const Plate& plate) {
    // The list's order sets the priority: a well's own problem is reported before a clash with an
    // earlier well.
    for (int well = 0; well < Plate::Wells; ++well)
        for (const auto& problem : {SampleProblem(plate, well), SharedNameProblem(plate, well)})
            if (!problem.empty())
                return problem;
    for (int channel = 0; channel < Plate::Channels; ++channel)
        if (const std::string problem = TargetProblem(plate, channel); !problem.empty())
            return problem;
    return {};
}

} // namespace tavrion
