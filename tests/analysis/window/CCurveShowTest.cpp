/*
 * Drives the curve window's handlers directly and checks the boxes, threshold texts, display
 * scales and analysis they leave behind. A test sets a box member first and then calls its
 * handler, just as a click turns the box before the handler runs. The handlers are coupled: log
 * scale, raw mode and melt mode each switch other options as well, and the display scales outlast
 * a closed window. CurveShowParts supplies the fakes that record what was built, presented and
 * shown.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "analysis/curves/AnalysisState.h"
#include "analysis/curves/CurveData.h"
#include "analysis/window/CurveShowFixture.h"

namespace tavrion {
namespace {

using testing::CurveShowParts;

TEST(CCurveShowTest, OpeningSetsTheBoxesTheThresholdTextsAndTheChart) {
    CurveShowParts parts;
    // Set before the window opens, because opening fills the texts: the fraction 0.25 appears as
    // "25.0" in the third box, while the untouched ones show "12.0".
    parts.fractions[2] = 0.25F;
    parts.show.ShowCurveWindow();

    const CCurveShow& show = parts.show;
    EXPECT_EQ(show.WellChecked, (std::array<bool, 16>{1, 1, 1, 1}));
    EXPECT_EQ(show.ChannelChecked, (ChannelSelection{true, true, false, false}));
    EXPECT_EQ(show.LogThreshold, (std::array<std::string, 4>{"12.0", "12.0", "25.0", "12.0"}));
    EXPECT_EQ(show.WindowTitle, "Fluorescence Curve");
    const auto& chart = parts.Chart();
    EXPECT_TRUE(chart.axesCreated);
    EXPECT_TRUE(chart.legendVisible);
    EXPECT_FALSE(chart.gridVisible.at(ChartAxis::Left));
    EXPECT_FALSE(chart.gridVisible.at(ChartAxis::Bottom));
    EXPECT_EQ(parts.window.presents, 1);
}

// Wells 5-8 go with every plate above four wells, as they always have; each well of the
// second row only with a plate that has it.
TEST(CCurveShowTest, OpeningOffersTheBoxesOfTheWellsOnThePlate) {
    struct Case {
        int nWells;
        int lastEnabled; // 1-based: the boxes up to it are enabled, the others not
    };
    for (const Case c : {Case{4, 4}, Case{6, 8}, Case{8, 8}, Case{12, 12}, Case{16, 16}}) {
        CurveShowParts parts(c.nWells);
        parts.show.ShowCurveWindow();
        for (int w = 0; w < CCurveShow::WellBoxes; ++w)
            EXPECT_EQ(parts.show.WellEnabled[w], w < c.lastEnabled)
                << c.nWells << " wells, Well " << w + 1;
        // The number of checked boxes does not follow the plate: with 16 wells offered, the window
        // still opens with four checked.
        EXPECT_EQ(std::count(parts.show.WellChecked.begin(), parts.show.WellChecked.end(), true),
                  4);
    }
}

TEST(CCurveShowTest, ShowingAnOpenWindowRestoresItAndClosingLetsTheNextShowBuildANewOne) {
    CurveShowParts parts;
    parts.show.ShowCurveWindow();
    parts.show.RawMode = true;
    parts.show.OnRawMode();
    parts.show.ShowCurveWindow();
    EXPECT_EQ(parts.window.builds, 1);
    EXPECT_EQ(parts.window.presents, 2);
    EXPECT_TRUE(parts.show.RawMode) << "restoring keeps the boxes";

    // OnExit only asks the frame to close, and the recording frame just notes the request. The
    // window counts as gone once OnClose has run, so the test has to call that itself.
    parts.show.OnExit();
    EXPECT_TRUE(parts.window.closeAsked);
    parts.show.OnClose();
    EXPECT_FALSE(parts.show.CurveWindowExists());
    parts.show.ShowCurveWindow();
    EXPECT_EQ(parts.window.builds, 2);
    EXPECT_FALSE(parts.show.RawMode);
    EXPECT_TRUE(parts.show.Scales().FittedDisplay);
    EXPECT_EQ(parts.show.Scales().DisplayScale, 1.0F) << "the raw scales outlive the window";
    EXPECT_EQ(parts.show.Scales().ResidualScale, 0.0F);
}

TEST(CCurveShowTest, LogScaleRewritesTheThresholdsAndForcesNormalizeAndAlignBase) {
    CurveShowParts parts;
    parts.show.ShowCurveWindow();
    parts.show.Options.normalize = false;
    parts.show.Options.alignBase = false;

    parts.show.Options.logScale = true;
    parts.show.OnLogScale();
    // log10(12) is 1.079, shown with two decimals as 1.08; the linear text has one decimal.
    EXPECT_EQ(parts.show.LogThreshold[0], "1.08");
    EXPECT_TRUE(parts.show.Options.normalize);
    EXPECT_TRUE(parts.show.Options.alignBase);

    parts.show.Options.logScale = false;
    parts.show.OnLogScale();
    EXPECT_EQ(parts.show.LogThreshold[0], "12.0");
    EXPECT_TRUE(parts.show.Options.normalize) << "unchecking leaves the other boxes";
}

TEST(CCurveShowTest, RawModeSwitchesTheScalesAndNormalizeAndLeavesLogScale) {
    CurveShowParts parts;
    parts.show.ShowCurveWindow();
    parts.show.Options.logScale = true;
    parts.show.OnLogScale();

    parts.show.RawMode = true;
    parts.show.OnRawMode();
    // Bound once as a reference, so the checks after the second switch read the changed scales
    // through it.
    const CurveDisplayScales& scales = parts.show.Scales();
    EXPECT_EQ(scales.DisplayScale, 1.0F);
    EXPECT_EQ(scales.ResidualScale, 0.0F);
    EXPECT_FALSE(scales.FittedDisplay);
    EXPECT_FALSE(parts.show.Options.normalize);
    EXPECT_FALSE(parts.show.Options.logScale);
    EXPECT_EQ(parts.show.LogThreshold[0], "12.0") << "the boxes follow the linear scale again";

    parts.show.RawMode = false;
    parts.show.OnRawMode();
    EXPECT_EQ(scales.DisplayScale, 0.06F);
    EXPECT_EQ(scales.ResidualScale, 0.06F);
    EXPECT_TRUE(scales.FittedDisplay);
    EXPECT_TRUE(parts.show.Options.normalize);
}

TEST(CCurveShowTest, MeltCurveChecksTheRawModeBoxOnly) {
    CurveShowParts parts;
    parts.show.ShowCurveWindow();
    parts.show.Options.meltMode = true;
    parts.show.OnMeltCurve();
    EXPECT_TRUE(parts.show.RawMode);
    EXPECT_FALSE(parts.show.Options.alignBase);
    // Unlike OnRawMode, OnMeltCurve leaves the scales at 0.06 and the fitted display on, so a
    // checked Raw mode box does not by itself mean raw scales.
    EXPECT_EQ(parts.show.Scales().DisplayScale, 0.06F);
    EXPECT_TRUE(parts.show.Scales().FittedDisplay);
}

TEST(CCurveShowTest, ARunReadBackIsShownAsItsImportWouldBeButNeverOverARunInProgress) {
    CurveShowParts parts;
    WellSeries kept;
    kept.Clear(4);
    for (int capture = 1; capture <= 12; ++capture)
        for (int well = 0; well < 4; ++well)
            kept.AppendValue(1, well, 100.0 * capture);
    const Plate plate;
    const ShownRun run{"Run 7", "run7.txt", kept, true, true, plate};
    // A cycle count above zero stands for a run in progress. The refused call comes first on the
    // same parts, so zero builds and empty wells show that it changed neither the window nor the
    // series.
    parts.run.CycleCount = 3;
    EXPECT_EQ(parts.show.ShowRun(run), DataImport::RunRefusal);
    EXPECT_EQ(parts.window.builds, 0);
    EXPECT_TRUE(parts.wells.Values(1, 0).empty()) << "the run's own captures stay";

    parts.run.CycleCount = 0;
    EXPECT_EQ(parts.show.ShowRun(run), "");
    EXPECT_EQ(parts.window.builds, 1);
    EXPECT_EQ(parts.show.WindowTitle, "Run 7");
    EXPECT_EQ(parts.wells.Values(1, 3), kept.Values(1, 3));
    EXPECT_TRUE(parts.show.Options.meltMode);
    EXPECT_TRUE(parts.show.RawMode);
    EXPECT_FALSE(parts.Labels().empty());
}

TEST(CCurveShowTest, LeavingAThresholdBoxChecksTheShownTextAndResetsTheAnalysis) {
    struct Case {
        const char* name;
        const char* text;
        bool logScale;
        bool refused;
    };
    const Case cases[] = {
        {"lowest", "5", false, false},
        {"highest", "50", false, false},
        {"below", "4.9", false, true},
        {"above", "50.1", false, true},
        {"not a number", "abc", false, true},
        {"empty", "", false, true},
        // The log-scale boxes show logarithms, yet the range check reads the text as it stands.
        {"log text", "1.08", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CurveShowParts parts;
        testing::Store(parts.wells, 0, 0, testing::Amplification(30));
        parts.show.ShowCurveWindow();
        ASSERT_GT(parts.show.Analysis().ctTable[0][0], 0);
        // The option is set without calling OnLogScale, which would rewrite the box texts; the box
        // therefore holds exactly the case's text when it is left.
        parts.show.Options.logScale = c.logScale;
        parts.show.LogThreshold[1] = c.text;
        parts.show.OnThresholdLeft(1);

        // A refused text is replaced by the lower limit. In the "lowest" case the box reads "5"
        // either way, and only the absence of the message shows that the text was accepted.
        EXPECT_EQ(parts.show.LogThreshold[1], c.refused ? "5" : c.text);
        EXPECT_EQ(parts.toolkit.ShownTexts(),
                  c.refused ? std::vector<std::string>{"Please set value between 5 and 50"}
                            : std::vector<std::string>{});
        // The box that was left belongs to channel index 1, yet the Ct of channel index 0 is
        // cleared too, so the reset is not limited to the edited channel. The check before the
        // edit makes sure there was a Ct to lose.
        EXPECT_EQ(parts.show.Analysis().ctTable[0][0], 0) << "reset in every case";
    }
}

} // namespace
} // namespace tavrion
