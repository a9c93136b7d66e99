#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "CyclerPageFixture.h"
#include "common/TextFormat.h"
#include "thermal/protocol/PreviewSimulation.h"

namespace tavrion::testing {
namespace {

using F = ProtocolField;

TEST(PreviewSimulation, LeadInSettlesAfterItsFirstStepAndHoldsThreeSecondsMore) {
    PreviewModel model;
    const float seconds = SimulateStage(model, {72, 3, -1, 0, 0});
    EXPECT_NEAR(std::fabs(model.samples.front() - 72.0), 0.0, 0.5);
    // 6.335 s, give or take the last step: 181 steps of 0.035 s summed in single precision
    // fall just short of it.
    EXPECT_NEAR(seconds, 6.335, 0.0351);
    EXPECT_NEAR(static_cast<double>(model.times.size()), 181.5, 0.5);
    EXPECT_FLOAT_EQ(static_cast<float>(model.times.back()), model.time);
}

// With the set point starting at 72 °C: a ramp of 0.175 °C per step for 5.4 s towards
// 99 °C, 99 °C for the 5 s of overshoot, then the target.
TEST(PreviewSimulation, HeatingStageRampsToTheOvershootHoldsItAndSettlesOnTheTarget) {
    PreviewModel model;
    SimulateStage(model, {95, 15, 5, 4, 5});
    const auto& setPoints = model.setPoints;
    const auto& times = model.times;
    for (std::size_t i = 0; i < 150; ++i)
        ASSERT_NEAR(setPoints[i], 72 + 0.175 * double(i + 1), 1e-3) << i;
    for (std::size_t i = 0; i < times.size(); ++i) {
        const double t = times[i] - 0.035; // the stage's own time before the step
        if (t > 5.45 && t < 10.35) {
            ASSERT_FLOAT_EQ(static_cast<float>(setPoints[i]), 99.0f) << t;
        }
        if (t > 10.45) {
            ASSERT_FLOAT_EQ(static_cast<float>(setPoints[i]), 95.0f) << t;
        }
    }
    // The block passes within 0.5 °C of 95 °C on its way up; the stage holds 15 × 1.1 + 3 s
    // from there.
    EXPECT_GT(model.time, 19.5f);
    EXPECT_LT(model.time, 19.5f + 5.4f);
}

TEST(PreviewSimulation, CoolingStageOvershootsDownwards) {
    PreviewModel model;
    SimulateStage(model, {60, 20, 2, 4, 4});
    const double lowest = *std::min_element(model.setPoints.begin(), model.setPoints.end());
    EXPECT_NEAR(lowest, 56.0, 2 * 0.035); // the ramp's last step may pass it a little
    EXPECT_FLOAT_EQ(static_cast<float>(model.setPoints.back()), 60.0f);
}

TEST(PreviewSimulation, StageThatNeverSettlesEndsAfterAThousandSeconds) {
    PreviewModel model;
    const float seconds = SimulateStage(model, {1000, 10, -1, 0, 0});
    EXPECT_NEAR(seconds, 1000.0, 0.05);
}

// The default protocol as the preview has always stepped it: the controller reading the block
// through its delay line, the block's heat capacity and losses, the sample lagging behind.
TEST(PreviewSimulation, DefaultProtocolGivesItsKnownCourse) {
    const PreviewRun run = SimulateCycle(PreviewCycleFrom(ProtocolTexts{}, ProtocolSwitches{}));
    const auto& samples = run.model.samples;
    ASSERT_EQ(samples.size(), 3847U);
    EXPECT_EQ(run.estCycleSeconds, 116);
    struct Point {
        std::size_t step;
        float celsius;
    };
    const Point course[] = {
        {181, 72.3315201f},  // end of the lead-in
        {400, 97.8169861f},  // heating towards the denaturing overshoot
        {1200, 74.2125397f}, // cooling towards annealing
        {2000, 60.0895576f}, // annealing hold
        {3600, 70.7996902f}, // the next cycle's heating
        {3846, 98.5382309f}, // the last step
    };
    for (const Point& point : course)
        EXPECT_FLOAT_EQ(static_cast<float>(samples[point.step]), point.celsius) << point.step;
}

class PreviewDrawingTest : public CyclerPageFixture {};

TEST_F(PreviewDrawingTest, OpeningThePageDrawsTheDefaultProtocol) {
    EXPECT_TRUE(chart.axesCreated);
    EXPECT_TRUE(chart.legendVisible);
    EXPECT_EQ(chart.titles[ChartAxis::Left], "Temperature (°C)");
    EXPECT_EQ(chart.titles[ChartAxis::Bottom], "Time (s)");
    EXPECT_TRUE(chart.ranges[ChartAxis::Bottom].automatic);
    ASSERT_EQ(chart.series.size(), 2U);

    const auto& temperature = chart.series[0];
    EXPECT_EQ(temperature.label, "Temperature");
    EXPECT_EQ(temperature.colour, (ChartColour{0, 255, 128}));
    EXPECT_EQ(temperature.width, 3);
    EXPECT_TRUE(temperature.visible);
    const auto& setPoint = chart.series[1];
    EXPECT_EQ(setPoint.label, "Set point");
    EXPECT_EQ(setPoint.colour, (ChartColour{254, 1, 191}));
    EXPECT_EQ(setPoint.width, 2);
    EXPECT_TRUE(setPoint.visible);
    EXPECT_EQ(setPoint.x, temperature.x);
    EXPECT_EQ(temperature.x.size(), temperature.y.size());

    const AxisRange& vertical = chart.ranges[ChartAxis::Left];
    EXPECT_FALSE(vertical.automatic);
    EXPECT_DOUBLE_EQ(vertical.minimum, 55);
    EXPECT_DOUBLE_EQ(vertical.maximum, 101);

    EXPECT_GT(link.run.EstCycleSeconds, 0);
    EXPECT_EQ(page.EstCycleText, Format("%3.0f", double(link.run.EstCycleSeconds)));
}

// The estimate counts the cycle's own stages: ten more seconds of denaturing hold add eleven,
// a step switched off takes its stage away, and the lead-in and the next cycle's start count
// for nothing.
TEST_F(PreviewDrawingTest, EstimateFollowsTheCycleInTheBoxes) {
    const int initial = link.run.EstCycleSeconds;
    page.FieldText[F::DenTime] = "25"; // typed, not yet left: the preview reads the boxes
    page.OnShowSimulation();
    EXPECT_EQ(link.run.EstCycleSeconds, initial + 11);

    page.Switches.Annealing2Enabled = false;
    page.OnAnnealing2Switch();
    const int withoutAnnealing2 = link.run.EstCycleSeconds;
    EXPECT_LT(withoutAnnealing2, initial);
    ASSERT_EQ(chart.series.size(), 2U); // every drawing starts on an empty chart

    PreviewCycle cycle = PreviewCycleFrom(page.FieldText, page.Switches);
    PreviewModel alone;
    SimulateStage(alone, {72, 3, -1, 0, 0});
    float counted = SimulateStage(alone, cycle.denaturing);
    counted += SimulateStage(alone, cycle.annealing);
    counted += SimulateStage(alone, cycle.extension);
    EXPECT_EQ(withoutAnnealing2, std::lround(counted));
}

TEST_F(PreviewDrawingTest, MaxRampJumpsTheSetPointAndTheAxisFollowsDenaturing) {
    page.FieldText[F::DenTemp] = "98";
    page.Switches.MaxRamp = true;
    page.OnMaxRampSwitch();
    EXPECT_DOUBLE_EQ(chart.ranges[ChartAxis::Left].maximum, 104);
    const auto& setPoints = chart.Find("Set point")->y;
    // Right after the lead-in the set point is at the overshoot target at once.
    const auto firstHigh =
        std::find_if(setPoints.begin(), setPoints.end(), [](double value) { return value > 72.5; });
    ASSERT_NE(firstHigh, setPoints.end());
    EXPECT_DOUBLE_EQ(*firstHigh, 102);
}

// A loaded file is taken without range rules: a hold of a million seconds is previewed at the
// longest hold the field accepts, not simulated for days.
TEST_F(PreviewDrawingTest, OutOfRangeHoldIsPreviewedAtTheLongestAcceptedHold) {
    page.FieldText[F::DenTime] = "1000000";
    page.OnShowSimulation();
    const int huge = link.run.EstCycleSeconds;
    page.FieldText[F::DenTime] = "1200";
    page.OnShowSimulation();
    EXPECT_EQ(huge, link.run.EstCycleSeconds);
}

} // namespace
} // namespace tavrion::testing
