/*
 * Checks a run from its start through polling, capture, abort and cool-down, and the
 * remaining-time text and the status boxes by themselves. The run tests set protocol fields and
 * channels first, press a button handler of the page, then move the manual clock in small steps,
 * so that the timers fire and the virtual instrument answers without real waiting. What happened
 * is read from both ends: the packets the instrument received, and the run state, captions, debug
 * log, well values and files the program left behind.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "MainControlFixture.h"
#include "acquisition/run/RemainingTime.h"
#include "acquisition/run/StatusBoxes.h"
#include "common/TextFormat.h"
#include "link/RunProgress.h"
#include "support/ReplyReport.h"

namespace tavrion {
namespace {

using ::testing::DoubleNear;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

TEST(RemainingTime, CyclesLeftTimesTheSecondsPerCycle) {
    // 40 - 12 = 28 cycles at 95 s each make 2660 s, or 44 min 20 s. With no cycle done, 40 * 95 =
    // 3800 s goes past the hour.
    EXPECT_EQ(RemainingTimeText(12, 40, 95), "12 (Remain: 00:44:20)");
    EXPECT_EQ(RemainingTimeText(0, 40, 95), "0 (Remain: 01:03:20)");
    EXPECT_EQ(RemainingTimeText(0, 0, 0), "0 (Remain: 00:00:00)");
    // More captures than the protocol's cycles leave no time rather than a negative one.
    EXPECT_EQ(RemainingTimeText(3, 0, 95), "3 (Remain: 00:00:00)");
}

// lid 95.5, well 60.25, state 3, cycle 7, segment 2, aux 41.5
std::vector<std::uint8_t> StatusReply(std::uint8_t length) {
    // The floats are stored low byte first: 00 00 BF 42 is 0x42BF0000, which is 95.5. The
    // auxiliary float is in the data whatever `length` says, so the length changes only what the
    // reply announces: 17 goes with the sixteen bytes before it, 21 with all twenty.
    return testing::Reply(0x14, 0x0D, {0x00, 0x00, 0xBF, 0x42, 0x00, 0x00, 0x71, 0x42, 0,    0,
                                       0,    0,    0,    3,    7,    2,    0x00, 0x00, 0x26, 0x42},
                          length);
}

TEST(StatusBoxes, TheLidLineShowsTheAuxiliaryTemperatureOnlyWhenAnnounced) {
    struct Case {
        std::uint8_t length;
        const char* lidText;
    };
    for (const Case& c : {Case{17, "95.5\r\n"}, Case{21, "95.5(41.5)\r\n"}}) {
        SCOPED_TRACE(c.length);
        // Fresh objects for each length, because Show appends to the history and the checks below
        // expect exactly one entry.
        StatusBoxes boxes;
        TemperatureHistory history;
        boxes.Show(testing::Decoded(StatusReply(c.length)), history);
        EXPECT_EQ(boxes.WellText, "60.25, 3, 7, 2\r\n");
        EXPECT_EQ(boxes.LidText, c.lidText);
        EXPECT_FLOAT_EQ(boxes.LidCelsius, 95.5F);
        EXPECT_THAT(history.Well, ElementsAre(60.25));
        EXPECT_THAT(history.Lid, ElementsAre(95.5));
        EXPECT_THAT(history.Aux, ElementsAre(41.5)); // taken whether announced or not
        EXPECT_THAT(history.Cycle, ElementsAre(7));
        EXPECT_THAT(history.Segment, ElementsAre(2));
    }
}

// A short protocol: four cycles of two steps, little waiting.
class RunControlTest : public testing::MainControlFixture {
  protected:
    RunControlTest() {
        using F = ProtocolField;
        auto& fields = dlg.Operation.FieldText;
        fields[F::Cycles] = "4";
        fields[F::InitDenTime] = "2";
        fields[F::DenTime] = "2";
        fields[F::AnnTime] = "2";
        fields[F::ExtTime] = "2";
        fields[F::HoldTime] = "2";
        // Bits 0 and 2 select channels 1 and 3. Channel 2 between them stays off and must end the
        // run without values.
        SelectChannels(0b0101);
        // `curves` is a member, so it is already constructed when this body runs and can be handed
        // to the page.
        page.SetCurveWindow(curves);
    }

    // Moves the clock on in the timers' steps until `done` or the time is up.
    template <class Done> bool AdvanceUntil(Done done, long long limitMs) {
        // The condition is asked before each step, so one that already holds does not move the
        // clock at all. Steps of 100 ms stop the clock close to the moment the state changes.
        for (long long t = 0; t < limitMs && !done(); t += 100)
            toolkit.Advance(100);
        // Asked once more, because the last step before the limit may have fulfilled it.
        return done();
    }
    std::size_t CountPackets(std::uint8_t command, std::uint8_t type, std::size_t from) const {
        std::size_t n = 0;
        const auto& received = instrument.ReceivedPackets();
        // Byte 1 of a packet is the command and byte 3 the type. `from` leaves out what was sent
        // before the moment of interest.
        for (std::size_t i = from; i < received.size(); ++i)
            n += received[i][1] == command && received[i][3] == type;
        return n;
    }

    // Channels 1 and 3 hold one value per cycle (the first twice) that follows the plate, and
    // the run wrote one data file with a frame of each channel per cycle, and its log.
    void ExpectTheRunsWellValuesAndFiles() const {
        for (int channel : {1, 3}) {
            EXPECT_EQ(dlg.Wells.Factors(channel).size(), 5U);
            for (int well = 0; well < 16; ++well)
                EXPECT_EQ(dlg.Wells.Values(channel, well).size(), 5U) << channel << ' ' << well;
        }
        EXPECT_TRUE(dlg.Wells.Values(2, 0).empty());
        // FAM well 1: baseline 300, amplitude 4000, midpoint 20, slope 0.5; noise 2.
        const auto& fam = dlg.Wells.Values(1, 0);
        // The doubled first value makes the index equal to the cycle. Cycle 1 lies 19 cycles
        // before the midpoint, which gives about 300.3; cycle 4 lies 16 before it, which gives
        // about 301.3. The tolerance of 10 leaves room for the noise.
        EXPECT_NEAR(fam[1], 300 + 4000 / (1 + std::exp(0.5 * 19)), 10);
        EXPECT_NEAR(fam[4], 300 + 4000 / (1 + std::exp(0.5 * 16)), 10);

        std::map<std::string, std::vector<std::string>> files; // by the name's first word
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path() / "ImgData")) {
            const std::string name = entry.path().filename().string();
            // A name without an underscore would be filed whole, since find then returns npos.
            files[name.substr(0, name.find('_'))].push_back(testing::FileText(entry));
        }
        // The size checks come before the texts are indexed below. A failed ASSERT leaves this
        // helper, but not the test that called it.
        ASSERT_EQ(files.size(), 3U);
        for (const auto& [kind, texts] : files)
            ASSERT_EQ(texts.size(), 1U) << kind;
        const std::string& data = files["Fluorescence"][0];
        EXPECT_EQ(Occurrences(data, "\r\nChip#1\r\n"), 4U);
        EXPECT_EQ(Occurrences(data, "Chip#3\r\n"), 4U);
        // One line per capture in the order taken: channel 1, then 3, for each of the four cycles.
        EXPECT_EQ(files["Factor"][0], "channel,factor\n1,1\n3,1\n1,1\n3,1\n1,1\n3,1\n1,1\n3,1\n");
        EXPECT_THAT(files["Log"][0], HasSubstr("Polling Gra HID...(cycle #: 3)"));
    }
    static std::size_t Occurrences(const std::string& text, const std::string& part) {
        std::size_t n = 0;
        // The search resumes one character after each hit, so overlapping matches would count too.
        for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++n;
        return n;
    }

    struct RecordingCurves : CurveWindowHost {
        int shows = 0;
        int refreshes = 0;
        // The window counts as existing once it has been shown, so a later capture refreshes it
        // instead of showing it again. In a run of four cycles the third shows it and the fourth
        // refreshes it.
        bool CurveWindowExists() const override { return shows > 0; }
        void ShowCurveWindow() override { ++shows; }
        void RefreshCurves() override { ++refreshes; }
    } curves;
};

TEST_F(RunControlTest, ARunCapturesEachCycleOnceAndCoolsDownToIdle) {
    page.OnTestCycler();
    EXPECT_EQ(run.State, RunState::Running);
    EXPECT_EQ(page.Runs.TestCyclerCaption, "Pause Cycler");
    EXPECT_EQ(run.TotalCycles, 4);
    // The two timers have different lives: the capture-point timer stops when the run leaves
    // Running, while the status poll goes on through the cool-down.
    EXPECT_TRUE(TimerRunning(RunControl::StatusPollTimer));
    EXPECT_TRUE(TimerRunning(RunControl::CapturePointTimer));
    EXPECT_THAT(page.DebugLog, HasSubstr("Polling Gra HID...(start timer 2)"));

    // The limit is an hour of the manual clock. It only keeps a run that never ends from looping
    // for ever.
    ASSERT_TRUE(AdvanceUntil([&] { return run.State != RunState::Running; }, 3'600'000));
    // Channels 1 and 3, once in each of the four cycles.
    EXPECT_THAT(CaptureTypes(), ElementsAre(0x02, 0x22, 0x02, 0x22, 0x02, 0x22, 0x02, 0x22));
    for (int cycle = 1; cycle <= 3; ++cycle)
        EXPECT_THAT(page.DebugLog, HasSubstr(Format("Polling Gra HID...(cycle #: %d)", cycle)));
    EXPECT_EQ(curves.shows, 1); // with the third capture
    EXPECT_EQ(curves.refreshes, 1);
    EXPECT_EQ(page.Runs.CyclesText, "4 (Remain: 00:00:00)");

    EXPECT_EQ(run.State, RunState::CoolingDown);
    EXPECT_EQ(page.Runs.TestCyclerCaption, "Cooling down");
    // The counter is already cleared for the next run, while the box above still shows the 4
    // cycles of the run that ended.
    EXPECT_EQ(run.CycleCount, 0);
    EXPECT_FALSE(run.CyclerRunning || run.PollSessionOn || run.WaitCycleDone);
    EXPECT_TRUE(run.RunStamp.empty());
    EXPECT_FALSE(TimerRunning(RunControl::CapturePointTimer));
    EXPECT_THAT(page.DebugLog, HasSubstr("Stop polling Gra HID (kill timer 2)"));
    EXPECT_FALSE(page.Runs.Boxes.WellText.empty());
    // A status reply adds one entry to each series, so the well and lid histories must stay
    // equally long.
    EXPECT_EQ(run.History.Well.size(), run.History.Lid.size());
    ExpectTheRunsWellValuesAndFiles();

    // The cool-down ends with the lid below 70 degrees. The capture count must still be 4 cycles
    // times 2 channels, so nothing was captured while cooling.
    ASSERT_TRUE(AdvanceUntil([&] { return run.State == RunState::Idle; }, 3'600'000));
    EXPECT_LT(page.Runs.Boxes.LidCelsius, 70.0F);
    EXPECT_EQ(page.Runs.TestCyclerCaption, "Test Cycler");
    EXPECT_EQ(CaptureTypes().size(), 8U);
}

// The virtual board captures every 1 degC of its melt ramp; each capture keeps the block
// temperature of its moment, one entry per value as a data file gives them.
// Without a channel the board would wait at its first capture point for ever; a melt ramps
// up only. Either start is refused before anything is sent.
TEST_F(RunControlTest, TestCyclerRefusesARunThatCouldNeverCaptureOrRamp) {
    const struct {
        const char* name;
        std::uint8_t channels;
        bool melt;
        const char* said;
    } cases[] = {
        {"no channel", 0, false, "Please check the channel mask - no channel selected"},
        {"falling melt", 0b0101, true, "a melt ramps up"},
    };
    // The falling ramp is in place for both cases, but the first leaves melting unchecked, so only
    // its empty channel mask can refuse it. The second has channels, so only the ramp can.
    dlg.Operation.FieldText[ProtocolField::MeltStart] = "95";
    dlg.Operation.FieldText[ProtocolField::MeltEnd] = "60";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SelectChannels(c.channels);
        page.MeltingCurveChecked() = c.melt;
        const std::size_t before = Packets();
        page.OnTestCycler();
        EXPECT_EQ(run.State, RunState::Idle);
        // An unchanged packet count shows that the checks come before the first command to the
        // board.
        EXPECT_EQ(Packets(), before);
        ASSERT_FALSE(toolkit.shown.empty());
        EXPECT_THAT(toolkit.shown.back().text, HasSubstr(c.said));
    }
}

TEST_F(RunControlTest, AMeltRunKeepsTheBlockTemperatureOfEachCapture) {
    dlg.Operation.FieldText[ProtocolField::MeltStart] = "60";
    dlg.Operation.FieldText[ProtocolField::MeltEnd] = "70";
    page.MeltingCurveChecked() = true;
    page.OnTestCycler();
    ASSERT_TRUE(AdvanceUntil([&] { return run.State != RunState::Running; }, 3'600'000));
    for (int channel : {1, 3}) {
        const auto& temperatures = dlg.Wells.Temperatures(channel);
        ASSERT_EQ(temperatures.size(), 12U) << "eleven melt points, the first twice";
        EXPECT_EQ(temperatures.size(), dlg.Wells.Values(channel, 0).size());
        // Entry 0 is the doubled first value, so the loop starts at 1: entry 1 belongs to 60 degC
        // and entry 11 to 70 degC.
        for (std::size_t i = 1; i < temperatures.size(); ++i)
            // The ramp goes on until the capture-point poll finds the point: 0.21-0.25 degC.
            EXPECT_NEAR(temperatures[i], 60.0 + static_cast<double>(i - 1), 0.3) << i;
    }
    EXPECT_TRUE(dlg.Wells.Temperatures(2).empty()) << "a channel not captured";
}

// A status reply (0x14/0x0D) that finds the block at `celsius`.
std::vector<std::uint8_t> BlockStatus(float celsius) {
    std::vector<std::uint8_t> report = testing::Reply(0x14, 0x0D, {}, 21);
    // The block temperature is the second float of the reply's data, four bytes after the lid's,
    // as in StatusReply.
    PutFloat32(std::span(report).subspan(1 + 9, 4), celsius);
    return report;
}

TEST_F(RunControlTest, ACaptureKeepsTheBlockTemperatureInterpolatedAtItsMoment) {
    SelectChannels(0b0001);
    // No status reply has been routed yet, so the block temperature is unknown. The series must
    // still grow with the well values, and the first reply then sets both entries to 60.
    page.Capture(false);
    EXPECT_EQ(dlg.Wells.Temperatures(1).size(), dlg.Wells.Values(1, 0).size())
        << "in step before any status reply";
    dlg.Router.Route(BlockStatus(60.0F));
    EXPECT_THAT(dlg.Wells.Temperatures(1), ElementsAre(60.0, 60.0)) << "the first reply counts";

    const long long before = toolkit.SteadyMilliseconds();
    toolkit.Advance(300);
    SelectChannels(0b0001);
    page.Capture(false);
    // Read after Capture returns, so that any clock time the capture itself uses is included. If
    // it used none, the capture would lie 300 ms into the 500 ms between the replies and get 60 +
    // 5 * 0.6 = 63.0.
    const long long captured = toolkit.SteadyMilliseconds();
    toolkit.Advance(200);
    dlg.Router.Route(BlockStatus(65.0F));
    const double expected = 60.0 + 5.0 * static_cast<double>(captured - before) /
                                       static_cast<double>(captured + 200 - before);
    EXPECT_THAT(dlg.Wells.Temperatures(1), ElementsAre(60.0, 60.0, DoubleNear(expected, 1e-9)));
    // Had the clock stood still, `expected` would be 60, and interpolating could not be told from
    // repeating the first reading.
    EXPECT_GT(expected, 60.0);
}

TEST_F(RunControlTest, TheCapturePointIsPolledEvery800msUntilTheBoardReportsIt) {
    page.OnTestCycler();
    toolkit.Advance(100); // the tick that fell due while the run's packets were paced
    const std::size_t from = Packets();
    toolkit.Advance(2400); // the lid is still heating: no capture point yet
    // 2400 ms hold three periods of 800 ms. Counting starts at `from`, after the tick that was
    // already due.
    EXPECT_EQ(CountPackets(0x15, 0x01, from), 3U);
    EXPECT_TRUE(CaptureTypes(from).empty());
    EXPECT_TRUE(run.WaitCycleDone);
}

TEST_F(RunControlTest, AbortAsksFirstAndRecordingGoesOnUntilTheCoolDownEnds) {
    page.OnTestCycler();
    // Only one answer is queued, so the first press is cancelled and the later one goes through.
    toolkit.answers = {MessageAnswer::Cancel};
    // During a run the same button asks to abort instead of starting another run.
    page.OnTestCycler();
    EXPECT_EQ(toolkit.shown.back().text, "OK to abort?");
    EXPECT_EQ(toolkit.shown.back().caption, "Tavrion");
    EXPECT_EQ(toolkit.shown.back().buttons, MessageButtons::OkCancel);
    EXPECT_EQ(run.State, RunState::Running);
    // Cancel must leave the run whole, with its flags and its capture-point timer untouched.
    EXPECT_TRUE(run.CyclerRunning && run.PollSessionOn);
    EXPECT_TRUE(TimerRunning(RunControl::CapturePointTimer));

    page.OnTestCycler(); // OK
    EXPECT_EQ(run.State, RunState::CoolingDown);
    EXPECT_EQ(page.Runs.TestCyclerCaption, "Cooling down");
    EXPECT_FALSE(run.CyclerRunning || run.PollSessionOn || run.WaitCycleDone);
    EXPECT_FALSE(TimerRunning(RunControl::CapturePointTimer));
    EXPECT_THAT(page.DebugLog, HasSubstr("Abort, stop Gra polling (kill timer 2)"));

    page.OnStopRecording();
    EXPECT_EQ(toolkit.shown.back().text, "Cannot stop temp recording while cycler active.");
    // The refused stop must leave the status poll on. The same call stops it once the state is
    // Idle.
    EXPECT_TRUE(TimerRunning(RunControl::StatusPollTimer));
    ASSERT_TRUE(AdvanceUntil([&] { return run.State == RunState::Idle; }, 3'600'000));
    page.OnStopRecording();
    EXPECT_FALSE(TimerRunning(RunControl::StatusPollTimer));
}

TEST_F(RunControlTest, WithoutTheInstrumentNothingStarts) {
    instrument.Unplug();
    // This fixture forwards no device notices to the dialog, so the link flag is cleared by hand
    // along with the unplugging.
    dlg.Ports.HidConnected = false;
    page.OnTestCycler();
    page.OnStartRecording();
    page.OnTestCapture();
    // The boxes follow the order of the three presses; starting the recording names a different
    // device from the other two.
    EXPECT_THAT(toolkit.ShownTexts(),
                ElementsAre("Kymo8 Device Not Attached", "KVT88 Device Not Attached",
                            "Kymo8 Device Not Attached"));
    EXPECT_EQ(run.State, RunState::Idle);
    EXPECT_FALSE(TimerRunning(RunControl::StatusPollTimer));
}

TEST_F(RunControlTest, TheDebugLogDropsOnlyAnImmediateRepeat) {
    const std::string before = page.DebugLog;
    page.AppendDebugLog("Poll cycler status...(one shot)");
    page.AppendDebugLog("Poll cycler status...(one shot)");
    page.AppendDebugLog("Polling Gra HID...(cycle #: 1)");
    page.AppendDebugLog("Poll cycler status...(one shot)");
    // Only the entry just before counts: the second append equals it and is dropped, while the
    // fourth follows the cycle line and is kept. The substr cuts off what was logged before the
    // test.
    EXPECT_EQ(page.DebugLog.substr(before.size()),
              "Poll cycler status...(one shot)\r\nPolling Gra HID...(cycle #: 1)\r\n"
              "Poll cycler status...(one shot)\r\n");
}

} // namespace
} // namespace tavrion
