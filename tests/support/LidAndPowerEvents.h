#pragma once

#include "sim/VirtualInstrument.h"
#include "support/FakeToolkit.h"

namespace tavrion::testing {

// With "Test Lid and main power" polling: a poll of the closed lid, the lid opened and closed
// twice, then the main power cut and restored, each state held for one poll.
inline void CloseLidTwiceAndRestorePower(sim::VirtualInstrument& instrument,
                                         FakeToolkit& toolkit) {
    constexpr long long PollMs = 300;
    toolkit.Advance(PollMs);
    for (int i = 0; i < 2; ++i) {
        instrument.OpenLid();
        toolkit.Advance(PollMs);
        instrument.CloseLid();
        toolkit.Advance(PollMs);
    }
    instrument.CutMainPower();
    toolkit.Advance(PollMs);
    instrument.RestoreMainPower();
    toolkit.Advance(PollMs);
}

} // namespace tavrion::testing
