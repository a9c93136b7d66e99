/*
 * Stores runs by running scripts and reads them back, turning the archive's words and NULLs into
 * the program's types. A listed run is only its summary, read by SelectRuns; Load adds the
 * captures, samples, analysis and the rest, then makes the recorded corrections on top. Correct
 * starts from such a loaded run, so that it compares each change with the value in force. The
 * database work runs inside Guarded, with words that name the task.
 */
#include "archive/RunArchive.h"

#include <soci/soci.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "archive/ArchiveConnection.h"
#include "archive/ArchiveError.h"
#include "archive/ArchiveGuard.h"
#include "archive/ArchiveValues.h"
#include "archive/ArchivedPlate.h"
#include "archive/RecordKey.h"
#include "archive/RunCorrections.h"
#include "archive/RunDetails.h"
#include "archive/RunScripts.h"

namespace tavrion {

namespace {

// OutcomeOf and QualityOf search these two lists: a value added to an enum and not here could be
// written, but would make reading throw.
constexpr RunOutcome Outcomes[] = {RunOutcome::Running, RunOutcome::Done, RunOutcome::Aborted,
                                   RunOutcome::LinkLost, RunOutcome::Interrupted};
constexpr CallQuality Qualities[] = {CallQuality::None, CallQuality::Ok, CallQuality::Flagged};

// Compares with the words OutcomeText writes. An unknown word throws rather than passing for one
// of the outcomes.
RunOutcome OutcomeOf(const std::string& text) {
    for (const RunOutcome outcome : Outcomes)
        if (text == OutcomeText(outcome))
            return outcome;
    throw ArchiveError("the archive holds an unknown run outcome: " + text);
}

CallQuality QualityOf(const std::string& text) {
    for (const CallQuality quality : Qualities)
        if (text == QualityText(quality))
            return quality;
    throw ArchiveError("the archive holds an unknown call quality: " + text);
}

// Fractions the text does not give keep their defaults, and surplus numbers are dropped: a text
// with two numbers replaces the first two fractions only.
ThresholdFractions ThresholdsOf(const std::string& text) {
    const std::vector<double> numbers = NumbersOf(text);
    ThresholdFractions fractions = DefaultThresholdFractions;
    for (std::size_t i = 0; i < std::min(numbers.size(), fractions.size()); ++i)
        fractions[i] = static_cast<float>(numbers[i]);
    return fractions;
}

// The columns of a listed run, read into a summary.
class SummaryColumns {
  public:
    // SOCI fills by position, so the columns after `id` must stand in the order of Bind; a new one
    // goes to the same place in both. The blank at the end lets conditions follow directly.
    static constexpr const char* Select =
        "SELECT id, stamp, started_at, kind, operator, system_id, firmware, trim, data_file, "
        "wells, thresholds, outcome, ended_at, captures, thermal_verdict FROM runs ";

    // The statement keeps references to the members bound here, so this object must stay where it
    // is until the last fetch.
    void Bind(soci::statement& statement) {
        RunHeader& h = summary.header;
        for (auto* text : {&h.stamp, &h.startedAt, &kind_, &h.operatorName, &h.systemId,
                           &h.firmware, &h.trim, &h.dataFile})
            statement.exchange(soci::into(*text));
        statement.exchange(soci::into(h.nWells));
        statement.exchange(soci::into(thresholds_));
        statement.exchange(soci::into(outcome_));
        statement.exchange(soci::into(summary.endedAt, endedState_));
        statement.exchange(soci::into(summary.captures));
        statement.exchange(soci::into(verdict_, verdictState_));
    }
    void BindId(soci::statement& statement) { statement.exchange(soci::into(summary.id)); }

    // Turns the row just fetched into a summary of its own, since the next fetch overwrites the
    // members.
    RunSummary Read() {
        RunSummary read = summary;
        read.header.melt = kind_ == "melt";
        read.header.thresholds = ThresholdsOf(thresholds_);
        read.outcome = OutcomeOf(outcome_);
        // With a NULL the bound string may still hold an earlier row's text, so it is cleared.
        if (endedState_ == soci::i_null)
            read.endedAt.clear();
        // Only a stored word sets thermalPassed: "pass" gives true, another word false. A NULL or
        // empty verdict leaves it as it was.
        if (verdictState_ == soci::i_ok && !verdict_.empty())
            read.thermalPassed = verdict_ == "pass";
        return read;
    }

