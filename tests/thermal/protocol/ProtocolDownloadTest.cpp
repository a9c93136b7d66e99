/*
 * Starts, stops and resets a run on the operation page and checks the packets sent, the simulated
 * milliseconds spent waiting and the run state left behind. Three sets of values matter
 * throughout: the texts in the boxes, the texts already accepted, and the values last sent. A
 * start reads most values from the boxes, compares them with those last sent and records what it
 * used. A stop also reads the boxes but leaves that record alone. Tests change the page first,
 * then mark the packet log and clock, so only the action under test is measured.
 */
#include <gtest/gtest.h>

#include <functional>

#include "CyclerPageFixture.h"

namespace tavrion::testing {
namespace {

using F = ProtocolField;
using Packets = std::vector<std::string>;

// Step records: float32 temperature, BE16 seconds, float32 ramp rate when ramps are sent.
const std::string Den = "00 00 BE 42 00 0F";
const std::string Ann = "00 00 70 42 00 14"; // 60 °C, 20 s: annealing, annealing2, extension
const std::string DenRamp = " 00 00 A0 40";
const std::string AnnRamp = " 00 00 00 40";

// The expected strings in these tests stop at the end of the payload. The third byte counts what
// follows it, here 05 for 24 0F 00 00 00.
const std::string ChannelSelection = "AA 01 05 24 0F 00 00 00";
const std::string HotLid = "AA 10 0C 01 01 00 00 D2 42 00 00 00 00 00 00";
// The second payload byte is 01 for a start and 00 for a stop. After it come 50 cycles (32), 95 °C
// for 120 s (00 78) and the hold of 50 °C for 10 s (00 0A).
const std::string RunFrame = "AA 13 10 04 01 32 00 00 00 BE 42 00 78 00 00 48 42 00 0A";
// The length follows from the steps: 4 header bytes plus 4 records of 10 bytes make 44, or 2C.
// Without ramp rates the records shrink to 6 bytes, giving 1C, and the first header byte changes
// from 09 to 03. This string is built from the constants above at start-up, so it has to stay
// below them.
const std::string FourStepsWithRamps = "AA 13 2C 09 03 01 04 " + Den + DenRamp + " " + Ann +
                                       AnnRamp + " " + Ann + AnnRamp + " " + Ann + AnnRamp;

struct StartCase {
    // Becomes part of the generated test name, so it may hold only letters, digits and underscores
    // and must be unique in the list.
    const char* name;
    // Writes straight into the page and run state without going through the box handlers, so a
    // changed box text does not become an accepted text.
    std::function<void(COperationDlg&, RunProgress&)> setUp;
    Packets packets;
    long long waitedMs;
    int totalCycles;
};

// The page fixture is already a test class, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second test base.
class StartRunTest : public CyclerPageFixture, public ::testing::WithParamInterface<StartCase> {};

// The whole packet list is compared, so a missing, extra or reordered packet fails the case. The
// wait is simulated time and must match to the millisecond.
TEST_P(StartRunTest, SendsTheProtocolPacketByPacketWithItsWaits) {
    const StartCase& c = GetParam();
    c.setUp(page, link.run);
    MarkPackets();
    const long long start = Now();
    page.Start();
    EXPECT_EQ(PacketsSinceMark(), c.packets);
    EXPECT_EQ(Now() - start, c.waitedMs);
    EXPECT_TRUE(link.run.CyclerRunning);
    EXPECT_EQ(link.run.TotalCycles, c.totalCycles);
    EXPECT_FALSE(page.OvershootPending);
}

// For the case that starts with the page exactly as the fixture opened it.
void Nothing(COperationDlg&, RunProgress&) {}

INSTANTIATE_TEST_SUITE_P(
    Protocols, StartRunTest,
    ::testing::Values(
        StartCase{"FourStepsWithRamps",
                  Nothing,
                  {ChannelSelection, HotLid, FourStepsWithRamps, RunFrame},
                  2000,
                  50},
        StartCase{"MaxRampSendsNoRampRates",
                  [](COperationDlg& page, RunProgress&) { page.Switches.MaxRamp = true; },
                  {ChannelSelection, HotLid,
                   "AA 13 1C 03 03 01 04 " + Den + " " + Ann + " " + Ann + " " + Ann, RunFrame},
                  2000,
                  50},
        StartCase{
            "ThreeStepsWithoutAnnealing2",
            [](COperationDlg& page, RunProgress&) { page.Switches.Annealing2Enabled = false; },
            {ChannelSelection, HotLid,
             "AA 13 22 09 03 01 03 " + Den + DenRamp + " " + Ann + AnnRamp + " " + Ann + AnnRamp,
             RunFrame},
            2000,
            50},
        StartCase{"TwoSteps",
                  [](COperationDlg& page, RunProgress&) {
                      // With annealing2 and extension both off, only denaturing and annealing
                      // remain: 4 + 2 × 10 = 24 bytes, or 18. The ramp rates stay in the records
                      // because max ramp is off as well.
                      page.Switches = {false, false, false};
                  },
                  {ChannelSelection, HotLid,
                   "AA 13 18 09 03 01 02 " + Den + DenRamp + " " + Ann + AnnRamp, RunFrame},
                  2000,
                  50},
        // A loaded configuration may leave extension off under annealing2.
        StartCase{"Annealing2KeepsTheExtensionStep",
                  [](COperationDlg& page, RunProgress&) { page.Switches.ExtensionEnabled = false; },
                  {ChannelSelection, HotLid, FourStepsWithRamps, RunFrame},
                  2000,
                  50},
        // Changes of 0.01 or less keep the value sent before.
        StartCase{"SmallChangesKeepTheSentValues",
                  [](COperationDlg& page, RunProgress&) {
                      // Each text is 0.005 away from the value held as sent (95, 5 and 95), within
                      // the 0.01 tolerance, so the packets are the same as for the untouched
                      // protocol.
                      page.FieldText[F::DenTemp] = "95.005";
                      page.FieldText[F::DenRamp] = "4.995";
                      page.FieldText[F::InitDenTemp] = "94.995";
                  },
                  {ChannelSelection, HotLid, FourStepsWithRamps, RunFrame},
                  2000,
                  50},
        StartCase{"LargerChangesAreSent",
                  [](COperationDlg& page, RunProgress&) {
                      // Text after the number is ignored. 95.02 differs from 95 by more than 0.01,
                      // so it is sent, as 3D 0A BE 42.
                      page.FieldText[F::DenTemp] = "95.02abc";
                      page.FieldText[F::Cycles] = "100";
                      // Whole seconds are cut off, not rounded: 12.7 goes out as 0C.
                      page.FieldText[F::HoldTime] = "12.7";
                  },
                  {ChannelSelection, HotLid,
                   "AA 13 2C 09 03 01 04 3D 0A BE 42 00 0F" + DenRamp + " " + Ann + AnnRamp + " " +
                       Ann + AnnRamp + " " + Ann + AnnRamp,
                   "AA 13 10 04 01 64 00 00 00 BE 42 00 78 00 00 48 42 00 0C"},
                  2000,
                  100},
        // The hot lid is read from the accepted text, the rest from the boxes.
        StartCase{"HotLidFromTheAcceptedText",
                  [](COperationDlg& page, RunProgress&) { page.FieldText[F::HotLidTemp] = "90"; },
                  {ChannelSelection, HotLid, FourStepsWithRamps, RunFrame},
                  2000,
                  50},
        StartCase{"MeltRunSendsOnlyTheRange",
                  [](COperationDlg&, RunProgress& run) { run.MeltRunFlag = true; },
                  {ChannelSelection, "AA 13 0E 0B 01 00 00 70 42 00 00 BE 42 00 00 80 3F"},
                  1000,
                  0},
        StartCase{"PendingOvershootIsCommittedFirst",
                  [](COperationDlg& page, RunProgress&) {
                      // Lands in the third float of the overshoot packet, 00 00 40 40. That packet
                      // follows the channel selection and precedes the hot lid, and its commit
                      // adds 100 ms to the usual 2000.
                      page.FieldText[F::OverCoolTime] = "3";
                      page.OvershootPending = true;
                  },
                  {ChannelSelection,
                   "AA 13 12 08 00 00 00 A0 40 00 00 80 40 00 00 40 40 00 00 80 40", HotLid,
                   FourStepsWithRamps, RunFrame},
                  2100,
                  50}),
    [](const auto& info) { return std::string(info.param.name); });

// These values are the baseline for the next start's 0.01 comparison, so they must match what went
// out, for changed and untouched boxes alike.
TEST_F(CyclerPageFixture, StartRunRemembersWhatItSent) {
    page.FieldText[F::AnnTemp] = "55";
    page.FieldText[F::Ann2Time] = "7";
    page.Start();
    EXPECT_FLOAT_EQ(page.Sent.annealing.celsius, 55.0f);
    EXPECT_EQ(page.Sent.annealing2.seconds, 7);
    EXPECT_FLOAT_EQ(page.Sent.annealing2.celsius, 60.0f);
    EXPECT_FLOAT_EQ(page.Sent.hotLidCelsius, 105.0f);
    EXPECT_EQ(page.Sent.cycles, 50);
}

// The waits and the cycle total do not depend on the link: no packet leaves, yet the start still
// takes its full 2000 ms.
TEST_F(CyclerPageFixture, StartRunWithoutLinkStillWaits) {
    link.ports.HidConnected = false;
    MarkPackets();
    const long long start = Now();
    page.Start();
    EXPECT_TRUE(PacketsSinceMark().empty());
    EXPECT_EQ(Now() - start, 2000);
    EXPECT_EQ(link.run.TotalCycles, 50);
}

// The stopping frame has the layout of the run frame with the second payload byte cleared. It
// carries the 30 cycles (1E) and the 60 °C hold (00 00 70 42) typed after the start.
TEST_F(CyclerPageFixture, StopRunSendsTheStopAndAStoppingRunFrameFromTheBoxes) {
    page.Start();
    link.run.CycleCount = 7;
    const SentProtocol sent = page.Sent;
    page.FieldText[F::Cycles] = "30";
    page.FieldText[F::HoldTemp] = "60";
    MarkPackets();
    const long long start = Now();
    page.Stop();
    EXPECT_EQ(PacketsSinceMark(),
              (Packets{"AA 10 05 00 02 00 00 00",
                       "AA 13 10 04 00 1E 00 00 00 BE 42 00 78 00 00 70 42 00 0A"}));
    EXPECT_EQ(Now() - start, 100);
    EXPECT_FALSE(link.run.CyclerRunning);
    EXPECT_EQ(link.run.CycleCount, 0);
    // The record still describes the start, although the stopping frame carried other values.
    EXPECT_FLOAT_EQ(page.Sent.holdCelsius, sent.holdCelsius);
    EXPECT_EQ(page.Sent.cycles, sent.cycles);
}

// Without a link the stop and the overshoot commit refuse; nothing changes.
TEST_F(CyclerPageFixture, StopAndCommitRefuseWithoutLink) {
    link.ports.HidConnected = false;
    link.run.CyclerRunning = true;
    link.run.CycleCount = 3;
    page.OvershootPending = true;
    const int redraws = chart.redraws;
    page.Stop();
    page.CommitOvershoot();
    EXPECT_EQ(link.toolkit.ShownTexts(),
              (std::vector<std::string>{"Kymo8 Device Not Attached", "Kymo8 Device Not Attached"}));
    EXPECT_TRUE(link.run.CyclerRunning);
    EXPECT_EQ(link.run.CycleCount, 3);
    EXPECT_TRUE(page.OvershootPending);
    EXPECT_EQ(chart.redraws, redraws);
    // Refusing takes no simulated time either; the 100 ms wait belongs to a real send.
    EXPECT_EQ(Now(), 0);
}

// A zero is sent like any other value: the overheat time fills the first float with four zero
// bytes, and the other three stay at 4.0 (00 00 80 40).
TEST_F(CyclerPageFixture, CommitOvershootSendsTheBoxesWaitsRedrawsAndClearsTheFlag) {
    page.FieldText[F::OverHeatTime] = "0";
    page.OvershootPending = true;
    const int redraws = chart.redraws;
    MarkPackets();
    page.CommitOvershoot();
    EXPECT_EQ(PacketsSinceMark(),
              (Packets{"AA 13 12 08 00 00 00 00 00 00 00 80 40 00 00 80 40 00 00 80 40"}));
    EXPECT_EQ(Now(), 100);
    EXPECT_EQ(chart.redraws, redraws + 1);
    EXPECT_FALSE(page.OvershootPending);
}

TEST_F(CyclerPageFixture, ResetSentProtocolOnlyBetweenRuns) {
    page.FieldText[F::DenTemp] = "90";
    page.FieldText[F::Cycles] = "20";
    page.Start();
    // A cycle count above zero means a run is under way, so the reset must leave the record as it
    // is.
    link.run.CycleCount = 4;
    page.ResetSentProtocol();
    EXPECT_FLOAT_EQ(page.Sent.denaturing.celsius, 90.0f);
    EXPECT_EQ(page.Sent.cycles, 20);

    link.run.CycleCount = 0;
    page.ResetSentProtocol();
    EXPECT_FLOAT_EQ(page.Sent.denaturing.celsius, 95.0f);
    EXPECT_EQ(page.Sent.cycles, 50);
    EXPECT_FLOAT_EQ(page.Sent.hotLidCelsius, 105.0f);
    // The second annealing has no default: it keeps what was sent.
    EXPECT_FLOAT_EQ(page.Sent.annealing2.celsius, 60.0f);
}

} // namespace
} // namespace tavrion::testing
