#include <gtest/gtest.h>

#include <algorithm>

#include <QCoreApplication>
#include <QGraphicsScene>
#include <QImage>
#include <QLegendMarker>
#include <QLineSeries>
#include <QValueAxis>
#include <QtCharts/QChart>

#include "TestApplication.h"
#include "ui/ChartView.h"

namespace tavrion::ui {
namespace {

Chart::SeriesId Draw(ChartView& view, const std::string& label, std::vector<double> x,
                     std::vector<double> y) {
    const Chart::SeriesId id = view.AddLineSeries();
    view.SetPoints(id, x, y);
    view.SetLabel(id, label);
    return id;
}

std::vector<std::string> LegendTexts(ChartView& view) {
    std::vector<std::string> texts;
    for (QLegendMarker* marker : view.chart()->legend()->markers())
        if (marker->isVisible() && marker->series()->isVisible())
            texts.push_back(marker->label().toStdString());
    return texts;
}

TEST(ChartView, AxesAreDrawnBeforeAnySeries) {
    testing::TestApplication();
    ChartView view;
    view.resize(400, 300);
    view.show();
    view.CreateAxes();
    QCoreApplication::processEvents();
    // The value axis's labels are the only dark pixels at the left edge.
    const QImage image = view.grab().toImage();
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width() / 8; ++x)
            dark += qGray(image.pixel(x, y)) < 128;
    EXPECT_GT(dark, 0);
    EXPECT_TRUE(LegendTexts(view).empty());
}

TEST(ChartView, AxisTitlesGivenBeforeOrAfterTheAxesAreShown) {
    testing::TestApplication();
    ChartView view;
    view.SetAxisTitle(ChartAxis::Left, "Fluorescence (a.u.)");
    view.CreateAxes();
    view.SetAxisTitle(ChartAxis::Bottom, "Temperature (°C)");
    EXPECT_EQ(view.Axis(ChartAxis::Left)->titleText(), "Fluorescence (a.u.)");
    EXPECT_EQ(view.Axis(ChartAxis::Bottom)->titleText(), QString::fromUtf8("Temperature (°C)"));
}

// The curve window's ranges: ticks a round step apart from 0, labelled with no more decimals
// than the step has; a span too fine for that keeps Qt's own ticks.
TEST(ChartView, AxesAreTickedAtRoundNumbers) {
    testing::TestApplication();
    ChartView view;
    view.CreateAxes();
    struct Case {
        double minimum;
        double maximum;
        double interval; // 0: Qt's own ticks
        const char* format;
    };
    for (const Case& c :
         {Case{-20, 150, 50, "%.0f"}, Case{-2.5, 2.5, 1, "%.0f"}, Case{60.6, 70.2, 2, "%.0f"},
          Case{0, 0.3, 0.05, "%.2f"}, Case{0, 1e-12, 0, ""}}) {
        view.SetAxisRange(ChartAxis::Left, {false, c.minimum, c.maximum});
        const QValueAxis& axis = *view.Axis(ChartAxis::Left);
        EXPECT_DOUBLE_EQ(axis.min(), c.minimum);
        EXPECT_DOUBLE_EQ(axis.max(), c.maximum);
        EXPECT_EQ(axis.tickType(),
                  c.interval > 0 ? QValueAxis::TicksDynamic : QValueAxis::TicksFixed)
            << c.maximum;
        if (c.interval > 0) {
            EXPECT_DOUBLE_EQ(axis.tickInterval(), c.interval) << c.maximum;
            EXPECT_DOUBLE_EQ(axis.tickAnchor(), 0);
        }
        EXPECT_EQ(axis.labelFormat().toStdString(), c.format) << c.maximum;
    }
}

// Each setter of an axis lays its ticks out at once: a range that grows by orders of magnitude
// must never meet the previous, finer interval, nor a shrinking one the coarser, or the axis
// makes an item per tick of the mismatch (tens of thousands) before the right interval lands.
TEST(ChartView, AnAxisNeverHoldsMoreThanTheTicksItShows) {
    testing::TestApplication();
    ChartView view;
    view.resize(600, 400);
    view.show();
    view.CreateAxes();
    QCoreApplication::processEvents();
    QValueAxis& axis = *view.Axis(ChartAxis::Left);
    qsizetype most = 0;
    const auto count = [&] { most = std::max(most, view.scene()->items().size()); };
    QObject::connect(&axis, &QValueAxis::rangeChanged, count);
    QObject::connect(&axis, &QValueAxis::tickIntervalChanged, count);
    QObject::connect(&axis, &QValueAxis::tickAnchorChanged, count);
    QObject::connect(&axis, &QValueAxis::tickTypeChanged, count);
    QObject::connect(&axis, &QValueAxis::labelFormatChanged, count);
    // The whole scene (both axes, grid, labels, legend) holds a few hundred items; one axis at
    // a mismatched interval alone makes thousands.
    for (const double maximum : {1.0, 1000.0, 1.0, 100000.0, 1.0, 1e-12, 100000.0}) {
        view.SetAxisRange(ChartAxis::Left, {false, 0, maximum});
        QCoreApplication::processEvents();
        count();
        ASSERT_LT(most, 500) << "after 0.." << maximum;
    }
}

// Sixteen wells in two channels: the legend's font shrinks for more labels to fit; a drawing
// of few labels brings the usual font back.
TEST(ChartView, ALegendOfManyLabelsShrinksItsFontToShowThemAll) {
    testing::TestApplication();
    ChartView view;
    view.resize(1100, 700);
    view.CreateAxes();
    view.SetLegendVisible(true);
    const qreal usual = view.chart()->legend()->font().pointSizeF();
    const auto drawLabels = [&](int count) {
        view.RemoveAllSeries();
        for (int i = 0; i < count; ++i)
            Draw(view, "Well " + std::to_string(i + 1) + " FAM CT:20.00", {0, 1}, {0, 1});
        view.Redraw();
    };
    drawLabels(32);
    const QFont shrunk = view.chart()->legend()->font();
    EXPECT_LT(shrunk.pointSizeF(), usual);
    EXPECT_GE(shrunk.pointSizeF(), 6.5);
    drawLabels(4);
    EXPECT_EQ(view.chart()->legend()->font().pointSizeF(), usual);
}

// Three series drawn, then two more: the first two are reused and the third waits hidden
// (with the empty series that keeps the axes drawn, four in the chart).
TEST(ChartView, ARedrawReusesTheSeriesOfTheLastOneAndForgetsTheirPoints) {
    testing::TestApplication();
    ChartView view;
    view.resize(800, 600); // the legend lays out only the markers that fit
    view.show();
    view.CreateAxes();
    view.SetLegendVisible(true);
    Draw(view, "Well 1 FAM CT:20.00", {0, 1, 2}, {0, 50, 100});
    Draw(view, "", {20, 20}, {0, 100});
    Draw(view, "Well 2 FAM: NEG", {0, 40}, {-500, 900});
    view.Redraw();
    EXPECT_DOUBLE_EQ(view.Axis(ChartAxis::Bottom)->max(), 40);

    view.RemoveAllSeries();
    const Chart::SeriesId marker = Draw(view, "", {5, 5}, {0, 10});
    Draw(view, "Well 3 HEX CT:25.00", {0, 10}, {1, 2});
    view.Redraw();
    QCoreApplication::processEvents();
    EXPECT_EQ(view.chart()->series().size(), 4) << "no series made or destroyed";
    EXPECT_EQ(LegendTexts(view), std::vector<std::string>{"Well 3 HEX CT:25.00"});
    EXPECT_EQ(view.DrawnSeries(marker)->count(), 2);
    EXPECT_DOUBLE_EQ(view.Axis(ChartAxis::Bottom)->max(), 10) << "hidden series take no part";
    EXPECT_DOUBLE_EQ(view.Axis(ChartAxis::Left)->min(), 0);
    EXPECT_THROW(view.SetLabel(2, "gone"), std::out_of_range);
}

} // namespace
} // namespace tavrion::ui
