#pragma once

#include <string>
#include <vector>

#include "plate/DataPositions.h"
#include "sensor/TrimSet.h"

namespace tavrion {

// Whose calibration this is: the instrument's System ID and the ids of the chips of its
// channels, in the form the flash keeps them (letter then number, "A2307").
struct InstrumentIdentity {
    std::string systemId; // empty: not named
    std::vector<std::string> chipIds;
};

InstrumentIdentity IdentityOf(const DataPositions& table, const TrimSet& trim);

// Empty when a calibration of `inForce` belongs to the instrument `attached`; otherwise the
// warning that says whose it is.
std::string CalibrationMismatch(const InstrumentIdentity& inForce,
                                const InstrumentIdentity& attached);

} // namespace tavrion
