/*
 * Drives the emulated sensor board through the same packets the program sends and then looks at
 * the state they leave behind. A command built into a packet goes to the firmware, which answers
 * at once, and the tests compare either that answer or the chips' registers and the board's
 * settings. Commands for a chip act on the one selected last, so the order of the packets matters.
 */
#include "sim/Firmware.h"

#include <gtest/gtest.h>

#include <functional>
#include <span>

#include "link/Commands.h"
#include "sim/FirmwareError.h"

namespace tavrion::sim {
namespace {

using SR = commands::SensorRegister;

class SensorEmulationTest : public ::testing::Test {
  protected:
    Firmware firmware;

    // Builds a packet as the program does and hands it to the firmware; returns its reply.
    PacketBytes Send(const std::function<void(TxPacket&)>& build) {
        TxPacket tx;
        build(tx);
        // ASSERT needs a function returning void, so a wrong number of replies is recorded with
        // EXPECT and an empty packet stands in when there is none.
        const auto replies = firmware.Receive(tx.Bytes);
        EXPECT_EQ(replies.size(), 1U);
        return replies.empty() ? PacketBytes{} : replies.front();
    }
    void Select(std::uint8_t index) {
        Send([&](TxPacket& tx) { commands::ChipSelection(tx, index); });
    }
    void Write(SR reg, std::uint8_t value) {
        Send([&](TxPacket& tx) { commands::RegisterWrite(tx, reg, value); });
    }
    const ChipState& Chip(std::size_t index) const { return firmware.Sensor().chips[index]; }
    // Takes the reference from a fresh emulation, so comparisons with it follow the defaults if
    // those change.
    static ChipState AfterReset() { return SensorEmulation().State().chips[0]; }
};

TEST_F(SensorEmulationTest, ChipSelectionDecidesWhichChipPerChipCommandsReach) {
    Select(2);
    Write(SR::V20, 0x0B);
    Write(SR::Switch, 1);
    Send([](TxPacket& tx) { commands::IntegrationTime(tx, 12.5); });
    Select(7); // no such chip: the selection stays
    // Sent after the refused selection, this write has to land in chip 2, where it is looked for
    // below.
    Write(SR::Range, 0x03);

    EXPECT_EQ(firmware.Sensor().selectedChip, 2);
    EXPECT_EQ(Chip(2).Register(SR::V20), 0x0B);
    EXPECT_EQ(Chip(2).Register(SR::Range), 0x03);
    EXPECT_TRUE(Chip(2).LowGain());
    EXPECT_FLOAT_EQ(Chip(2).integrationTimeMs, 12.5F);
    for (std::size_t other : {0U, 1U, 3U}) {
        EXPECT_EQ(Chip(other).registers, AfterReset().registers) << other;
        EXPECT_FLOAT_EQ(Chip(other).integrationTimeMs, 1.0F) << other;
    }
}

// Registers and integration time belong to a chip and go back to their defaults. The selection,
// the frame size and the LEDs belong to the board and survive.
TEST_F(SensorEmulationTest, ResetRestoresEveryChipAndLeavesTheBoardsSettings) {
    Select(3);
    Write(SR::Rampgen, 0x42);
    Send([](TxPacket& tx) { commands::IntegrationTime(tx, 300); });
    Send([](TxPacket& tx) { commands::FrameSize(tx, true); });
    Send([](TxPacket& tx) { commands::LedSwitch(tx, 0x8F); });
    EXPECT_TRUE(firmware.Sensor().largeFrame);
    EXPECT_EQ(firmware.Sensor().leds, 0x8F);

    Send([](TxPacket& tx) { commands::SensorParameterReset(tx); });
    // Written out rather than taken from AfterReset(), so that an unintended change to the
    // defaults themselves is noticed.
    EXPECT_EQ(Chip(3).registers, (std::array<std::uint8_t, 10>{0x88, 0x0F, 0x08, 0x08, 0x08, 0x08,
                                                               0x00, 0x0F, 0x00, 0x00}));
    EXPECT_FLOAT_EQ(Chip(3).integrationTimeMs, 1.0F);
    EXPECT_EQ(firmware.Sensor().selectedChip, 3);
    EXPECT_TRUE(firmware.Sensor().largeFrame);
    EXPECT_EQ(firmware.Sensor().leds, 0x8F);

    Send([](TxPacket& tx) { commands::LedMask(tx, 0x82); }); // the cycler page's long form
    // Both LED commands set the same state, so the later mask replaces 0x8F.
    EXPECT_EQ(firmware.Sensor().leds, 0x82);
}

TEST_F(SensorEmulationTest, AnswersTemperatureAndRegisterReads) {
    Select(1);
    Write(SR::V15, 0x05);
    const std::pair<std::function<void(TxPacket&)>, float> temperatures[] = {
        {commands::ChipTemperatureRead, 31.5F}, {commands::PcrTemperatureRead, 25.0F}};
    for (const auto& [build, celsius] : temperatures) {
        SCOPED_TRACE(celsius);
        const PacketBytes reply = Send(build);
        // Byte 1 of a reply is the error code, 0 for success, and the data starts at byte 5.
        EXPECT_EQ(reply[1], 0);
        EXPECT_FLOAT_EQ(GetFloat32(std::span(reply).subspan(5, 4)), celsius);
    }
    // The reply repeats the command in byte 2 and the type in byte 4; the register's value follows
    // in byte 5.
    const PacketBytes v15 = Send([](TxPacket& tx) { commands::DebugPacket(tx, "04", "05", "00"); });
    EXPECT_EQ(v15[2], 0x04);
    EXPECT_EQ(v15[4], 0x05);
    EXPECT_EQ(v15[5], 0x05);
}

TEST_F(SensorEmulationTest, MalformedPacketChangesNothing) {
    TxPacket tx;
    commands::RegisterWrite(tx, SR::V20, 0x0C);
    // Changed after the packet was built, so content and checksum no longer agree. The firmware
    // still answers once, with the error code, and leaves chip 0 as it was.
    ++tx.Bytes[5]; // checksum
    const auto replies = firmware.Receive(tx.Bytes);
    ASSERT_EQ(replies.size(), 1U);
    EXPECT_EQ(replies[0][1], static_cast<std::uint8_t>(FirmwareError::BadChecksum));
    EXPECT_EQ(Chip(0).registers, AfterReset().registers);
}

} // namespace
} // namespace tavrion::sim
