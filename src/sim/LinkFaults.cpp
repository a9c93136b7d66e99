/*
 * Applies one-shot link faults, each armed by a setter and disarmed here once it strikes.
 */
#include "sim/LinkFaults.h"

namespace tavrion::sim {

namespace {

constexpr std::uint8_t ImageCommand = 0x02;

} // namespace

void LinkFaults::Filter(const PacketBytes& packet, std::vector<PacketBytes>& replies) {
    const bool addressed = dropTo_ && dropTo_->first == packet[1] && dropTo_->second == packet[3];
    if (addressed)
        dropTo_.reset();
    if (std::exchange(dropNext_, false) || addressed)
        replies.clear();
}

bool LinkFaults::VanishesAfterReading(const PacketBytes& reply) {
    // Replies to other commands stop before the decrement; armed with 2, the first image reply
    // gives false and the second true.
    if (!rowsBeforeVanishing_ || reply[2] != ImageCommand || --*rowsBeforeVanishing_ > 0)
        return false;
    rowsBeforeVanishing_.reset();
    return true;
}

} // namespace tavrion::sim
