/*
 * Tests the simulated instrument from the side of the USB connection, where the program sees two
 * HID boards. Reports written to the main board's handle reach the firmware, and the replies wait
 * in that same handle until they are read. Time comes from a fake toolkit, so timeouts and heating
 * take no real time. Faults such as a pulled plug, a lost reply, an open lid or missing main power
 * are set off directly on the instrument and then observed through reads, polls and temperatures.
 */
#include "sim/VirtualInstrument.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <utility>

#include "link/Commands.h"
#include "link/HidPorts.h"
#include "sim/FastClockToolkit.h"
#include "support/FakeToolkit.h"

namespace tavrion::sim {
namespace {

using Report = std::array<std::uint8_t, VirtualInstrument::ReportLength>;

Report ReportOf(const TxPacket& tx) {
    // A report is one byte longer than a packet. Byte 0 is the report id and stays 0, so
    // everything in the packet moves up by one.
    Report report{};
    std::copy(tx.Bytes.begin(), tx.Bytes.end(), report.begin() + 1);
    return report;
}

Report FanOn() {
    TxPacket tx;
    commands::Fan(tx, true);
    return ReportOf(tx);
}

Report VersionQuery() {
    TxPacket tx;
    commands::FirmwareVersionQuery(tx);
    return ReportOf(tx);
}

class VirtualInstrumentTest : public ::testing::Test {
  protected:
    std::unique_ptr<HidDevice> Open(std::string_view path) {
        return instrument.Open(std::string(path));
    }