    RunSummary summary;

  private:
    std::string kind_;
    std::string thresholds_;
    std::string outcome_;
    std::string verdict_;
    soci::indicator endedState_ = soci::i_ok;
    soci::indicator verdictState_ = soci::i_ok;
};

// Runs `sql` (SummaryColumns::Select and its conditions) with `values` bound in order.
template <typename Value>
std::vector<RunSummary> SelectRuns(soci::session& db, const std::string& sql,
                                   std::vector<Value>& values) {
    // `columns` and `values` are bound by reference and are used until the loop ends. The id is
    // bound first because it is the first column of Select.
    SummaryColumns columns;
    soci::statement statement(db);
    columns.BindId(statement);
    columns.Bind(statement);
    for (Value& value : values)
        statement.exchange(soci::use(value));
    statement.alloc();
    statement.prepare(sql);
    statement.define_and_bind();
    statement.execute();
    std::vector<RunSummary> runs;
    while (statement.fetch())
        runs.push_back(columns.Read());
    return runs;
}

void LoadCaptures(soci::session& db, long long run, int nWells, WellSeries& wells) {
    int capture = 0;
    int channel = 0;
    NullableNumber factor;
    NullableNumber temperature;
    std::string values;
    // Ordered by capture within each channel because the values are appended: a value's place in
    // its curve comes from the order of the rows, not from the capture number.
    soci::statement statement =
        (db.prepare << "SELECT capture, channel, factor, temperature, well_values FROM captures "
                       "WHERE run_id = :run ORDER BY channel, capture",
         soci::into(capture), soci::into(channel), soci::into(factor.value, factor.state),
         soci::into(temperature.value, temperature.state), soci::into(values), soci::use(run));
    statement.execute();
    wells.Clear(nWells);
    while (statement.fetch()) {
        // Channels count from 1, and the number picks the series below, so one out of range is
        // stopped before it is used.
        if (channel < 1 || channel > WellSeries::Channels)
            throw ArchiveError("the archive holds a capture of an unknown channel");
        const std::vector<double> numbers = NumbersOf(values);
        // A row with fewer numbers than wells fills the first wells only: with 16 wells and 8
        // numbers, wells 0 to 7 get a value and the others none. Surplus numbers are dropped.
        for (int well = 0; well < std::min<int>(nWells, static_cast<int>(numbers.size())); ++well)
            wells.AppendValue(channel, well, numbers[static_cast<std::size_t>(well)]);
        // A NULL factor or temperature appends nothing, so these series can be shorter than the
        // wells' values.
        if (factor.state == soci::i_ok)
            wells.AppendFactor(channel, factor.value);
        if (temperature.state == soci::i_ok)
            WellSeries::AppendCapture(wells.Temperatures(channel), temperature.value);
    }
}

std::vector<ArchivedSample> LoadSamples(soci::session& db, long long run) {
    ArchivedSample sample;
    NullableNumber quantity;
    soci::indicator typeState = soci::i_ok;
    soci::indicator targetState = soci::i_ok;
    soci::statement statement =
        (db.prepare << "SELECT well, name, type, quantity, target FROM samples WHERE run_id = "
                       ":run ORDER BY well",
         soci::into(sample.well), soci::into(sample.name), soci::into(sample.type, typeState),
         soci::into(quantity.value, quantity.state), soci::into(sample.target, targetState),
         soci::use(run));
    statement.execute();
    std::vector<ArchivedSample> samples;
    while (statement.fetch()) {
        // Each row gets its own copy of the buffer. A NULL type or target becomes an empty string,
        // so that no text of an earlier row can stay in it.
        ArchivedSample read = sample;
        read.quantity = quantity.Optional();
        if (typeState == soci::i_null)
            read.type.clear();
        if (targetState == soci::i_null)
            read.target.clear();
        samples.push_back(read);
    }
    return samples;
}

std::vector<CurveRow> LoadAnalysis(soci::session& db, long long run) {
    CurveRow row;
    int values = 0;
    int positive = 0;
    int melt = 0;
    NullableNumber ct;
    std::string quality;
    NullableNumber a;
    NullableNumber k;
    NullableNumber x0;
    int fitCount = 0;
    soci::indicator fitState = soci::i_ok;
    NullableNumber mt;
    soci::statement statement =
        (db.prepare << "SELECT well, channel, n_values, ct, positive, quality, fit_a, fit_k, "
                       "fit_x0, fit_count, mt, melt FROM analysis WHERE run_id = :run "
                       "ORDER BY well, channel",
         soci::into(row.well), soci::into(row.channel), soci::into(values),
         soci::into(ct.value, ct.state), soci::into(positive), soci::into(quality),
         soci::into(a.value, a.state), soci::into(k.value, k.state), soci::into(x0.value, x0.state),
         soci::into(fitCount, fitState), soci::into(mt.value, mt.state), soci::into(melt),
         soci::use(run));
    statement.execute();
    std::vector<CurveRow> rows;
    while (statement.fetch()) {
        CurveRow read = row;
        read.values = static_cast<std::size_t>(values);
        read.ct = ct.Value();
        read.positive = positive != 0;
        read.quality = QualityOf(quality);
        // The fit count decides whether there is a fit: when it is NULL the row's fit stays unset,
        // whatever the other fit columns hold.
        if (fitState == soci::i_ok)
            read.fit = SigmoidParameters{a.Value(), k.Value(), x0.Value(), fitCount};
        read.mt = mt.Optional();
        read.melt = melt != 0;
        rows.push_back(read);
    }
    return rows;
}

// Empty for a run archived before its settings were kept.
std::string LoadSettings(soci::session& db, long long run) {
    std::string settings;
    soci::indicator state = soci::i_ok;
    db << "SELECT settings FROM runs WHERE id = :run", soci::into(settings, state), soci::use(run);
    return state == soci::i_ok ? settings : std::string();
}

// The corrections of `run` made: its samples, targets, name and comment the current ones.
void ApplyCorrections(ArchivedRun& run) {
    if (run.corrections.empty())
        return;
    // Starts from the plate as loaded and from an empty name and comment, so a run's name and
    // comment come from its corrections alone. The changes are made in the order LoadCorrections
    // gave them, which matters when two concern the same field.
    CorrectableRun current{PlateOfArchive(run.samples, run.targets), {}, {}};
    for (const CorrectionRecord& record : run.corrections)
        MakeChange(current, record.change);
    run.samples = ArchivedSamples(current.plate, run.summary.header.nWells);
    run.targets = ArchivedTargets(current.plate);
    run.name = current.name;
    run.comment = current.comment;
}

// The same captures, as far as the archive's and a data file's numbers can say: a value read
// back from text may differ in its last digits.
bool SameValues(const WellSeries::List& a, const WellSeries::List& b) {
    // The lengths must match too, as std::equal with both ends checks them. The plain comparison
    // comes first because the difference of two equal infinities is NaN and would fail the last
    // test. Two NaNs count as the same. The tolerance is relative: near 2000 it allows a
    // difference of 0.000002.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](double x, double y) {
        return x == y || (std::isnan(x) && std::isnan(y)) ||
               std::abs(x - y) <= 1e-9 * std::max(std::abs(x), std::abs(y));
    });
}

