#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "analysis/window/ShownRun.h"
#include "archive/RunArchive.h"

namespace tavrion {

// What the run history window reaches beyond itself.
struct RunHistoryContext {
    // The archive the program keeps its runs in; empty when it has none.
    std::function<std::string()> archiveUrl;
    // Shows a run in the curve window; says why it cannot, or nothing.
    std::function<std::string(const ShownRun&)> showRun;
    // Who corrects a run now, for the reason given.
    std::function<CorrectionStamp(const std::string& reason)> correctionStamp = nullptr;
};

// The "Run history" window: the filters of a search of the run archive, the runs it found in
// the order the operator sorted them, and the run selected. The window shows this state and
// forwards the operator's clicks and texts. Each search and each opening reads the archive
// afresh, so the runs recorded meanwhile are there. The archive sorts the whole listing, and
// the page holds only the runs fetched so far, a stretch at a time as the window scrolls: a
// search of a long history costs one stretch, not the history.
class RunHistoryPage {
  public:
    static constexpr const char* Title = "Run history";
    enum Column {
        IdColumn,
        StartedColumn,
        KindColumn,
        OutcomeColumn,
        InstrumentColumn,
        OperatorColumn,
        CapturesColumn,
        VerdictColumn,
        DataFileColumn,
        Columns
    };
    static constexpr std::array<const char*, Columns> ColumnTitles{
        "Id",       "Started",         "Kind",     "Outcome", "Instrument", "Operator",
        "Captures", "Thermal verdict", "Data file"};
    static constexpr std::array<const char*, 3> Verdicts{"any", "pass", "fail"};
    static constexpr const char* NoArchive =
        "No run archive is open, so there is no history to show: runs are kept in their data "
        "files only.";
    static constexpr const char* DateFormat = "Enter a date as YYYY-MM-DD, or YYYY-MM-DD HH:MM";
    static constexpr const char* NoRunChosen = "Choose a run in the list first.";
    // More than a window shows at once, so that a scroll fetches seldom.
    static constexpr int FetchedRuns = 200;
    static constexpr const char* OpenBeforeCorrecting =
        "Open the run first: its name and comment are corrected from the ones it has.";

    explicit RunHistoryPage(RunHistoryContext context) : context_(std::move(context)) {}

    void OnSearch();         // "Search": the runs the filters let through
    void OnSort(int column); // a click on a column's header: by it, or the other way round
    bool CanFetchMore() const { return more_; }
    void FetchMore();       // the next stretch of the listing, as the window scrolls to its end
    void OnSelect(int row); // a click on a row; -1 for none
    void OnOpen();          // "Open", or a double click on a row: its curves
    // "Correct run": the opened run's name and comment set to the fields', kept by the archive
    // with who, when and the reason given.
    void OnCorrect();

    int Rows() const { return static_cast<int>(runs_.size()); }
    std::string CellText(int row, int column) const;
    int SelectedRow() const; // -1 when none

    std::string InstrumentText;
    std::string SampleText;
    std::string SinceText;
    std::string UntilText;
    std::string VerdictText = Verdicts[0];
    std::string SinceProblem; // why the field's text is refused; empty when it is not
    std::string UntilProblem;
    std::string Message; // what the last search or opening could not do
    // The opened run's name and comment, as the operator corrects them, and why.
    std::string RunNameText;
    std::string CommentText;
    std::string ReasonText;
    int SortColumn = StartedColumn;
    bool SortAscending = false; // the latest runs first

  private:
    std::optional<RunFilter> Filter();
    void Relist();
    bool WithArchive(const std::function<void(RunArchive&)>& work);
    void Open(const ArchivedRun& run);

    RunHistoryContext context_;
    std::optional<RunFilter> listed_; // the filters of the listing shown
    std::vector<RunSummary> runs_;    // its runs fetched so far, in its order
    std::unordered_set<long long> fetched_;
    bool more_ = false;
    std::optional<long long> selected_; // by id: the row follows it through a new order
    std::optional<long long> opened_;   // the run whose name and comment the fields show
};

} // namespace tavrion