    tavrion::testing::FakeToolkit toolkit;
    VirtualInstrument instrument{toolkit};
    // Comes last because Open uses the instrument, which in turn needs the toolkit. Members are
    // destroyed in reverse, so this handle goes before either of them.
    std::unique_ptr<HidDevice> mainBoard = Open(VirtualInstrument::MainBoardPath);
};

TEST_F(VirtualInstrumentTest, EnumeratesBothBoards) {
    const auto devices = instrument.Enumerate();
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[0].path, VirtualInstrument::MainBoardPath);
    EXPECT_EQ(devices[0].vendorId, 0x0683);
    EXPECT_EQ(devices[0].productId, 0x5850);
    EXPECT_EQ(devices[1].path, VirtualInstrument::ImagingBoardPath);
    EXPECT_EQ(devices[1].vendorId, 0x0483);
    EXPECT_EQ(devices[1].productId, 0x5750);
    for (const auto& device : devices) {
        EXPECT_EQ(device.inputReportLength, 65u);
        EXPECT_EQ(device.outputReportLength, 65u);
        EXPECT_NE(Open(device.path), nullptr);
    }
    EXPECT_EQ(Open("sim:other"), nullptr);
}

TEST_F(VirtualInstrumentTest, RepliesWaitInTheWritingHandleInOrder) {
    // A second handle to the same board, to show that replies go to the one that wrote.
    const auto otherHandle = Open(VirtualInstrument::MainBoardPath);
    const Report fan = FanOn();
    const Report version = VersionQuery();
    ASSERT_TRUE(mainBoard->Write(fan));
    ASSERT_TRUE(mainBoard->Write(version));
    ASSERT_EQ(instrument.ReceivedPackets().size(), 2u);
    // Received packets are kept without the report id, so the comparison starts at the report's
    // second byte.
    EXPECT_TRUE(std::equal(fan.begin() + 1, fan.end(), instrument.ReceivedPackets()[0].begin()));

    Report report;
    // Filled with a foreign value, so that the 0 expected in byte 0 must come from the read.
    report.fill(0xEE);
    EXPECT_EQ(otherHandle->Read(report, 100), HidReadResult::TimedOut);
    // The fan's reply comes before the version's, as they were written.
    for (std::uint8_t type : {0x03, 0x27}) {
        ASSERT_EQ(mainBoard->Read(report, 100), HidReadResult::Completed);
        EXPECT_EQ(report[0], 0x00); // report id
        EXPECT_EQ(report[1], 0xAA);
        EXPECT_EQ(report[5], type);
    }
    EXPECT_EQ(mainBoard->Read(report, 100), HidReadResult::TimedOut);
}

TEST_F(VirtualInstrumentTest, ReadWithoutReplyWaitsOnTheProgramClock) {
    Report report{};
    EXPECT_EQ(mainBoard->Read(report, 50000), HidReadResult::TimedOut);
    // The wait moves the fake clock by the full timeout instead of blocking the test for 50 s.
    EXPECT_EQ(toolkit.SteadyMilliseconds(), 50000);
}

TEST_F(VirtualInstrumentTest, RefusesReportsOfAnotherShape) {
    const Report report = FanOn();
    // One byte short of the 65 that a report must have.
    EXPECT_FALSE(mainBoard->Write(std::span(report).first(64)));
    Report withReportId = report;
    withReportId[0] = 0x01;
    EXPECT_FALSE(mainBoard->Write(withReportId));
    // A refused report must not reach the firmware either.
    EXPECT_TRUE(instrument.ReceivedPackets().empty());
}

TEST_F(VirtualInstrumentTest, ImagingBoardTakesWritesAndNeverAnswers) {
    const auto imaging = Open(VirtualInstrument::ImagingBoardPath);
    EXPECT_TRUE(imaging->Write(FanOn()));
    EXPECT_TRUE(instrument.ReceivedPackets().empty());
    Report report{};
    EXPECT_EQ(imaging->Read(report, 10), HidReadResult::TimedOut);
}

TEST_F(VirtualInstrumentTest, UnplugAndReplugNotifyAndKillOldHandles) {
    std::vector<DeviceNotice> notices;
    instrument.SetNoticeHandler([&](DeviceNotice n) { notices.push_back(n); });
    // Leaves a reply waiting in the handle, so the failed read below shows that it went with the
    // plug.
    ASSERT_TRUE(mainBoard->Write(FanOn()));

    instrument.Unplug();
    instrument.Unplug(); // already gone: no second notice
    EXPECT_TRUE(instrument.Enumerate().empty());
    EXPECT_EQ(Open(VirtualInstrument::MainBoardPath), nullptr);

    instrument.PlugIn();
    EXPECT_EQ(notices, (std::vector{DeviceNotice::RemovalComplete, DeviceNotice::Arrival}));
    EXPECT_EQ(instrument.Enumerate().size(), 2u);

    Report report{};
    // Plugging in again does not revive a handle from before; the board has to be opened anew.
    EXPECT_EQ(mainBoard->Read(report, 10), HidReadResult::Failed); // its reply is lost too
    EXPECT_FALSE(mainBoard->Write(FanOn()));
    const auto reopened = Open(VirtualInstrument::MainBoardPath);
    ASSERT_TRUE(reopened->Write(FanOn()));
    EXPECT_EQ(reopened->Read(report, 10), HidReadResult::Completed);
}

TEST_F(VirtualInstrumentTest, DroppedReplyTimesOutTheMainBoardPort) {
    HidPorts ports(instrument, toolkit);
    int replies = 0;
    ports.SetReplyHandler([&](std::span<const std::uint8_t>) { ++replies; });
    TxPacket tx;
    commands::FirmwareVersionQuery(tx);
    ASSERT_TRUE(ports.Discover());
    ports.WriteTemHid(tx);
    ports.ReadTemHid();
    ASSERT_EQ(replies, 1);

    // Affects one reply: the request still arrives and is counted among the received packets.
    instrument.DropNextReply();
    ports.WriteTemHid(tx);
    ports.ReadTemHid();
    EXPECT_EQ(replies, 1);
    EXPECT_EQ(ports.StatusText, "Temperature HID ReadFile timeout");
    EXPECT_FALSE(ports.HidConnected);
    // The clock moved by one timeout in all, so the first, answered read took no time.
    EXPECT_EQ(toolkit.SteadyMilliseconds(), ReadTimeoutMs);

    ports.WriteTemHid(tx);
    // Still the two requests from before: after the timeout the port counts as disconnected and
    // sends nothing until Discover finds the board again.
    EXPECT_EQ(instrument.ReceivedPackets().size(), 2u);

    ASSERT_TRUE(ports.Discover());
    ports.WriteTemHid(tx);
    ports.ReadTemHid();
    EXPECT_EQ(instrument.ReceivedPackets().size(), 3u);
    EXPECT_EQ(replies, 2); // only the next request was dropped
}

Report StartRunFrame() {
    // No lid temperature or steps are sent before it, so the run takes what the board holds by
    // default.
    TxPacket tx;
    commands::RunFrame(tx, {true, 2, 95.0F, 30, 50.0F, 10});
    return ReportOf(tx);
}

// The lid and power poll's flags: bit 0 lid open, bit 1 main power off.
std::uint8_t LidAndPowerFlags(HidDevice& board) {
    TxPacket tx;
    commands::LidAndPowerPoll(tx);
    Report report{};
    EXPECT_TRUE(board.Write(ReportOf(tx)));
    EXPECT_EQ(board.Read(report, 10), HidReadResult::Completed);
    // Byte 5 of the packet, its first data byte, moved up by one for the report id.
    return report[6];
}

TEST_F(VirtualInstrumentTest, OnAFastClockTheThermalBoardRunsTheSpeedTimesFaster) {
    tavrion::testing::FakeToolkit realClock;
    FastClockToolkit fastToolkit(realClock, 10);
    VirtualInstrument fast(fastToolkit);
    const auto fastBoard = fast.Open(std::string(VirtualInstrument::MainBoardPath));
    ASSERT_TRUE(mainBoard->Write(StartRunFrame()));
    ASSERT_TRUE(fastBoard->Write(StartRunFrame()));

    for (int i = 0; i < 300; ++i) // chopped in 100 ms, 30 s in all
        toolkit.Advance(100);
    // At ten times the speed 3000 ms become the same 30 s that the other clock covered in 300
    // pieces. The temperatures below must be exactly equal, so the result may not depend on how
    // the time was divided.
    realClock.Advance(3000);
    EXPECT_GT(instrument.Thermal().LidCelsius(), 60.0);
    EXPECT_EQ(instrument.Thermal().LidCelsius(), fast.Thermal().LidCelsius());
    EXPECT_EQ(instrument.Thermal().AuxCelsius(), fast.Thermal().AuxCelsius());
}

TEST_F(VirtualInstrumentTest, LidAndMainPowerFaultsShowInTheirPollAndStopTheHeaters) {
    ASSERT_TRUE(mainBoard->Write(StartRunFrame()));
    Report ack{};
    // Takes the run frame's reply out of the handle. Otherwise the first poll would read it
    // instead of its own, as replies come in order.
    ASSERT_EQ(mainBoard->Read(ack, 10), HidReadResult::Completed);
    toolkit.Advance(20000);
    const double heated = instrument.Thermal().LidCelsius();

    // Each fault builds on the state the one before left: lid open gives 1, power off as well
    // gives 3, closing the lid leaves 2 and restoring the power 0.
    const std::pair<std::function<void()>, std::uint8_t> faults[] = {
        {[&] { instrument.OpenLid(); }, 0x01},
        {[&] { instrument.CutMainPower(); }, 0x03},
        {[&] { instrument.CloseLid(); }, 0x02},
        {[&] { instrument.RestoreMainPower(); }, 0x00},
    };
    for (const auto& [fault, flags] : faults) {
        fault();
        EXPECT_EQ(LidAndPowerFlags(*mainBoard), flags);
    }
    instrument.OpenLid();
    toolkit.Advance(5000);
    EXPECT_LT(instrument.Thermal().LidCelsius(), heated) << "no lid heating with the lid open";
    instrument.CloseLid();
    toolkit.Advance(5000);
    // The run was not ended by the open lid: once closed, the lid heats on past its earlier
    // temperature without a new start.
    EXPECT_GT(instrument.Thermal().LidCelsius(), heated);
}

} // namespace
} // namespace tavrion::sim
