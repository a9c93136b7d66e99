/*
 * Reduces a calibration to a System ID and chip ids, and decides whether two such identities can
 * belong to one instrument. System IDs conflict only when both are present and differ; chip ids
 * are compared position by position over the channels both sides have. The outcome is text: empty
 * for a match, otherwise a warning that describes both sides.
 */
#include "sensor/InstrumentIdentity.h"

#include <algorithm>

#include "sensor/FlashImage.h"

namespace tavrion {

namespace {

std::string Describe(const InstrumentIdentity& identity) {
    std::string text =
        (identity.systemId.empty() ? "without System ID" : identity.systemId) + " (chips";
    for (const std::string& chip : identity.chipIds)
        text += " " + chip;
    return text + ")";
}

} // namespace

InstrumentIdentity IdentityOf(const DataPositions& table, const TrimSet& trim) {
    // A positions file without its [SYSTEM ID] names no instrument.
    const bool named = table.version != 0 ? !table.modelText.empty() : table.model != 0;
    InstrumentIdentity identity{named ? SystemIdentification(table) : std::string(), {}};
    // The channel count indexes trim.Chips, so it is limited to the slots there are; a negative
    // count gives no chip ids.
    const int channels = std::clamp<int>(table.nchannels, 0, TrimSlots);
    for (int c = 0; c < channels; ++c)
        identity.chipIds.push_back(ChipIdOf(trim.Chips[static_cast<std::size_t>(c)]));
    return identity;
}

std::string CalibrationMismatch(const InstrumentIdentity& inForce,
                                const InstrumentIdentity& attached) {
    const bool sameSystem = inForce.systemId.empty() || attached.systemId.empty() ||
                            inForce.systemId == attached.systemId;
    // A calibration for fewer channels than the instrument has is still its own.
    const std::size_t shared = std::min(inForce.chipIds.size(), attached.chipIds.size());
    // With three chips in force and four attached, the first three must agree in order. If either
    // list is empty, the chips count as matching.
    if (sameSystem && std::equal(inForce.chipIds.begin(), inForce.chipIds.begin() + shared,
                                 attached.chipIds.begin()))
        return {};
    return "The trim data in force are of instrument " + Describe(inForce) +
           ", not of the instrument attached, " + Describe(attached) +
           ": its frames would be corrected with another instrument's calibration. Read trim "
           "data from Flash to use the instrument's own.";
}

} // namespace tavrion