// Compares all wells that WellSeries has, so a well the run did not use must be empty on both
// sides. Factors and temperatures are not compared.
bool SameCaptures(const WellSeries& a, const WellSeries& b) {
    for (int channel = 1; channel <= WellSeries::Channels; ++channel)
        for (int well = 0; well < WellSeries::Wells; ++well)
            if (!SameValues(a.Values(channel, well), b.Values(channel, well)))
                return false;
    return true;
}

} // namespace

// Without a verdict the text is empty, which AddTest stores as NULL and SummaryColumns::Read does
// not take for a failure.
std::string VerdictText(std::optional<bool> passed) {
    return passed ? (*passed ? "pass" : "fail") : "";
}

const char* OutcomeText(RunOutcome outcome) {
    switch (outcome) {
    case RunOutcome::Done:
        return "done";
    case RunOutcome::Aborted:
        return "aborted";
    case RunOutcome::LinkLost:
        return "link lost";
    case RunOutcome::Interrupted:
        return "interrupted";
    // Running leaves the switch for the return below, which also answers for a value outside the
    // enum.
    case RunOutcome::Running:
        break;
    }
    return "running";
}

long long RunArchive::BeginRun(const RunHeader& header) {
    return Guarded("record the run's start", [&] {
        // A key the header brings is kept, since the run may be recorded elsewhere under it; only
        // a header without one gets a new key. The copy leaves the caller's header unchanged, so a
        // caller who needs that new key does not see it here.
        RunHeader keyed = header;
        if (keyed.key.empty())
            keyed.key = NewRecordKey();
        soci::session& db = connection_.Session();
        RunStartScript(keyed).Run(db);
        long long id = 0;
        db << "SELECT id FROM runs WHERE run_key = :key", soci::use(keyed.key), soci::into(id);
        return id;
    });
}

