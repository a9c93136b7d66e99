/*
 * Turns the operator's filters, clicks and texts into reads and corrections of the run archive,
 * and leaves the result in the page's public fields for the window to show. A search fixes the
 * filters in listed_, and sorting and scrolling then fetch stretches of that same listing into
 * runs_. Selection is kept by id and looked up among the fetched runs when needed. Opening a run
 * fills the name and comment fields, which must happen before those fields can correct it. Work on
 * the archive goes through WithArchive, which turns an ArchiveError into a message.
 */
#include "archive/RunHistoryPage.h"

#include <algorithm>

#include "archive/ArchiveConnection.h"
#include "archive/ArchiveDate.h"
#include "archive/ArchiveError.h"
#include "archive/ArchivedPlate.h"

namespace tavrion {

namespace {

// An empty field does not filter; any other text must be a date.
std::optional<std::string> DateFilter(const std::string& text, std::string& problem) {
    // Empty text returns an empty string, a valid filter; nullopt is kept for text that is
    // refused.
    problem.clear();
    if (text.empty())
        return text;
    std::optional<std::string> date = ArchiveDateOf(text);
    if (!date)
        problem = "\"" + text + "\" is no date. " + RunHistoryPage::DateFormat + ".";
    return date;
}

// "2031-05-04T09:30:00" is shown as "2031-05-04 09:30:00".
std::string Shown(const std::string& time) {
    std::string shown = time;
    std::replace(shown.begin(), shown.end(), 'T', ' ');
    return shown;
}

const char* KindOf(const RunSummary& run) {
    return run.header.melt ? "melt" : "amplification";
}

std::string CellOf(const RunSummary& run, int column) {
    switch (column) {
    case RunHistoryPage::IdColumn:
        return std::to_string(run.id);
    case RunHistoryPage::StartedColumn:
        return Shown(run.header.startedAt);
    case RunHistoryPage::KindColumn:
        return KindOf(run);
    case RunHistoryPage::OutcomeColumn:
        return run.outcome == RunOutcome::Running
                   ? "running: " + std::to_string(run.captures) + " captures"
                   : OutcomeText(run.outcome);
    case RunHistoryPage::InstrumentColumn:
        return run.header.systemId;
    case RunHistoryPage::OperatorColumn:
        return run.header.operatorName;
    case RunHistoryPage::CapturesColumn:
        return std::to_string(run.captures);
    case RunHistoryPage::VerdictColumn:
        // The verdict has three states: a run without one shows "-", not "fail".
        return run.thermalPassed ? (*run.thermalPassed ? "pass" : "fail") : "-";
    case RunHistoryPage::DataFileColumn:
        return run.header.dataFile;
    default:
        return {};
    }
}

// What each column sorts by, in the archive.
constexpr RunSortKey SortKeys[RunHistoryPage::Columns] = {
    RunSortKey::Id,       RunSortKey::Started,    RunSortKey::Kind,
    RunSortKey::Outcome,  RunSortKey::Instrument, RunSortKey::Operator,
    RunSortKey::Captures, RunSortKey::Verdict,    RunSortKey::DataFile};

// A capture without its temperature got a stand-in when it was taken.
bool TemperaturesRecorded(const WellSeries& wells) {
    // Index 0 stands for the channel's number of captures: 39 temperatures beside 40 values give
    // false.
    for (int channel = 1; channel <= WellSeries::Channels; ++channel)
        if (wells.Temperatures(channel).size() < wells.Values(channel, 0).size())
            return false;
    return true;
}

std::string RunName(long long id) {
    return "Run " + std::to_string(id);
}

} // namespace

std::optional<RunFilter> RunHistoryPage::Filter() {
    RunFilter filter{InstrumentText, SampleText, {}, {}, std::nullopt};
    const std::optional<std::string> since = DateFilter(SinceText, SinceProblem);
    const std::optional<std::string> until = DateFilter(UntilText, UntilProblem);
    // Tested after both dates are read, so that two bad dates are both reported at once.
    if (!since || !until)
        return std::nullopt;
    filter.since = *since;
    filter.until = *until;
    // "any" leaves thermalPassed unset, which does not filter; "fail" sets it to false, which
    // does.
    if (VerdictText != Verdicts[0])
        filter.thermalPassed = VerdictText == "pass";
    return filter;
}

// Opens a connection for this one piece of work and closes it on return. False means the work did
// not finish and Message already says why; true means only that no ArchiveError was thrown, as the
// work may have set a message of its own.
bool RunHistoryPage::WithArchive(const std::function<void(RunArchive&)>& work) {
    const std::string url = context_.archiveUrl();
    if (url.empty()) {
        Message = NoArchive;
        return false;
    }
    try {
        ArchiveConnection connection(url);
        RunArchive archive(connection);
        work(archive);
        return true;
    } catch (const ArchiveError& e) {
        Message = std::string("The run archive cannot be read: ") + e.what();
        return false;
    }
}

void RunHistoryPage::OnSearch() {
    Message.clear();
    const std::optional<RunFilter> filter = Filter();
    if (!filter)
        return;
    // A copy, so text typed after the search does not alter what sorting and scrolling fetch. A
    // refused date returns before this and leaves the old listing in place.
    listed_ = filter;
    Relist();
}

void RunHistoryPage::OnSort(int column) {
    if (column < 0 || column >= Columns)
        return;
    // A second click on the same column turns the order round; another column starts ascending.
    SortAscending = column == SortColumn ? !SortAscending : true;
    SortColumn = column;
    Message.clear();
    if (listed_)
        Relist();
}

// The listing in its new order from its first run: the archive sorts the whole of it.
void RunHistoryPage::Relist() {
    // Both are emptied together: a run id left in fetched_ would keep that run out of the new
    // listing.
    runs_.clear();
    fetched_.clear();
    FetchMore();
    // A failed fetch also leaves no runs, and its message must not be replaced by this one.
    if (runs_.empty() && Message.empty())
        Message = "No archived run matches these filters.";
}

void RunHistoryPage::FetchMore() {
    // Cleared first, so that after a failed fetch the window is not told there is more.
    more_ = false;
    if (!listed_)
        return;
    const RunOrder order{SortKeys[SortColumn], SortAscending};
    // Runs already held set the offset. With 200 held and one new run on top, the next stretch
    // repeats one and adds 199; the offset is then 399, and the repeat that follows is dropped in
    // the same way.
    const RunStretch next{static_cast<long long>(runs_.size()), FetchedRuns};
    WithArchive([&](RunArchive& archive) {
        const std::vector<RunSummary> stretch = archive.List(*listed_, order, next);
        // A full stretch is taken to mean more may follow, so a listing of exactly 200 runs costs
        // one further, empty fetch.
        more_ = stretch.size() == static_cast<std::size_t>(FetchedRuns);
        // A run started since the last stretch moves the others down one: the run pushed
        // into this stretch is shown once.
        for (const RunSummary& run : stretch)
            if (fetched_.insert(run.id).second)
                runs_.push_back(run);
    });
}

void RunHistoryPage::OnSelect(int row) {
    if (row >= 0 && row < Rows())
        selected_ = runs_[static_cast<std::size_t>(row)].id;
    else
        selected_.reset();
}

// Gives -1 also for a selected run that the new order has put beyond the runs fetched so far; it
// is found again once its stretch is fetched.
int RunHistoryPage::SelectedRow() const {
    const auto found = std::find_if(runs_.begin(), runs_.end(), [this](const RunSummary& run) {
        return selected_ && run.id == *selected_;
    });
    return found == runs_.end() ? -1 : static_cast<int>(found - runs_.begin());
}

void RunHistoryPage::OnOpen() {
    Message.clear();
    // A row found also proves that selected_ holds an id, which the code below dereferences.
    if (SelectedRow() < 0) {
        Message = NoRunChosen;
        return;
    }
    std::optional<ArchivedRun> run;
    if (!WithArchive([&](RunArchive& archive) { run = archive.Load(*selected_); }))
        return;
    if (!run)
        Message = RunName(*selected_) + " is no longer in the archive.";
    else if (run->summary.captures == 0)
        Message = RunName(*selected_) + " has no captures: it has no curves to show.";
    else
        Open(*run);
}

void RunHistoryPage::Open(const ArchivedRun& run) {
    const RunSummary& s = run.summary;
    // Set along with the two texts, so that OnCorrect can tell whose name and comment the fields
    // hold.
    opened_ = s.id;
    RunNameText = run.name;
    CommentText = run.comment;
    const Plate plate = PlateOfArchive(run.samples, run.targets);
    // An imported file's run names no instrument.
    const std::string on = s.header.systemId.empty() ? "" : " on " + s.header.systemId;
    const std::string title =
        RunName(s.id) + " (archive): " + KindOf(s) + " started " + Shown(s.header.startedAt) + on;
    Message = context_.showRun({title, s.header.dataFile, run.wells, s.header.melt,
                                TemperaturesRecorded(run.wells), plate});
}

void RunHistoryPage::OnCorrect() {
    Message.clear();
    if (SelectedRow() < 0) {
        Message = NoRunChosen;
        return;
    }
    // Otherwise the name and comment of one run would be written to another.
    if (opened_ != selected_) {
        Message = OpenBeforeCorrecting;
        return;
    }
    const CorrectionStamp stamp = context_.correctionStamp(ReasonText);
    if (const std::string problem = StampProblem(stamp); !problem.empty()) {
        Message = "Not corrected: " + problem + ".";
        return;
    }
    WithArchive([&](RunArchive& archive) {
        // Loaded again rather than kept from the opening, so the changes are worked out against
        // what the archive holds now.
        const std::optional<ArchivedRun> run = archive.Load(*selected_);
        if (!run) {
            Message = RunName(*selected_) + " is no longer in the archive.";
            return;
        }
        std::string problem;
        // No well and an empty edit are given, so only the run's name and comment are asked for.
        // Both texts are always passed, even when empty.
        const std::vector<FieldChange> changes = RequestedChanges(
            {PlateOfArchive(run->samples, run->targets), run->name, run->comment},
            run->summary.header.nWells, {std::nullopt, {}, RunNameText, CommentText}, problem);
        if (!problem.empty()) {
            Message = "Not corrected: " + problem + ".";
            return;
        }
        const int corrected = archive.Correct(*selected_, stamp, changes);
        Message = RunName(*selected_) + ": " + std::to_string(corrected) + " value(s) corrected.";
    });
}

// A row outside the fetched runs throws std::out_of_range.
std::string RunHistoryPage::CellText(int row, int column) const {
    return CellOf(runs_.at(static_cast<std::size_t>(row)), column);
}

} // namespace tavrion
