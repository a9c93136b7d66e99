#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "common/TextFormat.h"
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
    bool Connect(ImagerTarget& imager) { return Connect(imager, cycler); }
    // Routes replies to the two pages and the main-control stand-in and finds the instrument.
    bool Connect(ImagerTarget& imager, CyclerTarget& cyclerPage) {
        router.SetTargets(main, imager, cyclerPage);
        relay.SetTargets(main, imager, cyclerPage);
        ports.SetReplyHandler([this](std::span<const std::uint8_t> r) { router.Route(r); });
        return ports.Discover();
    }

    // The packets the instrument received while `action` ran, as a trace shows them, up to
    // the trailer.
    std::vector<std::string> Sent(const std::function<void()>& action) {
        const std::size_t before = instrument.ReceivedPackets().size();
        action();
        std::vector<std::string> sent;
        const auto& received = instrument.ReceivedPackets();
        for (std::size_t i = before; i < received.size(); ++i)
            sent.push_back(Hex(received[i]));
        return sent;
    }

    static std::string Hex(const PacketBytes& packet) {
        std::size_t end = packet.size();
        while (end > 0 && packet[end - 1] == 0)
            --end;
        std::string text;
        for (std::size_t i = 0; i < end; ++i)
            text += Format(i == 0 ? "%02X" : " %02X", packet[i]);
        return text;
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
