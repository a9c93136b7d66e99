#pragma once

#include <array>
#include <string>

#include "plate/Sample.h"
#include "plate/WellSeries.h"

namespace tavrion {

// What a dye channel measures; an unused channel holds no target of the plate.
struct ChannelTarget {
    std::string name;
    bool used = true;

    bool operator==(const ChannelTarget&) const = default;
};

// The plate set-up: the sample each well holds and the target each channel measures. A well
// with an empty name holds nothing the operator named; it is shown and written as "Well N".
struct Plate {
    static constexpr int Wells = WellSeries::Wells;
    static constexpr int Channels = WellSeries::Channels;

    Plate(); // every well unnamed and unkn, every channel used with its dye's name as target

    std::array<Sample, Wells> wells;
    std::array<ChannelTarget, Channels> targets;

    // Nothing set: no run or export has anything of the operator's to carry.
    bool IsBlank() const;
    bool operator==(const Plate&) const = default;
};

// The well's sample name as labels and files carry it: its own, else "Well N" (well from 0).
std::string SampleName(const Plate& plate, int well);

// Where the wells stand: rows of up to eight, well 0 at the top left, as the curve window's
// well boxes stand.
struct PlateLayout {
    static constexpr int MaxColumns = 8;
    int rows = 0;
    int columns = 0;
};
PlateLayout LayoutOf(int nWells);

// What makes the plate unfit to store, in the operator's terms ("Well 3: a standard (std) needs
// a positive quantity"); empty when it is fit.
std::string PlateProblem(const Plate& plate);

} // namespace tavrion
