/*
 * Drives RunHistoryPage as a user would: fill in filters, search, sort, select a row, open it. The
 * fixture records runs into an SQLite file through RunArchive, and the page reads the same file by
 * the address its context returns. Opening a run calls the context's second function, which copies
 * what it was handed into shown and answers with refusal. Rows exist after OnSearch, and OnOpen
 * needs a row chosen by OnSelect first.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <soci/soci.h>

#include <set>

#include "archive/ArchiveConnection.h"
#include "archive/RunArchive.h"
#include "archive/RunHistoryPage.h"
#include "support/WorkingFolder.h"

namespace tavrion {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// What a test states about one run; Record fills in the rest. The last two fields have defaults,
// so a plain amplification run without samples is given in four values.
struct RunFacts {
    const char* startedAt;
    const char* systemId;
    int captures;
    std::optional<bool> thermalPassed; // nothing: the run never ended
    bool melt = false;
    std::vector<ArchivedSample> samples = {};
};

// What the curve window was handed, kept beyond the call.
struct Shown {
    std::string title;
    std::string dataFile;
    WellSeries wells;
    bool melt = false;
    Plate plate;
};

class RunHistoryPageTest : public ::testing::Test {
  protected:
    // Captures of a rising FAM curve on 4 wells.
    long long Record(const RunFacts& f) {
        RunHeader header;
        header.startedAt = f.startedAt;
        header.systemId = f.systemId;
        header.operatorName = "ann";
        header.melt = f.melt;
        header.dataFile = std::string("ImgData/Fluorescence_Data_") + f.startedAt + ".txt";
        header.nWells = 4;
        const long long id = archive.BeginRun(header);
        archive.RecordPlate(id, f.samples, {});
        WellSeries wells;
        wells.Clear(4);
        for (int capture = 1; capture <= f.captures; ++capture) {
            // The value tells capture and well apart: capture 3 of well index 2 gives 302. A value
            // read back in the wrong place would therefore differ.
            for (int well = 0; well < 4; ++well)
                wells.AppendValue(1, well, 100.0 * capture + well);
            wells.AppendFactor(1, 1.0);
            WellSeries::AppendCapture(wells.Temperatures(1), 60 + capture);
        }
        std::array<std::size_t, WellSeries::Channels> stored{};
        archive.AppendCaptures(id, wells, 4, stored);
        // A run without a verdict is not ended either, so the page lists it as still running.
        if (f.thermalPassed) {
            RunClosing end;
            end.endedAt = f.startedAt;
            end.thermalPassed = f.thermalPassed;
            archive.EndRun(id, end, wells);
        }
        // Just the latest run's series is kept, so a test that compares with it has to do so
        // before recording another.
        recorded = wells;
        return id;
    }

    // Runs 1-3: two instruments, ten days apart, the last one cut short.
    void RecordThree() {
        // The archive file is new for the test, so these runs get the ids 1, 2 and 3 that the
        // tests name directly.
        Record({"2026-12-01T09:00:00", "A", 9, true});
        Record({"2026-12-10T08:00:00", "B", 10, false, false, {{1, "Lib 7", "unkn", {}, ""}}});
        Record({"2026-12-10T23:30:00", "A", 2, std::nullopt, true});
    }

    std::vector<std::string> Column(int column) const {
        std::vector<std::string> cells;
        for (int row = 0; row < page.Rows(); ++row)
            cells.push_back(page.CellText(row, column));
        return cells;
    }
    std::vector<std::string> Ids() const { return Column(RunHistoryPage::IdColumn); }

    // The order of these members matters: the folder gives the path, the path opens the
    // connection, and the archive and the page build on those.
    testing::WorkingFolder folder;
    std::string url = (folder.Path() / "archive.sqlite").string();
    ArchiveConnection connection{url};
    RunArchive archive{connection};
    WellSeries recorded;
    // The functions read url and refusal when the page calls them, not when it is built. A test
    // can therefore change either one midway, and both shown and refusal may stand after the page.
    RunHistoryContext context{
        [this] { return url; },
        [this](const ShownRun& run) {
            shown = Shown{run.title, run.dataFile, run.wells, run.melt, run.plate};
            return refusal;
        }};
    RunHistoryPage page{context};
    std::optional<Shown> shown;
    std::string refusal;
};

TEST_F(RunHistoryPageTest, ListsTheLatestRunsFirstAndSortsNumbersAndTimesAsSuch) {
    RecordThree();
    page.OnSearch();
    EXPECT_THAT(Ids(), ElementsAre("3", "2", "1"));
    EXPECT_THAT(Column(RunHistoryPage::OutcomeColumn),
                ElementsAre("running: 2 captures", "done", "done"));
    EXPECT_THAT(Column(RunHistoryPage::KindColumn),
                ElementsAre("melt", "amplification", "amplification"));
    EXPECT_THAT(Column(RunHistoryPage::VerdictColumn), ElementsAre("-", "fail", "pass"));
    EXPECT_EQ(page.CellText(0, RunHistoryPage::StartedColumn), "2026-12-10 23:30:00");
    EXPECT_TRUE(page.Message.empty());

    // Run 2 has 10 captures and moves from row 1 to row 2 once the sort puts 2, 9 and 10 in order.
    // Sorted as text, 10 would come first.
    page.OnSelect(1); // run 2
    page.OnSort(RunHistoryPage::CapturesColumn);
    EXPECT_THAT(Column(RunHistoryPage::CapturesColumn), ElementsAre("2", "9", "10"));
    EXPECT_EQ(page.SelectedRow(), 2) << "the selection stays on its run";
    // The same column again turns the order round, while a column not sorted by before starts
    // upwards, as the next two sorts show.
    page.OnSort(RunHistoryPage::CapturesColumn);
    EXPECT_THAT(Ids(), ElementsAre("2", "1", "3"));
    page.OnSort(RunHistoryPage::StartedColumn);
    EXPECT_THAT(Ids(), ElementsAre("1", "2", "3"));
    page.OnSort(RunHistoryPage::InstrumentColumn);
    EXPECT_THAT(Ids(), ElementsAre("1", "3", "2")) << "alike instruments in the order of ids";
}

// A long history is fetched a stretch at a time, and a sort orders all of it, not just the runs
// fetched so far.
TEST_F(RunHistoryPageTest, ALongHistoryIsFetchedInStretchesAndSortedWhole) {
    // Two full stretches and 50 runs more, so the third fetch comes back short and ends the list.
    constexpr int Runs = 2 * RunHistoryPage::FetchedRuns + 50;
    {
        for (int run = 1; run <= Runs; ++run) {
            // Run 75 starts at 01:15: 75 / 60 is the hour, and 100 + 15 without its first digit is
            // the minute in two digits. The hour is one digit after a fixed 0, which holds for
            // runs below 600.
            RunHeader header;
            // A minute after the run before.
            header.startedAt = "2026-12-01T0" + std::to_string(run / 60) + ":" +
                               std::to_string(100 + run % 60).substr(1) + ":00";
            archive.BeginRun(header);
        }
        // The captures become the id, so the oldest run has the fewest. It stands last in the list
        // of latest runs, far from the first stretch.
        connection.Session() << "UPDATE runs SET captures = id";
    }
    page.OnSearch();
    ASSERT_EQ(page.Rows(), RunHistoryPage::FetchedRuns);
    EXPECT_EQ(page.CellText(0, RunHistoryPage::IdColumn), std::to_string(Runs)) << "latest first";
    ASSERT_TRUE(page.CanFetchMore());
    page.FetchMore();
    page.FetchMore();
    EXPECT_EQ(page.Rows(), Runs);
    EXPECT_FALSE(page.CanFetchMore());
    // A set drops duplicates, so an unchanged size means that no stretch repeated a run of
    // another.
    const std::vector<std::string> listed = Ids();
    EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()).size(),
              static_cast<std::size_t>(Runs))
        << "each run once";

    page.OnSort(RunHistoryPage::CapturesColumn);
    EXPECT_EQ(page.Rows(), RunHistoryPage::FetchedRuns) << "a new order starts anew";
    EXPECT_EQ(page.CellText(0, RunHistoryPage::CapturesColumn), "1")
        << "the least of all runs, though the first stretch did not hold it";
}

TEST_F(RunHistoryPageTest, FiltersAsTheCommandLineListingDoes) {
    RecordThree();
    struct Case {
        RunHistoryPage filters;
        std::vector<std::string> ids;
    };
    // Makes a page on the fixture's context and lets the given function set its filter fields. The
    // parameter is auto because every lambda passed has a type of its own.
    const auto with = [this](auto set) {
        RunHistoryPage filtered{context};
        set(filtered);
        return filtered;
    };
    // Run 1 is of the 1st at 09:00, run 2 of the 10th at 08:00 and run 3 of the 10th at 23:30.
    // Until "2026-12-10 08:30" therefore drops run 3 alone, and the date may be parted from the
    // time by a blank.
    const Case cases[] = {
        {with([](auto& p) { p.InstrumentText = "A"; }), {"3", "1"}},
        {with([](auto& p) { p.SampleText = "Lib 7"; }), {"2"}},
        {with([](auto& p) { p.SinceText = "2026-12-10"; }), {"3", "2"}},
        {with([](auto& p) { p.UntilText = "2026-12-01"; }), {"1"}},
        {with([](auto& p) { p.UntilText = "2026-12-10 08:30"; }), {"2", "1"}},
        {with([](auto& p) { p.VerdictText = "pass"; }), {"1"}},
        {with([](auto& p) { p.VerdictText = "fail"; }), {"2"}},
        {with([](auto& p) { p.InstrumentText = "C"; }), {}},
    };
    // The case is copied because searching changes its page, and the array is const.
    for (Case c : cases) {
        c.filters.OnSearch();
        std::vector<std::string> ids;
        for (int row = 0; row < c.filters.Rows(); ++row)
            ids.push_back(c.filters.CellText(row, RunHistoryPage::IdColumn));
        EXPECT_THAT(ids, ElementsAreArray(c.ids));
        // The page has a message exactly when the search found nothing.
        EXPECT_EQ(c.filters.Message.empty(), !c.ids.empty()) << c.filters.Message;
    }
}

TEST_F(RunHistoryPageTest, ADateThatIsNoneIsRefusedAtItsFieldAndTheListStays) {
    RecordThree();
    page.OnSearch();
    // A month 13, a word, a 30th of February, a day of one digit and an hour 25: the shape and the
    // calendar are both checked. The rows of the earlier search must survive each refusal.
    for (const char* text :
         {"2026-13-01", "yesterday", "2026-02-30", "2026-12-1", "2026-12-01T25:00"}) {
        page.SinceText = text;
        page.OnSearch();
        EXPECT_THAT(page.SinceProblem, HasSubstr(text));
        EXPECT_TRUE(page.UntilProblem.empty());
        EXPECT_EQ(page.Rows(), 3) << text;
    }
    // The first field is right now and must lose its problem, while the second one gets its own.
    page.SinceText = "2026-12-10";
    page.UntilText = "12/31/2026";
    page.OnSearch();
    EXPECT_TRUE(page.SinceProblem.empty());
    EXPECT_THAT(page.UntilProblem, HasSubstr("YYYY-MM-DD"));
}

TEST_F(RunHistoryPageTest, OpeningARunHandsItsSeriesAndPlateToTheCurveWindow) {
    const long long id = Record({"2026-12-10T08:00:00",
                                 "B",
                                 12,
                                 true,
                                 true,
                                 {{1, "Std 1e5", "std", 1e5, "FAM"},
                                  {2, "Well 2", "unkn", {}, "FAM"},
                                  {3, "NTC", "ntc", {}, ""}}});
    page.OnSearch();
    // Listing runs selects none, so opening at this point has nothing to open.
    page.OnOpen();
    EXPECT_EQ(page.Message, RunHistoryPage::NoRunChosen);
    page.OnSelect(0);
    page.OnOpen();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(page.Message.empty());
    EXPECT_EQ(shown->title,
              "Run " + std::to_string(id) + " (archive): melt started 2026-12-10 08:00:00 on B");
    EXPECT_EQ(shown->dataFile, "ImgData/Fluorescence_Data_2026-12-10T08:00:00.txt");
    EXPECT_TRUE(shown->melt);
    for (int well = 0; well < 4; ++well)
        EXPECT_EQ(shown->wells.Values(1, well), recorded.Values(1, well));
    EXPECT_EQ(shown->wells.Temperatures(1), recorded.Temperatures(1));
    // The archive's type codes come back as sample types, and the standard keeps its quantity of
    // 1e5.
    EXPECT_EQ(shown->plate.wells[0], (Sample{"Std 1e5", SampleType::Standard, 1e5}));
    EXPECT_EQ(shown->plate.wells[1], Sample{}) << "an unnamed well stays unnamed";
    EXPECT_EQ(shown->plate.wells[2], (Sample{"NTC", SampleType::NoTemplate, {}}));

    // A text returned by the curve window's function means that it declined the run, and the page
    // passes it on unchanged.
    refusal = "No loading fluorescence data when temp cycle in progress!";
    page.OnOpen();
    EXPECT_EQ(page.Message, refusal);
}

TEST_F(RunHistoryPageTest, ARunWithoutCapturesSaysSoInsteadOfShowingNothing) {
    Record({"2026-12-10T08:00:00", "B", 0, std::nullopt});
    page.OnSearch();
    page.OnSelect(0);
    page.OnOpen();
    // The run is turned down before the curve window's function is called, so shown stays empty.
    EXPECT_FALSE(shown);
    EXPECT_EQ(page.Message, "Run 1 has no captures: it has no curves to show.");
}

TEST_F(RunHistoryPageTest, AnArchiveMissingOrBrokenIsSaidInTheWindow) {
    RecordThree();
    page.OnSearch();
    // The page asks for the address at the next search, although the fixture's own connection
    // stays open. Unlike a refused date, an absent archive empties the list.
    url.clear();
    page.OnSearch();
    EXPECT_EQ(page.Message, RunHistoryPage::NoArchive);
    EXPECT_EQ(page.Rows(), 0);

    url = folder.Path().string(); // a folder is no database
    page.OnSearch();
    EXPECT_THAT(page.Message, HasSubstr("The run archive cannot be read"));
    // The failed search left no rows, so selecting row 0 chooses nothing and no earlier run can be
    // opened by mistake.
    page.OnSelect(0);
    page.OnOpen();
    EXPECT_EQ(page.Message, RunHistoryPage::NoRunChosen);
}

} // namespace
} // namespace tavrion
