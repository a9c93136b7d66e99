#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "link/Packet.h"

namespace tavrion::sim {

// Faults of the link itself, on request: a reply that never comes, and boards that vanish in
// the middle of a frame.
class LinkFaults {
  public:
    // The reply to the next packet never comes.
    void DropNextReply() { dropNext_ = true; }
    // The reply to the next packet of this command and type never comes; others are answered.
    void DropNextReplyTo(std::uint8_t command, std::uint8_t type) {
        dropTo_ = std::make_pair(command, type);
    }
    // The boards vanish once the program has read `rows` more image rows.
    void VanishAfterImageRows(int rows) { rowsBeforeVanishing_ = rows; }

    // The replies to `packet` that are sent, the dropped ones taken out.
    void Filter(const PacketBytes& packet, std::vector<PacketBytes>& replies);
    // The program read `reply`; true when the boards vanish now.
    bool VanishesAfterReading(const PacketBytes& reply);

  private:
    bool dropNext_ = false;
    std::optional<std::pair<std::uint8_t, std::uint8_t>> dropTo_;
    std::optional<int> rowsBeforeVanishing_;
};

} // namespace tavrion::sim
