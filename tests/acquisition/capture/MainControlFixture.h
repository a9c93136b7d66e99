#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "shell/CTavrionDlg.h"
#include "sim/VirtualInstrument.h"
#include "support/FakeToolkit.h"
#include "support/WorkingFolder.h"

namespace tavrion::testing {

// The whole program on the virtual instrument, started in a working folder with the installed
// calibration and configuration, on the manual clock.
class MainControlFixture : public ::testing::Test {
  protected:
    MainControlFixture() { dlg.OnInitDialog(); }

    void SelectChannels(std::uint8_t mask) {
        for (std::size_t i = 0; i < 4; ++i)
            dlg.Trim.ChanChecked[i] = (mask >> i & 1U) != 0;
    }
    // The type bytes of the capture commands the instrument received from packet `from` on.
    std::vector<int> CaptureTypes(std::size_t from = 0) const {
        std::vector<int> types;
        const auto& received = instrument.ReceivedPackets();
        for (std::size_t i = from; i < received.size(); ++i)
            if (received[i][1] == 0x02)
                types.push_back(received[i][3]);
        return types;
    }
    std::size_t Packets() const { return instrument.ReceivedPackets().size(); }
    bool TimerRunning(int id) { return toolkit.TimerRunning({&page, id}); }

    WorkingFolder folder{WorkingFolder::Contents::InstalledAssets};
    FakeToolkit toolkit;
    sim::VirtualInstrument instrument{toolkit};
    CTavrionDlg dlg{toolkit, instrument};
    CGraDlg& page = dlg.Gra;
    RunProgress& run = dlg.Run;
};

} // namespace tavrion::testing
