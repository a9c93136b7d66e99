#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "sensor/CTrimDlg.h"
#include "support/InstrumentLink.h"

namespace tavrion::testing {

// The imager page linked to the virtual instrument as the main window links it, with a trim
// whose every register value differs from chip to chip and from the chips' reset values. The
// instrument keeps its flash in a fresh working folder.
class ImagerPageTest : public ::testing::Test, public InstrumentLink {
  protected:
    CTrimDlg page{context, calibration, main};

    void SetUp() override {
        ASSERT_TRUE(Connect(page));
        for (int slot = 0; slot < TrimSlots; ++slot) {
            TrimChip& chip = calibration.mainTrim.Chips[static_cast<std::size_t>(slot)];
            chip.Rampgen = 0x90 + slot;
            chip.Range = 0x0A + slot;
            chip.AutoV15 = 0x01 + slot;
            chip.AutoV20_hg = 0x0B + slot;
            chip.AutoV20_lg = 0x05 + slot;
        }
        calibration.currentTrim = &calibration.mainTrim;
    }

    const TrimChip& Slot(int chip) const {
        return calibration.mainTrim.Chips[static_cast<std::size_t>(chip - 1)];
    }
    const sim::ChipState& Chip(int chip) const {
        return instrument.Sensor().chips[static_cast<std::size_t>(chip - 1)];
    }

    // Command and type bytes ("01 20") of every packet sent while `action` ran.
    std::vector<std::string> CommandTypes(const std::function<void()>& action) {
        std::vector<std::string> commands;
        for (const std::string& packet : Sent(action))
            commands.push_back(packet.substr(3, 2) + " " + packet.substr(9, 2));
        return commands;
    }
};

} // namespace tavrion::testing
