#pragma once

#include "link/CommandRelay.h"
#include "link/PageContext.h"

namespace tavrion {

// How the main window relays a packet of the imager page (its `TrimFlag`).
enum TrimRelayMode : int {
    RegisterMode = 1,        // register writes, chip selection, resets, LEDs, reads
    IntegrationTimeMode = 2, // integration times and the Sensor1-Sensor4 chip selection
    FlashReadMode = 3,       // reads on while further flash pages are expected
};

// Hands the filled transmit packet to the main window; returns once the reply was handled.
inline void RelayTrim(PageContext& context, TrimRelayMode mode) {
    context.relay.TrimFlag = mode;
    context.relay.OnTrimRelay();
}

} // namespace tavrion
