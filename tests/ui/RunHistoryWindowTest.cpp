/*
 * Fills an archive file in the test's own folder, opens the run history from the main window and
 * follows a run from the list into the curve window and the core. The archive is opened in the
 * core before the history button is pressed, as the window lists the runs when it opens. Runs are
 * written through a separate connection to the same file. Further tests cover fetching by
 * stretches, sorting and a history without an archive.
 */
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <soci/soci.h>

#include "MainWindowFixture.h"
#include "archive/ArchiveConnection.h"
#include "archive/RunArchive.h"
#include "ui/CurveWindow.h"
#include "ui/RunHistoryWindow.h"

namespace tavrion::ui {
namespace {

using testing::Button;
using testing::TypeOver;

class RunHistoryWindowTest : public testing::MainWindowFixture {
  protected:
    // Run 1 with captures and a plate, run 2 a day later without either.
    void RecordRuns() {
        // A connection of its own to the file the core has open; it is closed when the function
        // returns.
        ArchiveConnection connection(url);
        RunArchive archive(connection);
        RunHeader header;
        header.startedAt = "2026-12-09T08:00:00";
        header.systemId = "K-1";
        header.nWells = 4;
        const long long id = archive.BeginRun(header);
        archive.RecordPlate(id, {{1, "Lib 7", "unkn", {}, ""}}, {});
        kept.Clear(4);
        // Each value tells where it belongs: capture 3 of well index 2 is 302. Wells or captures
        // that were mixed up on the way would not compare equal later.
        for (int capture = 1; capture <= 8; ++capture)
            for (int well = 0; well < 4; ++well)
                kept.AppendValue(1, well, 100.0 * capture + well);
        std::array<std::size_t, WellSeries::Channels> stored{};
        archive.AppendCaptures(id, kept, 4, stored);
        // The header is reused with another start time, and neither plate nor captures follow,
        // which makes run 2 the one without curves.
        header.startedAt = "2026-12-10T08:00:00";
        archive.BeginRun(header);
    }

    QString Cell(QTableView& table, int row, int column) {
        return table.model()->index(row, column).data().toString();
    }
    int Rows(QTableView& table) { return table.model()->rowCount(); }
    void Select(QTableView& table, int row) { table.setCurrentIndex(table.model()->index(row, 0)); }

