#pragma once

#include <span>

#include "link/CommandRelay.h"
#include "link/HidPorts.h"
#include "link/PageContext.h"
#include "link/ReplyRouter.h"
#include "sensor/CalibrationState.h"
#include "sim/VirtualInstrument.h"
#include "support/FakeToolkit.h"
#include "support/RecordingPages.h"
#include "support/WorkingFolder.h"

namespace tavrion::testing {

// The program's link to the virtual instrument as the main window builds it, in a fresh
// working folder, for tests of one page: the other pages are recording stand-ins.
struct InstrumentLink {
    explicit InstrumentLink(WorkingFolder::Contents contents = WorkingFolder::Contents::Empty)
        : folder(contents) {}

    // Routes replies to `imager` and the stand-ins and finds the instrument.
    bool Connect(ImagerTarget& imager) {
        router.SetTargets(main, imager, cycler);
        relay.SetTargets(main, imager, cycler);
        ports.SetReplyHandler([this](std::span<const std::uint8_t> r) { router.Route(r); });
        return ports.Discover();
    }

    WorkingFolder folder;
    FakeToolkit toolkit;
    sim::VirtualInstrument instrument{toolkit};
    TxPacket tx;
    RunProgress run;
    HidPorts ports{instrument, toolkit};
    ReplyRouter router{run, toolkit};
    CommandRelay relay{tx, ports, router, toolkit};
    PageContext context{tx, relay, ports, router, run, toolkit};
    CalibrationState calibration;
    CallLog log;
    RecordingMainControl main{log};
    RecordingCycler cycler{log};
};

} // namespace tavrion::testing