void RunArchive::AppendCaptures(long long run, const WellSeries& wells, int nWells,
                                std::array<std::size_t, WellSeries::Channels>& stored) {
    Guarded("record a capture", [&] {
        // `stored` tells the script how much of each channel the archive already holds. It moves
        // on only after the script has run: when that throws, the counts stay, and the next call
        // covers the same captures again.
        CapturesScript(RunRef::Id(run), wells, nWells, stored).Run(connection_.Session());
        stored = CapturesHeld(wells);
    });
}

void RunArchive::RecordPlate(long long run, const std::vector<ArchivedSample>& samples,
                             const std::vector<ArchivedTarget>& targets) {
    Guarded("record the plate",
            [&] { PlateScript(RunRef::Id(run), samples, targets).Run(connection_.Session()); });
}

void RunArchive::EndRun(long long run, const RunClosing& end, const WellSeries& wells) {
    Guarded("record the run's end",
            [&] { RunEndScript(RunRef::Id(run), end, wells).Run(connection_.Session()); });
}

void RunArchive::RecordImport(long long run, const std::string& digest) {
    Guarded("record the imported file", [&] {
        connection_.Session() << "INSERT INTO imported_files (run_id, digest) VALUES (:run, "
                                 ":digest)",
            soci::use(run), soci::use(digest);
    });
}

std::optional<long long> RunArchive::ImportedAs(const std::string& digest) {
    return Guarded("look up the imported files", [&]() -> std::optional<long long> {
        long long run = 0;
        // MIN over no rows still gives one row, holding NULL, so the indicator tells whether the
        // digest is known. When several runs have the digest, the lowest id is given.
        soci::indicator found = soci::i_null;
        connection_.Session() << "SELECT MIN(run_id) FROM imported_files WHERE digest = :digest",
            soci::use(digest), soci::into(run, found);
        return found == soci::i_ok ? std::optional(run) : std::nullopt;
    });
}

std::vector<RunSummary> RunArchive::List(const RunFilter& f, const RunOrder& order,
                                         std::optional<RunStretch> stretch) {
    return Guarded("list the runs", [&] {
        // The listing's SQL is put directly behind Select, and its values are bound in the order
        // of its placeholders.
        RunListingQuery query = RunListing(f, order, stretch, connection_.Engine());
        return SelectRuns(connection_.Session(), std::string(SummaryColumns::Select) + query.sql,
                          query.values);
    });
}

std::optional<ArchivedRun> RunArchive::Load(long long id) {
    return Guarded("read the run", [&]() -> std::optional<ArchivedRun> {
        soci::session& db = connection_.Session();
        // SelectRuns binds its values from a vector, so the single id is given as one.
        std::vector<long long> ids{id};
        const std::vector<RunSummary> found =
            SelectRuns(db, std::string(SummaryColumns::Select) + "WHERE id = :id", ids);
        // An unknown id is no error here: the caller gets nothing.
        if (found.empty())
            return std::nullopt;
        ArchivedRun run;
        run.summary = found.front();
        // Needs the number of wells from the summary, which is why that is read first.
        LoadCaptures(db, id, run.summary.header.nWells, run.wells);
        run.samples = LoadSamples(db, id);
        run.analysis = LoadAnalysis(db, id);
        run.summary.header.settings = LoadSettings(db, id);
        run.thermalFigures = LoadThermalFigures(db, id);
        run.standardCurves = LoadStandardCurves(db, id);
        run.targets = LoadTargets(db, id);
        run.corrections = LoadCorrections(db, id);
        // Comes last because it works on the samples, targets and corrections loaded above. The
        // analysis and the standard curves stay as they were stored; corrections do not recompute
        // them.
        ApplyCorrections(run);
        return run;
    });
}

