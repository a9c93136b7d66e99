/*
 * Checks the analysis of a thermal test run against traces whose ramps, errors and periods are
 * known in advance. A made-up temperature history goes into AnalyseThermalTrace with its seconds
 * per sample, and the figures that come back are compared as numbers, as text and as a pass or
 * fail. The later tests put the same kind of trace into a RunProgress and go through
 * JudgeThermalTest and ShowThermalVerdict, with a fake toolkit as the clock and a recording log to
 * catch what is written.
 */
#include "acquisition/factory/ThermalAnalysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "acquisition/factory/FactoryLog.h"
#include "acquisition/factory/ThermalTest.h"
#include "link/RunProgress.h"
#include "support/FakeToolkit.h"

namespace tavrion {
namespace {

// A run sampled once a second: the block waits at its start temperature, ramps to 95 °C at
// `ramp` °C per sample, reaching it at sample 52, and holds it alternating `error` above and
// below. Cycle 2 begins at sample 160, its second segment at 190, cycle 3 at 220. The lid
// rises 0.5 °C and the auxiliary heater 0.25 °C per sample.
TemperatureHistory Trace(double ramp, double error, int samples = 300) {
    constexpr int RampEnd = 52;
    TemperatureHistory trace;
    for (int i = 0; i < samples; ++i) {
        // Flat up to sample 40, then 12 equal steps: with a ramp of 6 the block waits at 95 - 6 x
        // 12 = 23, stands at 29 at sample 41 and reaches 95 at sample 52.
        double well = 95.0 - ramp * std::max(0, RampEnd - std::max(i, RampEnd - 12));
        // Sample 52 itself stays at exactly 95. It is even, so it would otherwise gain `error`,
        // and with a ramp of 6 and an error of 0.5 the rise over the 12 samples would be 72.5
        // instead of 72.
        if (i > RampEnd)
            well += i % 2 == 0 ? error : -error;
        trace.Well.push_back(well);
        trace.Lid.push_back(25.0 + 0.5 * i);
        trace.Aux.push_back(25.0 + 0.25 * i);
        trace.Cycle.push_back(i < 160 ? 0 : i < 220 ? 2 : 3);
        trace.Segment.push_back(i >= 190 && i < 220 ? 1 : 0);
    }
    return trace;
}

// Both limits are exclusive: a ramp of exactly 5.5 fails, and so does an error of exactly 0.75.
// Each case keeps the other figure inside its limit, so one condition alone decides the verdict.
TEST(ThermalAnalysis, TheVerdictNeedsARampAbove5point5AndAnErrorBelow0point75) {
    struct Case {
        const char* name;
        double ramp;
        double error;
        bool pass;
    };
    for (const Case& c : {
             Case{"66 degrees over 12 samples of 1 s is not enough", 5.5, 0.5, false},
             Case{"a little steeper", 5.6, 0.5, true},
             Case{"error at the limit", 6.0, 0.75, false},
             Case{"error below it", 6.0, 0.7, true},
         }) {
        SCOPED_TRACE(c.name);
        const auto figures = AnalyseThermalTrace(Trace(c.ramp, c.error), 1.0);
        ASSERT_TRUE(figures.has_value());
        EXPECT_DOUBLE_EQ(figures->maxRamp, c.ramp);
        EXPECT_NEAR(figures->denaturationError, c.error, 1e-12);
        EXPECT_EQ(ThermalTestPasses(*figures), c.pass);
    }
}

TEST(ThermalAnalysis, TheFiguresOfATraceAndTheirText) {
    const auto figures = AnalyseThermalTrace(Trace(6.0, 0.5), 0.5);
    ASSERT_TRUE(figures.has_value());
    EXPECT_DOUBLE_EQ(figures->maxRamp, 12.0) << "the same rise in half the time";
    EXPECT_DOUBLE_EQ(figures->denaturationPeriod, 15.0); // 30 samples of 0.5 s
    EXPECT_DOUBLE_EQ(figures->annealingPeriod, 15.0);
    // Rates are per second, not per sample: the lid's 0.5 °C per sample at 0.5 s a sample is 1.0
    // °C/s.
    EXPECT_DOUBLE_EQ(figures->lidRamp, 1.0);
    EXPECT_DOUBLE_EQ(figures->auxRamp, 0.5);
    EXPECT_NEAR(figures->rampUpError, 0.5, 1e-12);
    // The held samples lie 35.5 and 34.5 above 60. Their root mean square, sqrt(35² + 0.5²) =
    // 35.0036, agrees with the 35.004 in the text below; a plain mean would give 35.
    EXPECT_NEAR(figures->rampDownError, 35.0, 0.01) << "the block never went to 60";
    EXPECT_EQ(ThermalFiguresText(*figures),
              "\r\nMaxramp: 12.00(degree/s), Error 0.500(degree), dt:  0.500(s)"
              "\r\nPeriod2 ramp_up: 0.00(degree/s), Error 0.500(degree)"
              "\r\nPeriod2 ramp_down: 0.00(degree/s), Error 35.004(degree)"
              "\r\nDenature period: 15.00(sec),  Annealing period: 15.00(sec)"
              "\r\nLid ramp_up: 1.00(degree/s), aux ramp_up: 0.50(degree/s)");
}

TEST(ThermalAnalysis, ATraceTooShortForItsWindowsGivesNoFigures) {
    TemperatureHistory early = Trace(6.0, 0.5);
    for (double& well : early.Well)
        well = 95.0;
    early.Well[20] = 25.0; // the widest gap comes at sample 21, before the lid window
    TemperatureHistory noCycle2 = Trace(6.0, 0.5);
    // With cycle 1 everywhere, no sample belongs to the cycle whose periods are measured.
    noCycle2.Cycle.assign(noCycle2.Cycle.size(), 1);
    TemperatureHistory unevenLists = Trace(6.0, 0.5);
    // Segment now ends at 200 while the other lists hold 300, so an index taken from another
    // list's length would run past its end.
    unevenLists.Segment.resize(200);
    struct Case {
        const char* name;
        TemperatureHistory trace;
        double dt;
    };
    for (const Case& c : {
             Case{"nothing recorded", TemperatureHistory{}, 1.0},
             Case{"ends before cycle 2 is over", Trace(6.0, 0.5, 210), 1.0},
             Case{"steepest point too early", early, 1.0},
             Case{"no cycle 2", noCycle2, 1.0},
             Case{"a list falls short", unevenLists, 1.0},
             Case{"no time passed", Trace(6.0, 0.5), 0.0},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(AnalyseThermalTrace(c.trace, c.dt).has_value());
    }
}

// The bar after each message keeps the calls apart, so a test can tell one call with two lines
// from two calls.
struct RecordingLog : FactoryLog {
    std::string debug;
    std::string report;
    void AppendDebugLog(const std::string& message) override { debug += message + "|"; }
    void AppendReport(const std::string& text) override { report += text + "|"; }
};

TEST(ThermalTest, TheVerdictGoesToTheLogTheReportAndABox) {
    struct Case {
        const char* name;
        TemperatureHistory trace;
        const char* box;
        const char* reportEnd;
    };
    for (const Case& c : {
             Case{"pass", Trace(6.0, 0.5), "Thermal Test Pass!", "Temperature control OK|"},
             Case{"fail", Trace(5.5, 0.5), "Thermal Test Fail!", "Temperature control fail|"},
             Case{"too short", Trace(6.0, 0.5, 100), "Thermal Test Fail!",
                  "Temperature control fail|"},
         }) {
        SCOPED_TRACE(c.name);
        testing::FakeToolkit toolkit;
        RunProgress run;
        run.History = c.trace;
        run.RunStartMs = 5000;
        // The sample time comes from the clock: 300 samples put it at 305000 ms, and (305000 -
        // 5000) / 300 is 1000 ms. The start of 5000 shows that the run's start is subtracted.
        toolkit.Wait(5000 + 1000 * static_cast<int>(c.trace.Well.size())); // 1 s a sample
        RecordingLog log;
        ShowThermalVerdict(JudgeThermalTest(run, log, toolkit), log, toolkit);
        EXPECT_EQ(toolkit.ShownTexts(), std::vector<std::string>{c.box});
        EXPECT_TRUE(log.debug.starts_with("Temp Control Test Status:|\r\n"));
        EXPECT_TRUE(log.report.starts_with("Temperature control test result: \r\n"));
        EXPECT_TRUE(log.report.ends_with(c.reportEnd));
    }
}

TEST(ThermalTest, AShortRunIsReportedPlainly) {
    testing::FakeToolkit toolkit;
    RunProgress run;
    run.History = Trace(6.0, 0.5, 100);
    // 50000 ms over 100 samples gives the 0.500 s in the message.
    toolkit.Wait(50'000);
    RecordingLog log;
    JudgeThermalTest(run, log, toolkit);
    EXPECT_EQ(log.debug, "Temp Control Test Status:|\r\nNot enough samples for the analysis: 100 "
                         "samples, dt:  0.500(s)|");
}

} // namespace
} // namespace tavrion
