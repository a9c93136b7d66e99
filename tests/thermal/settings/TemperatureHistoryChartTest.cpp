/*
 * Checks what the page draws into the recording chart from the run's temperature history: a line
 * each for lid, well and aux, and a fixed range for the left axis. Each test fills the history by
 * hand, draws once and reads the chart back. Series drawn earlier are removed even when there is
 * too little history to draw.
 */
#include <gtest/gtest.h>

#include "CyclerPageFixture.h"

namespace tavrion::testing {
namespace {

TEST_F(CyclerPageTest, ShowHistoryDrawsLidWellAndAuxOnTheSampleTimes) {
    chart.AddLineSeries(); // the protocol preview it replaces
    auto& history = run.History;
    for (int i = 0; i < 10; ++i) {
        history.Lid.push_back(95.0 + i);
        history.Well.push_back(60.0 + i);
        history.Aux.push_back(30.0);
    }
    // Puts the highest lid value in the middle, so the axis top of 104.5 + 5 = 109.5 has to come
    // from the maximum and not from the last sample, 104.
    history.Lid[4] = 104.5;
    history.Aux.resize(4);
    page.DrawTemperatureHistory();

    ASSERT_EQ(chart.series.size(), 3U);
    struct Expected {
        const char* label;
        ChartColour colour;
        int width;
        std::size_t points;
    };
    const Expected expected[] = {
        {"Lid temp", {0, 255, 128}, 3, 10},
        {"Well temp.", {254, 1, 191}, 2, 10},
        {"Aux temp.", {126, 129, 0}, 2, 4},
    };
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& s = chart.series[i];
        SCOPED_TRACE(expected[i].label);
        EXPECT_EQ(s.label, expected[i].label);
        EXPECT_EQ(s.colour, expected[i].colour);
        EXPECT_EQ(s.width, expected[i].width);
        EXPECT_TRUE(s.visible);
        EXPECT_EQ(s.x.size(), expected[i].points);
        EXPECT_EQ(s.y.size(), expected[i].points);
    }
    EXPECT_DOUBLE_EQ(chart.series[0].x.back(), 4.566798);
    EXPECT_EQ(chart.series[0].y, history.Lid);
    const AxisRange& range = chart.ranges[ChartAxis::Left];
    EXPECT_FALSE(range.automatic);
    EXPECT_DOUBLE_EQ(range.minimum, -5);
    EXPECT_DOUBLE_EQ(range.maximum, 109.5);
}

TEST_F(CyclerPageTest, HistoryRangeReachesBelowTheColdestNegativeWellTemperature) {
    run.History.Lid = {-20, -10, -15};
    run.History.Well = {-3, -12.5, 4};
    page.DrawTemperatureHistory();
    const AxisRange& range = chart.ranges[ChartAxis::Left];
    // The bottom is 5 below the coldest well value or 0, whichever is lower: -12.5 - 5 = -17.5.
    // The colder lid value of -20 takes no part.
    EXPECT_DOUBLE_EQ(range.minimum, -17.5);
    EXPECT_DOUBLE_EQ(range.maximum, 5); // no lid temperature above 0
}

TEST_F(CyclerPageTest, FewerThanThreeLidSamplesLeaveTheChartEmpty) {
    chart.AddLineSeries();
    run.History.Lid = {90, 91};
    run.History.Well = {60, 61, 62};
    page.DrawTemperatureHistory();
    EXPECT_TRUE(chart.series.empty());
}

} // namespace
} // namespace tavrion::testing
