#pragma once

#include <functional>

#include "link/Packet.h"
#include "link/PageContext.h"

namespace tavrion {

// Fills the transmit packet and hands it to the cycler relay in mode 1: the call returns once
// the packet was written and its reply read and routed.
void SendCyclerCommand(PageContext& context, const std::function<void(TxPacket&)>& build);

// The two packets of one settings button: the second is built only after the first one's reply
// was handled and the board was given its 100 ms.
void SendCyclerPair(PageContext& context, const std::function<void(TxPacket&)>& first,
                    const std::function<void(TxPacket&)>& second);

} // namespace tavrion
