/*
 * Runs the factory tests through the page's handlers on the virtual instrument: the integration
 * time calibration with its optical verdict, the lid and power test, and the thermal verdict at
 * the end of a run. A handler starts a timer, the manual clock moves the test on, and the outcome
 * is read from the message boxes, the debug log and the report text. The boxes are looked up as
 * the latest one shown, so each check must come before the next box.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "acquisition/capture/MainControlFixture.h"
#include "common/TextFormat.h"
#include "link/RunProgress.h"
#include "support/LidAndPowerEvents.h"

namespace tavrion {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class FactoryTestsTest : public testing::MainControlFixture {
  protected:
    bool CalibrationRunning() { return TimerRunning(IntTimeCalibration::StepTimer); }
    bool LidPowerPolling() { return TimerRunning(LidPowerTest::PollTimer); }
    // The debug log from here on.
    std::string LogSince(std::size_t from) const { return page.DebugLog.substr(from); }
};

TEST_F(FactoryTestsTest, CalibrationConvergesOnTheVirtualInstrumentAndChannel1Passes) {
    SelectChannels(0b0011);
    page.OnTestFluorescence();
    EXPECT_EQ(toolkit.shown.back().text, "Please insert tubes for calibration.");
    EXPECT_EQ(toolkit.shown.back().caption, "Tavrion");
    EXPECT_EQ(toolkit.shown.back().buttons, MessageButtons::OkCancel);
    EXPECT_EQ(dlg.Trim.IntTimeEdit[0], "1.0");
    // The starting time has to reach the sensor as well as the edit box, before the first step
    // reads a maximum.
    EXPECT_FLOAT_EQ(instrument.Sensor().chips[0].integrationTimeMs, 1.0F);

    // The sixteen steps come one a second, so the timer is still on after 15 s and off after 16 s.
    toolkit.Advance(15'000);
    EXPECT_TRUE(CalibrationRunning());
    toolkit.Advance(1'000);
    EXPECT_FALSE(CalibrationRunning());
    EXPECT_EQ(toolkit.shown.back().text, "Optical system test pass!");
    EXPECT_THAT(page.DebugLog, HasSubstr("Int Time Calibration Done"));
    // The last step of both channels and the verdict close the report.
    EXPECT_THAT(page.ReportText, ::testing::EndsWith("Optical system test pass!\r\n"));
    // The gain follows the pixels' readings, which the correction resolves to a count or so.
    EXPECT_THAT(page.ReportText,
                ::testing::ContainsRegex("Ch: 1, Max read: 1[0-9]{3}, int time: 5[0-9]\\.[0-9]{2}, "
                                         "gain: 30\\.6[0-9]\r\n"));
    EXPECT_THAT(page.ReportText, HasSubstr("Ch: 2, Max read: "));
    // Channel 1's brightest well reads about 315 at 10 ms: sixteen steps from 1 ms bring it
    // most of the way to 2000.
    const float time = page.FluorescenceTest.Times[0];
    // The edit box gets the time rounded to whole milliseconds, while the sensor keeps the
    // unrounded one. At about 31.5 counts per ms the first step goes from 1 ms to about 7.5 ms,
    // and sixteen steps end near 52 ms, in the range the report pattern allows.
    EXPECT_EQ(dlg.Trim.IntTimeEdit[0], Format("%.1f", std::round(time)));
    EXPECT_FLOAT_EQ(instrument.Sensor().chips[0].integrationTimeMs, time);
}

TEST_F(FactoryTestsTest, CalibrationWithoutChannel1Fails) {
    // Bit 1 selects channel 2 only. It is still calibrated and reported, but the verdict rests on
    // channel 1 and so fails.
    SelectChannels(0b0010);
    page.OnTestFluorescence();
    toolkit.Advance(16'000);
    EXPECT_EQ(toolkit.shown.back().text, "Optical system test fail!");
    EXPECT_THAT(page.DebugLog, HasSubstr("not imaged"));
    EXPECT_THAT(page.ReportText, HasSubstr("Ch: 2, Max read: "));
}

TEST_F(FactoryTestsTest, CalibrationNeedsTheInstrumentTheOperatorsOkAndNoRun) {
    // One condition is broken at a time. The state goes back to Idle before the link is dropped,
    // so that each refusal has a single cause.
    toolkit.answers = {MessageAnswer::Cancel};
    page.OnTestFluorescence();
    EXPECT_FALSE(CalibrationRunning());

    run.State = RunState::Running;
    page.OnTestFluorescence();
    EXPECT_EQ(toolkit.shown.back().text, "No calibration when temp cycle in progress!");
    EXPECT_FALSE(CalibrationRunning());

    run.State = RunState::Idle;
    dlg.Ports.HidConnected = false;
    page.OnTestFluorescence();
    EXPECT_EQ(toolkit.shown.back().text, "Kymo8 Device Not Attached");
    EXPECT_FALSE(CalibrationRunning());
}

TEST_F(FactoryTestsTest, LidAndPowerEventsAreCountedWhileTheBoxIsChecked) {
    page.LidAndPowerChecked = true;
    page.OnTestLidAndPower();
    // Taken after the start, so that only lines logged from here on are compared.
    const std::size_t from = page.DebugLog.size();
    testing::CloseLidTwiceAndRestorePower(instrument, toolkit);
    // A lid that is closed at the start counts 0; each closing after an opening adds one. Power is
    // counted in the same way, when it comes back after being off.
    EXPECT_EQ(LogSince(from),
              "Lid closed: 0\r\nmain power on: 0\r\n"
              "lid open\r\nmain power on: 0\r\nLid closed: 1\r\nmain power on: 0\r\n"
              "lid open\r\nmain power on: 0\r\nLid closed: 2\r\nmain power on: 0\r\n"
              "Lid closed: 2\r\nmain power off\r\nLid closed: 2\r\nmain power on: 1\r\n");

    // The handler acts on the box's state, so the same call that started the polling stops it once
    // the box is cleared.
    page.LidAndPowerChecked = false;
    page.OnTestLidAndPower();
    EXPECT_FALSE(LidPowerPolling());
}

// Notes how many boxes had been shown when the run's end was recorded.
struct EndWatch : RunRecorder {
    explicit EndWatch(const testing::FakeToolkit& toolkit) : toolkit(toolkit) {}
    void RunStarted(const LocalTime&) override {}
    void CaptureTaken() override {}
    void RunEnded(RunEnding, const LocalTime&, const std::optional<ThermalVerdict>& v) override {
        boxesAtEnd = toolkit.shown.size();
        verdict = v;
    }
    const testing::FakeToolkit& toolkit;
    // Empty until RunEnded is called, which tells a run end that was never recorded from one
    // recorded before any box.
    std::optional<std::size_t> boxesAtEnd;
    std::optional<ThermalVerdict> verdict;
};

TEST_F(FactoryTestsTest, ADefaultRunPassesTheThermalTestAndIsRecordedBeforeTheVerdictShows) {
    EndWatch recorder(toolkit);
    page.Runs.SetRecorder(&recorder);
    SelectChannels(0b0001);
    page.OnTestCycler();
    // The protocol fields keep their defaults here, so the run is longer than the shortened ones
    // and gets up to four hours of the manual clock.
    for (long long t = 0; t < 4 * 3'600'000 && run.State == RunState::Running; t += 100)
        toolkit.Advance(100);
    ASSERT_EQ(run.State, RunState::CoolingDown);
    EXPECT_THAT(page.DebugLog, HasSubstr("Temp Control Test Status:\r\n\r\nMaxramp: "));
    EXPECT_THAT(page.ReportText, HasSubstr("Temperature control test result: \r\nMaxramp: "));
    EXPECT_THAT(page.ReportText, ::testing::EndsWith("Temperature control OK\r\n"));
    EXPECT_EQ(toolkit.shown.back().text, "Thermal Test Pass!");
    // The box waits for someone to click OK: the run's end must not wait with it.
    ASSERT_TRUE(recorder.boxesAtEnd.has_value());
    // Exactly one box, the verdict, was added after the run's end was recorded. Equal counts would
    // mean the recording had waited for the click.
    EXPECT_EQ(*recorder.boxesAtEnd, toolkit.shown.size() - 1);
    ASSERT_TRUE(recorder.verdict.has_value());
    EXPECT_TRUE(recorder.verdict->passed);
    // The recorder is local to this test and is destroyed before the fixture's dialog, so the
    // pointer is taken back first.
    page.Runs.SetRecorder(nullptr);
}

} // namespace
} // namespace tavrion