int RunArchive::Correct(long long run, const CorrectionStamp& stamp,
                        const std::vector<FieldChange>& changes) {
    return Guarded("record the correction", [&] {
        soci::session& db = connection_.Session();
        // Covers reading the current values and storing every change. An exception before the
        // commit rolls all of it back when the transaction is destroyed, so the changes are kept
        // together or not at all.
        soci::transaction transaction(db);
        const std::optional<ArchivedRun> found = Load(run);
        if (!found)
            throw ArchiveError("the archive holds no run " + std::to_string(run));
        // Load has already made the earlier corrections, so this is the run as it stands now, not
        // as it was first recorded.
        CorrectableRun current{PlateOfArchive(found->samples, found->targets), found->name,
                               found->comment};
        int recorded = 0;
        for (const FieldChange& change : changes) {
            // A change to the value already in force is neither stored nor counted. Each change is
            // made on `current` at once, so the next one sees it: a field changed from A to B and
            // then to C is stored as two corrections, with A and then B as the old value.
            const std::string old = CurrentValue(current, change);
            if (old == change.value)
                continue;
            StoreCorrection(db, run, {stamp, change, old});
            MakeChange(current, change);
            ++recorded;
        }
        transaction.commit();
        return recorded;
    });
}

// Looks for the path exactly as it was stored. When several runs have it, MAX gives the highest
// id; without any it gives NULL, which the indicator reports.
std::optional<long long> RunArchive::RunOfDataFile(const std::filesystem::path& dataFile) {
    return Guarded("look up the run of a data file", [&]() -> std::optional<long long> {
        const std::string path = dataFile.string();
        long long run = 0;
        soci::indicator found = soci::i_null;
        connection_.Session() << "SELECT MAX(id) FROM runs WHERE data_file = :file",
            soci::use(path), soci::into(run, found);
        return found == soci::i_ok ? std::optional(run) : std::nullopt;
    });
}

// Finds the run even when the file now lies in another folder: the name alone picks the
// candidates, and the captures decide. They are tried from the lowest id up, and the first with
// the same captures wins.
std::optional<long long> RunArchive::RunWithData(const std::filesystem::path& dataFile,
                                                 const WellSeries& wells) {
    std::vector<long long> candidates = Guarded("look up the runs of a data file", [&] {
        const std::string bare = dataFile.filename().string();
        const std::string name = "/" + bare;
        long long id = 0;
        // Takes a stored bare name or a path ending in "/" and the name. For "/a.dat", 6
        // characters, and the stored "/runs/a.dat", 11, SUBSTR starts at 11 - 6 + 1 = 6 and gives
        // "/a.dat". The slash keeps "ba.dat" from matching, and "%" or "_" in a name have no
        // special meaning, as they would with LIKE. `name` is bound twice: for its length and for
        // the comparison.
        soci::statement statement =
            (connection_.Session().prepare
                 << "SELECT id FROM runs WHERE data_file = :bare OR SUBSTR(data_file, "
                    "LENGTH(data_file) - LENGTH(CAST(:length AS TEXT)) + 1) = :name ORDER BY id",
             soci::into(id), soci::use(bare), soci::use(name), soci::use(name));
        statement.execute();
        std::vector<long long> ids;
        while (statement.fetch())
            ids.push_back(id);
        return ids;
    });
    // Runs after the statement above is finished with, since Load makes queries of its own on the
    // connection. Each candidate is loaded whole, so a name shared by many runs costs as many
    // loads until one matches.
    for (const long long id : candidates) {
        const std::optional<ArchivedRun> run = Load(id);
        if (run && SameCaptures(run->wells, wells))
            return id;
    }
    return std::nullopt;
}

} // namespace tavrion
