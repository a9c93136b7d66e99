/*
 * Checks what the curve window draws: which series, in which order, and with which labels, points,
 * axis ranges and titles. The tests put captures straight into the well series, or write a data
 * file and import it, and then read the recording chart. Changing a box member redraws nothing by
 * itself, so a Refresh has to follow. The last test joins both paths: a run refreshed capture by
 * capture must end with the same series as an import of the whole file.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "acquisition/files/DataFileText.h"
#include "analysis/curves/CurveData.h"
#include "analysis/curves/CurveStyle.h"
#include "analysis/window/CurveShowFixture.h"
#include "support/WorkingFolder.h"

namespace tavrion {
namespace {

using testing::Amplification;
using testing::CurveShowParts;
using testing::Store;

// rfind with position 0 can match only at the very start, so the text is not searched any further.
// It serves for labels that end in a computed Ct or melt temperature.
bool StartsWith(const std::string& text, const std::string& start) {
    return text.rfind(start, 0) == 0;
}

TEST(CurveRefreshTest, TwoCapturesLeaveTheChartEmptyWithoutAMessage) {
    CurveShowParts parts;
    // Store takes the channel and then the well, both counted from 0, whereas WellSeries counts
    // channels from 1: channel 0 here goes with Temperatures(1) further down.
    Store(parts.wells, 0, 0, {100, 110});
    parts.show.ShowCurveWindow();
    EXPECT_TRUE(parts.Chart().series.empty());
    EXPECT_TRUE(parts.toolkit.shown.empty());
    EXPECT_EQ(parts.Chart().titles.at(ChartAxis::Left), "Fluorescence (a.u.)")
        << "the empty axes are titled";
}

TEST(CurveRefreshTest, DrawsNegativeDataThenFittedCurvesThenMarkersOfTheCheckedBoxesOnly) {
    CurveShowParts parts;
    Store(parts.wells, 0, 0, Amplification(30));    // positive
    Store(parts.wells, 0, 1, Amplification(30, 0)); // flat
    Store(parts.wells, 1, 2, Amplification(30));    // HEX, its well box unchecked below
    Store(parts.wells, 2, 0, Amplification(30));    // ROX, its channel box unchecked
    parts.show.ShowCurveWindow();
    // HEX is checked at opening, so only its well box keeps Well 3 out. ROX is kept out by its
    // channel box, although Well 1 is checked.
    parts.show.WellChecked[2] = false;
    parts.show.Refresh();

    const auto labels = parts.Labels();
    ASSERT_EQ(labels.size(), 4U) << ::testing::PrintToString(labels);
    EXPECT_EQ(labels[0], "Well 2 FAM: NEG");
    EXPECT_TRUE(StartsWith(labels[1], "Well 1 FAM CT:")) << labels[1];
    EXPECT_EQ(labels[2], "") << "the Ct marker";
    EXPECT_EQ(labels[3], "") << "the threshold line";
    const auto& negative = parts.Chart().series[0];
    EXPECT_EQ(negative.x.size(), 30U);
    EXPECT_EQ(negative.width, 2);
    // CurveColour takes the well first and then the channel, the reverse of Store and ctTable.
    EXPECT_EQ(negative.colour, CurveColour(1, 0));
    const double ct = parts.show.Analysis().ctTable[0][0];
    // The Ct marker is vertical, so both its x values are the Ct; the threshold line is
    // horizontal, with both y values at the 12 shown in the threshold box.
    EXPECT_EQ(parts.Chart().series[2].x, (std::vector<double>{ct, ct}));
    EXPECT_EQ(parts.Chart().series[3].y, (std::vector<double>{12, 12}));
    const AxisRange& value = parts.Chart().ranges.at(ChartAxis::Left);
    EXPECT_FALSE(value.automatic);
    EXPECT_EQ(value.minimum, -20);
    EXPECT_EQ(value.maximum, 150);
    EXPECT_GT(parts.Chart().redraws, 0);
}

TEST(CurveRefreshTest, WellsOfTheSecondRowAreDrawnFromTheirBoxes) {
    CurveShowParts parts(16);
    Store(parts.wells, 0, 0, Amplification(30, 0)); // every well is captured
    Store(parts.wells, 0, 8, Amplification(30, 0));
    Store(parts.wells, 0, 15, Amplification(30));
    parts.show.ShowCurveWindow();
    // Wells 9 and 16 already hold data at this point; only their boxes keep them off the chart.
    EXPECT_EQ(parts.Labels(), std::vector<std::string>{"Well 1 FAM: NEG"})
        << "wells 9-16 start unchecked";
    parts.show.WellChecked[0] = false;
    parts.show.WellChecked[8] = true;
    parts.show.WellChecked[15] = true;
    parts.show.Refresh();

    const auto labels = parts.Labels();
    ASSERT_GE(labels.size(), 2U);
    EXPECT_EQ(labels[0], "Well 9 FAM: NEG");
    EXPECT_TRUE(StartsWith(labels[1], "Well 16 FAM CT:")) << labels[1];
    EXPECT_EQ(parts.Chart().series[1].colour, CurveColour(15, 0));
    EXPECT_GT(parts.show.Analysis().ctTable[0][15], 4);
}

// Linear or log amplification against the cycle; melt curves against the temperature, or the
// capture while a run has recorded none.
TEST(CurveRefreshTest, AxisTitlesNameWhatTheChartShows) {
    struct Case {
        bool log;
        bool melt;
        bool temperatures;
        std::string value;
        std::string time;
    };
    for (const Case& c : {Case{false, false, true, "Fluorescence (a.u.)", "Cycle"},
                          Case{true, false, false, "log10 Fluorescence", "Cycle"},
                          Case{false, true, true, "-dF/dT", "Temperature (°C)"},
                          Case{false, true, false, "-dF/dT", "Capture"}}) {
        CurveShowParts parts;
        Store(parts.wells, 0, 0, Amplification(30));
        // One temperature per stored value, since MeltCurve falls back to the capture index when
        // the counts differ. With c.temperatures false the body never runs and the list stays
        // empty.
        for (int i = 0; c.temperatures && i < 30; ++i)
            parts.wells.Temperatures(1).push_back(60 + i);
        parts.show.ShowCurveWindow();
        parts.show.Options.logScale = c.log;
        parts.show.OnLogScale();
        parts.show.Options.meltMode = c.melt;
        if (c.melt)
            parts.show.OnMeltCurve();
        parts.show.Refresh();
        EXPECT_EQ(parts.Chart().titles.at(ChartAxis::Left), c.value);
        EXPECT_EQ(parts.Chart().titles.at(ChartAxis::Bottom), c.time) << c.value;
    }
}

TEST(CurveRefreshTest, RawModeDrawsAPositiveWellAsDataAndAsItsFittedCurve) {
    CurveShowParts parts;
    Store(parts.wells, 0, 0, Amplification(30));
    parts.show.ShowCurveWindow();
    parts.ClickRawMode();
    parts.show.Refresh();
    const auto labels = parts.Labels();
    ASSERT_GE(labels.size(), 2U);
    // NEG is the label of the data series, here for a well that also gets a Ct curve, so in raw
    // mode it is no verdict on the well.
    EXPECT_EQ(labels[0], "Well 1 FAM: NEG");
    EXPECT_TRUE(StartsWith(labels[1], "Well 1 FAM CT:")) << labels[1];
}

TEST(CurveRefreshTest, MeltModeDrawsMeltCurvesAgainstTheTemperatures) {
    CurveShowParts parts;
    std::vector<double> falling;
    for (int i = 0; i < 30; ++i) {
        // The values fall from about 1000 to about 200 and pass 600 at i = 15, which is 75 °C, so
        // the peak lies well inside the ramp of 60 to 89 °C.
        falling.push_back(1000 - 800 / (1 + std::exp(-0.6 * (i - 15))));
        parts.wells.Temperatures(1).push_back(60 + i);
    }
    Store(parts.wells, 0, 0, falling);
    parts.show.ShowCurveWindow();
    parts.show.Options.meltMode = true;
    parts.show.OnMeltCurve();
    parts.show.Refresh();

    ASSERT_GE(parts.Chart().series.size(), 2U);
    const auto& data = parts.Chart().series[0];
    EXPECT_EQ(data.label, "Well 1 FAM: NEG");
    EXPECT_TRUE(data.x.empty()) << "the melt curve stands for the data";
    EXPECT_TRUE(StartsWith(parts.Chart().series[1].label, "Well-melt 1 FAM MT:"));

    // Melt curve checked the Raw mode box but left the scales: the first click unchecks it,
    // the second brings the raw scales.
    parts.ClickRawMode();
    ASSERT_FALSE(parts.show.RawMode);
    parts.show.Refresh();
    ASSERT_FALSE(parts.Chart().series.empty());
    EXPECT_TRUE(StartsWith(parts.Chart().series[0].label, "Well-melt 1 FAM MT:"))
        << "the melt curve still stands for the data";
    parts.ClickRawMode();
    parts.show.Refresh();
    ASSERT_FALSE(parts.Chart().series.empty());
    const auto& raw = parts.Chart().series[0];
    EXPECT_EQ(raw.x.size(), 28U);
    EXPECT_EQ(raw.x.front(), 62) << "smoothed data from the third temperature on";
    EXPECT_EQ(parts.Chart().titles.at(ChartAxis::Left), "Fluorescence (a.u.) and -dF/dT");
}

TEST(CurveRefreshTest, TheHiddenWellButtonShowsEveryChannelOfItsWell) {
    CurveShowParts parts;
    Store(parts.wells, 0, 0, {100, 110});
    parts.show.ShowCurveWindow();
    // Two captures again, but the button reports the missing data where opening the window stays
    // silent.
    parts.show.OnWellButton(0);
    EXPECT_EQ(parts.toolkit.ShownTexts(),
              std::vector<std::string>{"The data isn't ready. Please check"});

    Store(parts.wells, 0, 0, Amplification(30, 0));
    Store(parts.wells, 3, 0, Amplification(30, 0));
    parts.show.OnWellButton(0);
    EXPECT_EQ(parts.Labels(), (std::vector<std::string>{"Well 1 FAM: NEG", "Well 1 CY5: NEG"}))
        << "the channel boxes do not limit it";
    // This view has its own value axis, from -100 to 100 above the largest value, instead of the
    // -20 to 150 seen after Refresh.
    const AxisRange& value = parts.Chart().ranges.at(ChartAxis::Left);
    EXPECT_EQ(value.minimum, -100);
    EXPECT_NEAR(value.maximum, parts.show.Analysis().yMaximum + 100, 1e-9);
    EXPECT_EQ(parts.Chart().titles.at(ChartAxis::Bottom), "Cycle");
}

// A data file of one well of FAM: the well's cell is pixel (0, 0), 100 above the dark level.
class CurveImportTest : public ::testing::Test {
  protected:
    // Writes one frame block per capture, replacing any earlier file. Each value is rounded, not
    // cut off by the cast, and raised by 100, so 130 is written as 230. The stream closes on
    // return, so the file is complete before an import reads it.
    void WriteCaptures(const std::vector<double>& values) {
        std::ofstream file(path, std::ios::binary);
        for (double v : values)
            file << testing::FrameBlockText(
                1, testing::DarkFrameWith({{0, 0, static_cast<int>(std::lround(v)) + 100}}));
    }
    // Gives Well 1 its single pixel; it has to run before the import, which finds a well's pixels
    // through these positions.
    void Prepare(CurveShowParts& parts) const { parts.positions.cells[0][0] = {{0, 0}}; }

    testing::WorkingFolder folder;
    // Built from folder, which must therefore stay declared above it. An ofstream creates no
    // directories, so ImgData has to exist before WriteCaptures runs.
    std::string path = (folder.Path() / "ImgData" / "Fluorescence_Data_run.txt").string();
};

TEST_F(CurveImportTest, ImportSetsTheTitleAndDrawsTheFileWholeOrOneCapturePerPress) {
    WriteCaptures({100, 110, 120, 130});
    CurveShowParts parts;
    Prepare(parts);
    parts.show.ShowCurveWindow();
    // Two paths for three presses: the last press continues the file being stepped through and
    // asks for none.
    parts.toolkit.chosenFiles = {path, path};
    parts.show.OnImportData();
    EXPECT_EQ(parts.show.WindowTitle, path);
    // Wells 2 .. 4 have no cells: the file gives them values all the same.
    ASSERT_EQ(parts.Labels().size(), 4U);
    EXPECT_EQ(parts.Chart().series[0].y.size(), 5U) << "the first capture is stored twice";

    parts.show.StepMode = true;
    parts.show.OnImportData();
    // As the first capture is stored twice, one press gives two values, still too few to draw, and
    // the next gives three, which are enough.
    EXPECT_TRUE(parts.Chart().series.empty()) << "one capture is not yet a curve";
    parts.show.OnImportData();
    ASSERT_EQ(parts.Chart().series.size(), 4U);
    EXPECT_EQ(parts.Chart().series[0].y.size(), 3U);
    EXPECT_EQ(parts.toolkit.fileRequests.size(), 2U);
}

// As the program opens a file named on its command line: no chooser, the window opened.
TEST_F(CurveImportTest, AFileNamedWithoutTheChooserIsDrawnAsAnImportOfItIs) {
    WriteCaptures({100, 110, 120, 130});
    CurveShowParts parts;
    Prepare(parts);
    parts.show.OpenDataFile(path);
    EXPECT_TRUE(parts.show.CurveWindowExists());
    EXPECT_EQ(parts.show.WindowTitle, path);
    EXPECT_EQ(parts.Labels().size(), 4U);
    EXPECT_TRUE(parts.toolkit.fileRequests.empty());
}

TEST_F(CurveImportTest, RefreshingAfterEachCaptureOfARunDrawsWhatAnImportOfItDraws) {
    WriteCaptures(Amplification(30));
    CurveShowParts imported;
    Prepare(imported);
    imported.show.ShowCurveWindow();
    imported.toolkit.chosenFiles = {path};
    imported.show.OnImportData();
    // With a Ct present, the comparison below covers the fitted curve and its markers as well as
    // plain data.
    ASSERT_TRUE(imported.show.Analysis().ctTable[0][0] >= 4) << "a positive well";

    // The run's captures arrive one by one; the page shows the window at the third and asks
    // it to refresh after each later one.
    CurveShowParts live;
    const WellSeries all = imported.wells;
    for (std::size_t captures = 1; captures <= 30; ++captures) {
        // Restores the full series, because the previous pass cut it down. Each well and the
        // factors then keep captures + 1 values, the extra one being the first capture stored
        // twice; after the last pass that is 31, as in the import.
        live.wells = all;
        for (int well = 0; well < 4; ++well)
            live.wells.Values(1, well).resize(captures + 1);
        live.wells.Factors(1).resize(captures + 1);
        if (captures == 3)
            live.show.ShowCurveWindow();
        else if (captures > 3)
            live.show.RefreshCurves();
    }
    const auto& expected = imported.Chart().series;
    const auto& drawn = live.Chart().series;
    // Stops here on a different number of series, since the loop indexes both lists. The points
    // are compared exactly, so the repeated refreshes must leave no trace in the final curves.
    ASSERT_EQ(drawn.size(), expected.size());
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        SCOPED_TRACE(expected[i].label);
        EXPECT_EQ(drawn[i].label, expected[i].label);
        EXPECT_EQ(drawn[i].x, expected[i].x);
        EXPECT_EQ(drawn[i].y, expected[i].y);
    }
}

} // namespace
} // namespace tavrion