    // The folder belongs to the base class and exists before this member is set. It is new for
    // each test, so run ids start at 1.
    std::string url = (folder.Path() / "archive.sqlite").string();
    WellSeries kept;
};

TEST_F(RunHistoryWindowTest, NamesItsControlsListsTheRunsAndOpensOneInTheCurveWindow) {
    // An empty string means the archive was opened; otherwise it would hold the reason.
    ASSERT_EQ(dlg.OpenArchive(url, [](const std::string&) {}), "");
    RecordRuns();
    Button(window, "Run history")->click();
    ASSERT_NE(window.RunHistory(), nullptr);
    RunHistoryWindow* history = window.RunHistory()->Window();
    ASSERT_NE(history, nullptr);
    EXPECT_TRUE(history->isVisible());
    EXPECT_EQ(history->windowTitle(), "Run history");
    for (QWidget* control : history->findChildren<QWidget*>()) {
        if (control->focusPolicy() != Qt::NoFocus && control->isVisibleTo(history)) {
            EXPECT_FALSE(control->accessibleName().isEmpty())
                << control->metaObject()->className() << " " << control->objectName().toStdString();
        }
    }
    auto* runs = history->findChild<QTableView*>("runs");
    auto* since = history->findChild<QLineEdit*>("since");
    auto* sinceProblem = history->findChild<QLabel*>("sinceProblem");
    auto* message = history->findChild<QLabel*>("historyMessage");
    ASSERT_TRUE(runs && since && sinceProblem && message);
    ASSERT_EQ(Rows(*runs), 2) << "the window lists the runs as it opens";
    EXPECT_EQ(Cell(*runs, 0, RunHistoryPage::IdColumn), "2");
    // The list opens with the latest run first; a click on the id column's header turns it to
    // ascending order.
    emit runs->horizontalHeader()->sectionClicked(RunHistoryPage::IdColumn);
    EXPECT_EQ(Cell(*runs, 0, RunHistoryPage::IdColumn), "1");

    // Well formed but not a day of the calendar, so the problem is shown beside the field.
    TypeOver(*since, "2026-12-32");
    Button(*history, "&Search")->click();
    EXPECT_FALSE(sinceProblem->isHidden());
    EXPECT_TRUE(sinceProblem->text().contains("2026-12-32"));
    // Run 1 began on the 9th and drops out; run 2 began on the 10th, and the day given is itself
    // included.
    TypeOver(*since, "2026-12-10");
    Button(*history, "&Search")->click();
    EXPECT_TRUE(sinceProblem->isHidden());
    ASSERT_EQ(Rows(*runs), 1);
    Select(*runs, 0);
    Button(*history, "&Open")->click();
    EXPECT_EQ(message->text(), "Run 2 has no captures: it has no curves to show.");

    TypeOver(*since, "");
    Button(*history, "&Search")->click();
    // The empty date brings both runs back, and the ascending order chosen earlier has survived
    // the searches, so row 0 is run 1.
    emit runs->doubleClicked(runs->model()->index(0, 0)); // run 1
    EXPECT_TRUE(message->isHidden()) << message->text().toStdString();
    ASSERT_NE(window.CurveWindows()->Window(), nullptr);
    EXPECT_TRUE(window.CurveWindows()->Window()->windowTitle().startsWith("Run 1 "));
    EXPECT_EQ(dlg.Wells.Values(1, 2), kept.Values(1, 2));
    EXPECT_EQ(dlg.PlateSetUp.wells[0].name, "Lib 7") << "the run's plate is the program's now";
    history->close();
}

// A long history shows its latest runs at once and the next ones as the list is scrolled; a
// sort orders the whole history.
TEST_F(RunHistoryWindowTest, ALongHistoryIsFetchedAsItIsScrolledAndSortedWhole) {
    ASSERT_EQ(dlg.OpenArchive(url, [](const std::string&) {}), "");
    // Two full stretches and 50 runs more, so that part of the history is still unfetched after
    // one scroll.
    constexpr int Runs = 2 * RunHistoryPage::FetchedRuns + 50;
    {
        ArchiveConnection connection(url);
        RunArchive archive(connection);
        RunHeader header;
        header.startedAt = "2026-12-09T08:00:00";
        for (int run = 1; run <= Runs; ++run)
            archive.BeginRun(header);
        // Gives every run a different number of captures, equal to its id, so that sorting by that
        // column has exactly one right order.
        connection.Session() << "UPDATE runs SET captures = id";
    }
    Button(window, "Run history")->click();
    RunHistoryWindow* history = window.RunHistory()->Window();
    auto* runs = history->findChild<QTableView*>("runs");
    ASSERT_NE(runs, nullptr);
    // Layout and scrolling are finished by events, so they run before the rows are counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(Rows(*runs), RunHistoryPage::FetchedRuns);
    runs->scrollToBottom();
    QCoreApplication::processEvents();
    EXPECT_EQ(Rows(*runs), 2 * RunHistoryPage::FetchedRuns) << "the next stretch, fetched";

    emit runs->horizontalHeader()->sectionClicked(RunHistoryPage::CapturesColumn);
    // Run 1 is the oldest and was not among the rows fetched so far. Finding it on top shows that
    // the archive was sorted, not just the rows at hand.
    EXPECT_EQ(Cell(*runs, 0, RunHistoryPage::CapturesColumn), "1");
    EXPECT_EQ(Rows(*runs), RunHistoryPage::FetchedRuns);
    // The list starts again from its first stretch, at the top; staying at the bottom would call
    // for the next rows at once.
    EXPECT_EQ(runs->verticalScrollBar()->value(), 0);
    history->close();
}

TEST_F(RunHistoryWindowTest, WithoutAnArchiveTheWindowSaysSo) {
    // No archive was opened in the core, yet the window still opens and gives the reason in its
    // message label.
    Button(window, "Run history")->click();
    auto* message = window.RunHistory()->Window()->findChild<QLabel*>("historyMessage");
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text(), RunHistoryPage::NoArchive);
}

} // namespace
} // namespace tavrion::ui
