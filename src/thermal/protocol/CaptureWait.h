#pragma once

#include "thermal/protocol/ProtocolText.h"

namespace tavrion {

// The longest a run waits for its next capture before it counts the instrument as stuck, in
// seconds. The board reaches the first capture point after warming the lid and the block and
// the initial denaturation, and each further one a cycle (or, in a melt, a degree) later; the
// bound is twice the protocol's own time with the warm-up on top, so a slow ramp never trips
// it and a board that never gets there ends the run within minutes.
long long CaptureWaitSeconds(const ProtocolTexts& protocol, int estCycleSeconds, bool melt);

} // namespace tavrion
