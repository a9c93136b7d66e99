/*
 * Feeds MeltCurve a synthetic melting well and checks the melt temperature, the peak height and
 * the drawn curve. Load fills the series, Run makes the call, and the tests then read what came
 * back through ct, yMaximum and the recording chart. GoogleTest builds a fresh fixture for each
 * test, so both numbers start at zero unless a test sets them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "analysis/melt/MeltCurve.h"
#include "support/RecordingChart.h"

namespace tavrion {
namespace {

// A melt run's well as a loaded data file gives it: one value per capture, every 0.3 °C from
// 60 °C, falling around tm.
struct MeltWell {
    double baseline;
    double amplitude;
    double tm;
    double width;
    int captures;
};

// WellSeries counts channels from 1 while MeltCurve takes them from 0, hence Channel - 1 in Run.
// Well counts from 0 in both, so 2 appears as "Well-melt 3" in the labels.
constexpr int Channel = 2; // HEX
constexpr int Well = 2;
constexpr ChartColour Colour{10, 245, 191};

class MeltCurveTest : public ::testing::Test {
  protected:
    void Load(const MeltWell& well, bool withTemperatures = true) {
        auto& values = series.Values(Channel, Well);
        for (int i = 0; i < well.captures; ++i) {
            const double t = 60.0 + 0.3 * i;
            // Far below tm the value is near baseline + amplitude, at tm it is baseline +
            // amplitude / 2, and far above tm it is near baseline: 1200, 700 and 200 for a well of
            // 200, 1000.
            values.push_back(well.baseline +
                             well.amplitude / (1 + std::exp((t - well.tm) / well.width)));
            series.Factors(Channel).push_back(1.0);
            if (withTemperatures)
                series.Temperatures(Channel).push_back(t);
        }
    }

    bool Run() {
        return MeltCurve(series, Channel - 1, Well, {"HEX", Colour}, {ct, yMaximum}, chart);
    }

    WellSeries series;
    testing::RecordingChart chart;
    double ct = 0;
    double yMaximum = 0;
};

TEST_F(MeltCurveTest, FindsTheMeltTemperatureOfALoadedRun) {
    Load({200, 1000, 78.4, 1.0, 100});
    ASSERT_TRUE(Run());

    EXPECT_NEAR(ct, 78.40020668004843, 1e-6);
    EXPECT_NEAR(yMaximum, 1639.6509859866683, 1e-6);
    ASSERT_EQ(chart.series.size(), 1U);
    const auto& curve = chart.series[0];
    EXPECT_EQ(curve.label, "Well-melt 3 HEX MT:78.40");
    EXPECT_EQ(curve.colour, Colour);
    EXPECT_EQ(curve.width, 2);
    // The first two samples are left out; the axis ends two samples before the curve does.
    ASSERT_EQ(curve.x.size(), 98U);
    EXPECT_DOUBLE_EQ(curve.x.front(), 60.6);
    EXPECT_NEAR(curve.y.front(), 7.235643154880936, 1e-6);
    EXPECT_NEAR(curve.y.back(), 17.647141621888437, 1e-6);
    const auto& axis = chart.ranges.at(ChartAxis::Bottom);
    EXPECT_FALSE(axis.automatic);
    EXPECT_DOUBLE_EQ(axis.minimum, 60.6);
    // The axis ends at capture 97, 89.1 °C, while the curve goes on to capture 99; x[96] is
    // capture 98 at 89.4 °C.
    EXPECT_DOUBLE_EQ(axis.maximum, 60.0 + 0.3 * 97);
    EXPECT_GT(curve.x[96], axis.maximum);
}

TEST_F(MeltCurveTest, DividesByTheIntegrationTimeFactors) {
    Load({200, 1000, 78.4, 1.0, 100});
    series.Factors(Channel).assign(100, 2.0);
    ASSERT_TRUE(Run());
    // Halving the values leaves the peak in place and brings its height down to about half, from
    // 1639.65 to 819.83.
    EXPECT_NEAR(ct, 78.40020664502748, 1e-6);
    EXPECT_NEAR(yMaximum, 819.8254984422075, 1e-6);
}

TEST_F(MeltCurveTest, KeepsALargerYMaximum) {
    Load({200, 1000, 78.4, 1.0, 100});
    // The peak reaches about 1639.65, so a maximum already at 5000 must survive the call; this
    // lets successive calls share one maximum.
    yMaximum = 5000;
    ASSERT_TRUE(Run());
    EXPECT_EQ(yMaximum, 5000);
}

TEST_F(MeltCurveTest, NeedsFifteenValues) {
    Load({100, 800, 62.0, 0.8, 15});
    ASSERT_TRUE(Run());
    EXPECT_NEAR(ct, 62.09972440766142, 1e-6);
    EXPECT_NEAR(yMaximum, 1197.066128250159, 1e-6);
    EXPECT_EQ(chart.series.at(0).label, "Well-melt 3 HEX MT:62.10");
    EXPECT_NEAR(chart.series.at(0).y.front(), 842.0653803778632, 1e-6);

    chart.RemoveAllSeries();
    chart.ranges.clear();
    // Only the values shrink, to 14. A temperature list of another length does not make the call
    // fail, as the live data test shows, so the refusal comes from the count.
    series.Values(Channel, Well).pop_back();
    ct = 7;
    yMaximum = 3;
    EXPECT_FALSE(Run());
    EXPECT_EQ(ct, 7);
    EXPECT_EQ(yMaximum, 3);
    EXPECT_TRUE(chart.series.empty());
    EXPECT_TRUE(chart.ranges.empty());
}

TEST_F(MeltCurveTest, AFlatWellHasNoMeltTemperature) {
    Load({300, 0, 78.4, 1.0, 100});
    ct = 7;
    ASSERT_TRUE(Run());
    EXPECT_EQ(ct, NoMeltTemperature) << "not the first temperature of the ramp";
    ASSERT_EQ(chart.series.size(), 1U) << "its derivative is still drawn";
    EXPECT_EQ(chart.series[0].label, "Well-melt 3 HEX no peak");
}

TEST_F(MeltCurveTest, LiveDataIsAnalysedAgainstTheCaptureIndex) {
    // The peak lies near capture 20: an MT in index units, shown as the lower limit.
    Load({200, 1000, 66.0, 1.0, 40}, false);
    ASSERT_TRUE(Run());
    EXPECT_EQ(ct, 50);
    EXPECT_EQ(chart.series.at(0).label, "Well-melt 3 HEX MT:50.00");
    EXPECT_EQ(chart.series.at(0).x.front(), 2);
    EXPECT_EQ(chart.ranges.at(ChartAxis::Bottom).maximum, 37);

    // A temperature list that does not match the values one for one is not used either.
    series.Temperatures(Channel).assign(39, 80.0);
    chart.RemoveAllSeries();
    ASSERT_TRUE(Run());
    EXPECT_EQ(chart.series.at(0).x.front(), 2);
}

} // namespace
} // namespace tavrion
