/*
 * Checks the fluorescence curve window in two settings. The first group builds a curve page by
 * hand around a fake toolkit, opens the window through its launcher, works the boxes as an
 * operator would, and then reads the page, the chart or the toolkit's messages. The second group
 * reaches the same window from the main window, by button and by file name. Tests of the first
 * group end by closing the window and delivering its pending deletion, before the fixture's
 * members are destroyed.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <QCheckBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QXYSeries>
#include <QtCharts/QChart>

#include "MainWindowFixture.h"
#include "TestApplication.h"
#include "analysis/curves/CurveData.h"
#include "exchange/PlateReport.h"
#include "link/RunProgress.h"
#include "plate/DataPositions.h"
#include "support/FakeToolkit.h"
#include "ui/ChartView.h"
#include "ui/CurveWindow.h"

namespace tavrion::ui {
namespace {

// Matches the label exactly and gives the first hit, or null when no box has that text.
QCheckBox* Box(QWidget& window, const QString& text) {
    for (auto* box : window.findChildren<QCheckBox*>())
        if (box->text() == text)
            return box;
    return nullptr;
}

using testing::Button;

// Series of an earlier drawing stay in the chart, hidden, for reuse.
int VisibleSeries(CurveWindow& window) {
    const auto series = window.Chart().chart()->series();
    return static_cast<int>(std::count_if(series.begin(), series.end(), [](auto* s) {
        // The cast is unchecked and relies on every series of this chart being a QXYSeries. A
        // visible series without points does not count as drawn.
        return s->isVisible() && static_cast<QXYSeries*>(s)->count() > 0;
    }));
}

// The curve window of a run whose well 1 amplifies in FAM.
class CurveWindowTest : public ::testing::Test {
  protected:
    CurveWindowTest() {
        testing::TestApplication();
        // Indices start at zero: this curve belongs to the boxes "Well 1" and "Chan1 (FAM)".
        tavrion::testing::Store(wells, 0, 0, tavrion::testing::Amplification(30));
        // The page needs the launcher in its constructor, so the launcher starts without a page
        // and gets it here, before a test opens the window.
        launcher.SetPage(show);
    }

    tavrion::testing::FakeToolkit toolkit;
    RunProgress run;
    PixelFrame frame{};
    WellSeries wells;
    DataPositions positions;
    DataPositions* table = &positions;
    const int nWells = 4;
    ThresholdFractions fractions = DefaultThresholdFractions;
    CurveWindowLauncher launcher{nullptr};
    // Declared last because it is built from the members above; they must exist before it and
    // outlive it.
    CCurveShow show{{toolkit, run, {frame, wells, table, nWells}, fractions, launcher}};
};

// Follows one window from opening to deletion: its controls, the page options they change, and the
// launcher forgetting it.
TEST_F(CurveWindowTest, BuildsWithEveryControlAndBindsThemToItsPage) {
    show.ShowCurveWindow();
    CurveWindow* window = launcher.Window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "Fluorescence Curve");
    EXPECT_FALSE(window->isModal());
    for (const char* text :
         {"Well 1", "Well 8", "Well 16", "Chan1 (FAM)", "Chan4 (CY5)", "Align base", "Log scale",
          "Normalize", "Raw mode", "Melt curve", "Step mode"})
        EXPECT_NE(Box(*window, text), nullptr) << text;
    for (const char* text : {"Refresh", "Import data"})
        ASSERT_NE(Button(*window, text), nullptr) << text;
    EXPECT_TRUE(Box(*window, "Well 1")->isChecked());
    // The fixture has four wells, so the fifth box is the first one out of use.
    EXPECT_FALSE(Box(*window, "Well 5")->isEnabled());
    EXPECT_FALSE(Box(*window, "Well 16")->isEnabled());
    // This is a push button labelled without a space, not the check box "Well 1". isVisibleTo also
    // takes hidden containers between the button and the window into account.
    EXPECT_FALSE(Button(*window, "Well1")->isVisibleTo(window)) << "kept out of sight";
    EXPECT_GT(VisibleSeries(*window), 0);

    auto* threshold = window->findChild<QLineEdit*>("Log threshold ch1");
    ASSERT_NE(threshold, nullptr);
    EXPECT_EQ(threshold->text(), "12.0");
    Box(*window, "Log scale")->click();
    EXPECT_TRUE(show.Options.logScale);
    // The same threshold on the logarithmic scale: log10(12.0) is 1.079, shown as 1.08.
    EXPECT_EQ(threshold->text(), "1.08");

    // The stored curve is in this channel, so unchecking it must leave nothing drawn.
    Box(*window, "Chan1 (FAM)")->click();
    EXPECT_FALSE(show.ChannelChecked[0]);
    EXPECT_EQ(VisibleSeries(*window), 0) << "the box refreshed the chart";

    window->close();
    // Deferred deletion normally waits for an event loop, and none runs here. The event is
    // delivered by hand so that the checks below see the window gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(show.CurveWindowExists());
    EXPECT_EQ(launcher.Window(), nullptr);
}

// At the size the window opens with, every box shows its whole label, and none covers another.
TEST_F(CurveWindowTest, EveryCheckBoxFitsWithoutCoveringAnother) {
    show.ShowCurveWindow();
    CurveWindow* window = launcher.Window();
    ASSERT_NE(window, nullptr);
    // Lets pending show and layout events run; before that the boxes need not have their final
    // geometry.
    QCoreApplication::processEvents();
    std::vector<QRect> taken;
    for (QCheckBox* box : window->findChildren<QCheckBox*>()) {
        ASSERT_TRUE(box->isVisible()) << box->text().toStdString();
        EXPECT_GE(box->width(), box->sizeHint().width()) << box->text().toStdString();
        // A box's own position is relative to its parent. Mapping to the window puts all boxes in
        // one coordinate system, so that their areas can be compared.
        const QRect area(box->mapTo(window, QPoint(0, 0)), box->size());
        // Comparing with the boxes already taken covers each pair once.
        for (const QRect& other : taken)
            EXPECT_FALSE(area.intersects(other)) << box->text().toStdString();
        taken.push_back(area);
    }
    // 16 wells, 4 channels and 6 options make 26 boxes; a missing box would otherwise pass
    // unnoticed.
    EXPECT_EQ(taken.size(), 16U + 4 + 6);
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Four channels' standard curves, one of them refused with its reason, make a line longer
// than a laptop's screen is wide: it wraps, and the window still fits.
TEST_F(CurveWindowTest, TheStandardCurveLineWrapsToFitANarrowScreen) {
    show.ShowCurveWindow();
    CurveWindow* window = launcher.Window();
    ASSERT_NE(window, nullptr);
    // The last figure of each fit agrees with the slope, its second figure, by 10^(-1/slope) - 1:
    // a slope of -2.5 gives 10^0.4 - 1 = 1.51.
    show.EfficiencyLine = EfficiencyLine(
        {{},
         {{1, {5, -3.32, 38.1, 0.999, 1.0}, ""},
          {2, {3, -2.5, 30.0, 0.95, 1.51}, "R\u00b2 below 0.98"},
          {3, {4, -3.4, 36.2, 0.991, 0.97}, ""},
          {4, {2, -3.1, 35.0, 1.0, 1.1}, "fewer than three standards"}},
         {}});
    // The text was set on the page; Refresh carries it to the window.
    window->Refresh();
    constexpr int LaptopWidth = 1366;
    // A label that does not wrap asks for the width of its whole text, which would push the
    // window's minimum past the screen.
    EXPECT_LE(window->minimumSizeHint().width(), LaptopWidth);
    window->resize(LaptopWidth - 40, window->height());
    QCoreApplication::processEvents();
    auto* line = window->findChild<QLabel*>("efficiencyLine");
    ASSERT_NE(line, nullptr);
    EXPECT_LE(line->width(), LaptopWidth);
    // heightForWidth is the height the wrapped text needs at this width; a lower label would cut
    // lines off.
    EXPECT_GE(line->height(), line->heightForWidth(line->width())) << "every line shows";
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The operator moves the focus from a box to the next without typing: the box is checked
// all the same, and the analysis starts again.
TEST_F(CurveWindowTest, LeavingAThresholdBoxUnchangedChecksItAndResetsTheAnalysis) {
    show.ShowCurveWindow();
    CurveWindow* window = launcher.Window();
    ASSERT_NE(window, nullptr);
    auto* first = window->findChild<QLineEdit*>("Log threshold ch1");
    auto* second = window->findChild<QLineEdit*>("Log threshold ch2");
    ASSERT_TRUE(first && second);
    // Without a positive value here, the zero expected after the reset would prove nothing.
    ASSERT_GT(show.Analysis().ctTable[0][0], 0);

    // Sends the focus event straight to the box, so the test does not depend on the window really
    // holding the keyboard focus. The Tab reason marks it as a move to another control.
    const auto leave = [&](QLineEdit& box) {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(&box, &out);
    };
    leave(*first);
    EXPECT_EQ(show.Analysis().ctTable[0][0], 0);
    EXPECT_TRUE(toolkit.shown.empty()) << "12.0 is in range";

    Box(*window, "Log scale")->click();
    ASSERT_EQ(second->text(), "1.08");
    // The box now holds 1.08, below the lower limit of 5, so leaving it brings the message and
    // puts 5 in its place.
    leave(*second);
    EXPECT_EQ(toolkit.ShownTexts(), std::vector<std::string>{"Please set value between 5 and 50"});
    EXPECT_EQ(second->text(), "5");

    QFocusEvent menu(QEvent::FocusOut, Qt::PopupFocusReason);
    QApplication::sendEvent(first, &menu);
    // The one message is still the earlier one from the second box.
    EXPECT_EQ(toolkit.shown.size(), 1U) << "opening the box's menu is not leaving it";
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Starts the whole main window in a working folder with the installed assets, instead of building
// a curve page by hand.
class CurveWindowInProgram : public testing::MainWindowFixture {
  protected:
    CurveWindowInProgram()
        : MainWindowFixture(tavrion::testing::WorkingFolder::Contents::InstalledAssets) {}
};

TEST_F(CurveWindowInProgram, ShowFluorescenceCurveOpensOneWindow) {
    QPushButton* show = Button(window, "Show fluorescence curve");
    ASSERT_NE(show, nullptr);
    show->click();
    ASSERT_NE(window.CurveWindows(), nullptr);
    CurveWindow* curves = window.CurveWindows()->Window();
    ASSERT_NE(curves, nullptr);
    EXPECT_TRUE(curves->isVisible());
    EXPECT_EQ(curves->windowTitle(), "Fluorescence Curve");
    show->click();
    EXPECT_EQ(window.CurveWindows()->Window(), curves) << "restored, not built again";
}

// "tavrion FILE": the curve window opens on the file without asking for one.
TEST_F(CurveWindowInProgram, ADataFileNamedOnTheCommandLineOpensInTheCurveWindow) {
    // The file cannot be opened, yet the window appears and takes the name as its title; the
    // failure arrives as a message.
    window.OpenDataFile("ImgData/missing.txt");
    ASSERT_NE(window.CurveWindows()->Window(), nullptr);
    CurveWindow* curves = window.CurveWindows()->Window();
    EXPECT_TRUE(curves->isVisible());
    EXPECT_EQ(curves->windowTitle(), "ImgData/missing.txt");
    EXPECT_EQ(toolkit.ShownTexts(), std::vector<std::string>{"File open failure."});
    EXPECT_TRUE(toolkit.fileRequests.empty());
}

} // namespace
} // namespace tavrion::ui
