/*
 * Starts the whole main dialog over the virtual instrument and checks which trim reaches the
 * sensor chips. One test starts with the installed trim file, the other without it, so that the
 * trim has to come from the instrument's flash after the operator agrees. In both, the working
 * folder must exist before the instrument and the dialog are built, and OnInitDialog does the work
 * under test.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "shell/CTavrionDlg.h"
#include "sim/VirtualInstrument.h"
#include "support/FakeToolkit.h"
#include "support/WorkingFolder.h"

namespace tavrion {
namespace {

using SR = commands::SensorRegister;

TEST(SensorStartup, EveryChipHoldsItsTrimSlotAfterStartUp) {
    testing::WorkingFolder folder(testing::WorkingFolder::Contents::InstalledAssets);
    testing::FakeToolkit toolkit;
    sim::VirtualInstrument instrument{toolkit};
    CTavrionDlg dlg{toolkit, instrument};
    dlg.OnInitDialog();

    const sim::SensorState& sensor = instrument.Sensor();
    for (int slot = 0; slot < TrimSlots; ++slot) {
        SCOPED_TRACE(slot);
        const TrimChip& trim = dlg.Calibration.mainTrim.Chips[static_cast<std::size_t>(slot)];
        const sim::ChipState& chip = sensor.chips[static_cast<std::size_t>(slot)];
        // After start-up each chip runs at high gain with the shortest time, so V20 is compared
        // with the high-gain value of the slot.
        EXPECT_EQ(chip.Register(SR::Rampgen), trim.Rampgen);
        EXPECT_EQ(chip.Register(SR::Range), trim.Range);
        EXPECT_EQ(chip.Register(SR::V15), trim.AutoV15);
        EXPECT_EQ(chip.Register(SR::V20), trim.AutoV20_hg);
        EXPECT_FALSE(chip.LowGain());
        EXPECT_FLOAT_EQ(chip.integrationTimeMs, 1.0F);
    }
    // A fixed value from the installed file. The loop alone would also pass if the trim and the
    // chips both held the same wrong numbers.
    EXPECT_EQ(sensor.chips[3].Register(SR::Rampgen), 0x89) << "slot D of the installed trim";
    EXPECT_EQ(dlg.Trim.Sensor.CurrentIntTime, (std::array{1.0F, 1.0F, 1.0F, 1.0F}));
    EXPECT_EQ(dlg.Trim.ReadChannelMask(), 0x0F) << "the installed configuration's channels";
    EXPECT_TRUE(dlg.Trim.ChanEnabled[3]) << "the position file configures four channels";
}

TEST(SensorStartup, WithoutATrimFileTheFlashTrimReachesTheChips) {
    testing::WorkingFolder folder(testing::WorkingFolder::Contents::InstalledAssets);
    testing::FakeToolkit toolkit;
    // The instrument's flash holds the factory calibration; the program's trim file is gone.
    sim::VirtualInstrument instrument{toolkit};
    // Removed only after the instrument is built, since a new instrument takes its factory
    // calibration from the working folder.
    std::filesystem::remove("Trim/trim.dat");
    TrimSet factory;
    // The expected values are read from the assets directory, because the working folder's copy is
    // gone. Parsing must follow loading, as it fills the chip slots compared below.
    ASSERT_TRUE(factory.LoadTrimFile(TAVRION_ASSETS_DIR "/Trim/trim.dat"));
    factory.ParseTrimBlocks(0);

    // The answer has to be waiting before OnInitDialog, which asks the question.
    toolkit.answers = {MessageAnswer::Yes}; // "Read trim data from Flash?"
    CTavrionDlg dlg{toolkit, instrument};
    dlg.OnInitDialog();

    EXPECT_EQ(toolkit.shown.at(0).text, "Read trim data from Flash?");
    EXPECT_TRUE(dlg.TrimLoaded) << "the flash's trim is in force";
    // The pointer must name the flash set itself; mainTrim stays out of use.
    EXPECT_EQ(dlg.Calibration.currentTrim, &dlg.Calibration.flashTrim);
    EXPECT_EQ(dlg.IdentityText, "System ID: T-24-117");
    for (int slot = 0; slot < TrimSlots; ++slot) {
        SCOPED_TRACE(slot);
        const TrimChip& trim = factory.Chips[static_cast<std::size_t>(slot)];
        const sim::ChipState& chip = instrument.Sensor().chips[static_cast<std::size_t>(slot)];
        EXPECT_EQ(dlg.Calibration.flashTrim.Chips[static_cast<std::size_t>(slot)].Version, 3);
        EXPECT_EQ(chip.Register(SR::Rampgen), trim.Rampgen);
        EXPECT_EQ(chip.Register(SR::V20), trim.AutoV20_hg);
    }
    EXPECT_EQ(instrument.Sensor().chips[0].Register(SR::Rampgen), 0x86) << "not the default 0x88";
}

} // namespace
} // namespace tavrion
