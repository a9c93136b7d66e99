/*
 * Builds the SQL statements that record a run, from its start over its plate and captures to its
 * end, and returns them as scripts without carrying any out. The statements name the run through
 * RunRef, so the same text serves an archive that knows its id and one that knows only its key.
 * Values travel beside the text, listed in the order their placeholders first appear. The start
 * script has to be applied before the others, since a key finds the run's id only once its row
 * exists, and the captures have to be stored before the end script settles them.
 */
#include "archive/RunScripts.h"

#include <algorithm>
#include <limits>

#include "archive/ArchiveValues.h"
#include "archive/RunDetails.h"
#include "archive/RunOwner.h"

namespace tavrion {

namespace {

// Entry 0 of a series is not counted as a capture, so captures are numbered from 1: 41 entries are
// 40 captures. The first well stands for the whole channel. An empty series is answered apart
// because 0 - 1 would wrap to a huge unsigned count.
std::size_t CapturesIn(const WellSeries& wells, int channel) {
    const std::size_t entries = wells.Values(channel, 0).size();
    return entries == 0 ? 0 : entries - 1;
}

// A well without a value of the capture keeps no made-up one.
double EntryOrNaN(const WellSeries::List& list, std::size_t entry) {
    return entry < list.size() ? list[entry] : std::numeric_limits<double>::quiet_NaN();
}

// Unlike EntryOrNaN, a missing entry becomes an empty SqlValue here, as it fills a column of its
// own and has no place in a list to hold.
SqlValue OptionalEntry(const WellSeries::List& list, std::size_t entry) {
    return entry < list.size() ? NumberValue(list[entry]) : SqlValue{};
}

// Takes one entry across the wells, in well order from 0. A well that lacks it still adds a NaN,
// so the position in the text goes on telling which well a number belongs to.
std::string WellValues(const WellSeries& wells, int channel, int nWells, std::size_t entry) {
    std::vector<double> values;
    for (int well = 0; well < nWells; ++well)
        values.push_back(EntryOrNaN(wells.Values(channel, well), entry));
    return NumbersText(values);
}

// Widens to long long, the integer type that run ids and capture numbers are bound as too.
long long Whole(int value) {
    return value;
}

void StoreAnalysis(ArchiveScript& script, const RunRef& run, const std::vector<CurveRow>& rows) {
    // Clearing the run's rows first lets the script be sent again without doubling them; with no
    // rows given, the run ends up with no analysis.
    script.Add("DELETE FROM analysis WHERE run_id = " + run.Sql(), {run.Value()});
    for (const CurveRow& row : rows) {
        // A curve without a fit leaves all four fit columns empty, so it cannot be mistaken for
        // one whose parameters are 0.
        const std::optional<SigmoidParameters>& fit = row.fit;
        script.Add("INSERT INTO analysis (run_id, well, channel, n_values, ct, positive, quality, "
                   "fit_a, fit_k, fit_x0, fit_count, mt, melt) VALUES (" +
                       run.Sql() +
                       ", :well, :channel, :n, :ct, :positive, :quality, :a, :k, :x0, :count, "
                       ":mt, :melt)",
                   {run.Value(), Whole(row.well), Whole(row.channel),
                    static_cast<long long>(row.values), NumberValue(row.ct),
                    Whole(row.positive ? 1 : 0), std::string(QualityText(row.quality)),
                    fit ? NumberValue(fit->A) : SqlValue{}, fit ? NumberValue(fit->k) : SqlValue{},
                    fit ? NumberValue(fit->x0) : SqlValue{},
                    fit ? SqlValue(Whole(fit->count)) : SqlValue{}, NumberValue(row.mt),
                    Whole(row.melt ? 1 : 0)});
    }
}

// The settled temperatures and the factors of every capture the run stored.
void SettleCaptures(ArchiveScript& script, const RunRef& run, const WellSeries& wells) {
    // Goes over the whole series, not just its newest entries, since earlier temperatures may have
    // changed after they were stored. An UPDATE changes existing rows alone, so a capture that was
    // never inserted is not created here. The run's value stands third because its placeholder
    // does.
    for (int channel = 1; channel <= WellSeries::Channels; ++channel)
        for (std::size_t entry = 1; entry <= CapturesIn(wells, channel); ++entry)
            script.Add("UPDATE captures SET temperature = :t, factor = :f WHERE run_id = " +
                           run.Sql() + " AND capture = :capture AND channel = :channel",
                       {OptionalEntry(wells.Temperatures(channel), entry),
                        OptionalEntry(wells.Factors(channel), entry), run.Value(),
                        static_cast<long long>(entry), Whole(channel)});
}

} // namespace

// The type held decides the text: a string is a key and is looked up in runs, a number is bound as
// the id itself. Both forms use the placeholder :run, so callers bind Value() without asking which
// it is.
std::string RunRef::Sql() const {
    return std::holds_alternative<std::string>(value_)
               ? "(SELECT id FROM runs WHERE run_key = :run)"
               : ":run";
}

// Channel 1 is counted at index 0, the layout CapturesScript expects of its `stored` argument.
CaptureCounts CapturesHeld(const WellSeries& wells) {
    CaptureCounts counts{};
    for (int channel = 1; channel <= WellSeries::Channels; ++channel)
        counts[static_cast<std::size_t>(channel - 1)] = CapturesIn(wells, channel);
    return counts;
}

ArchiveScript RunStartScript(const RunHeader& h) {
    const ThresholdFractions& t = h.thresholds;
    ArchiveScript script;
    // A start sent twice leaves the existing row alone; overwriting it would set a finished run
    // back to running.
    script.Add("INSERT INTO runs (run_key, stamp, started_at, outcome, kind, operator, system_id, "
               "firmware, trim, data_file, wells, thresholds, settings) VALUES (:key, :stamp, "
               ":started, :outcome, :kind, :operator, :system, :firmware, :trim, :file, :wells, "
               ":thresholds, :settings) ON CONFLICT (run_key) DO NOTHING",
               {h.key, h.stamp, h.startedAt, std::string(OutcomeText(RunOutcome::Running)),
                std::string(h.melt ? "melt" : "amplification"), h.operatorName, h.systemId,
                h.firmware, h.trim, h.dataFile, Whole(h.nWells), NumbersText({t.begin(), t.end()}),
                h.settings});
    // The program that starts the run, wherever the record is sent from: a check tells a run
    // cut off from one going on by it.
    const RunOwner owner = ThisProgram();
    const RunRef run = RunRef::Key(h.key);
    // Comes after the insert into runs, whose row the key lookup needs. The first owner recorded
    // stays.
    script.Add("INSERT INTO run_owners (run_id, host, process) VALUES (" + run.Sql() +
                   ", :host, :process) ON CONFLICT (run_id) DO NOTHING",
               {run.Value(), owner.host, owner.process});
    return script;
}

ArchiveScript PlateScript(const RunRef& run, const std::vector<ArchivedSample>& samples,
                          const std::vector<ArchivedTarget>& targets) {
    ArchiveScript script;
    StoreTargets(script, run, targets);
    // The old samples go first, so a well missing from the new plate does not keep its former
    // sample.
    script.Add("DELETE FROM samples WHERE run_id = " + run.Sql(), {run.Value()});
    for (const ArchivedSample& s : samples)
        script.Add("INSERT INTO samples (run_id, well, name, type, quantity, target) VALUES (" +
                       run.Sql() + ", :well, :name, :type, :quantity, :target)",
                   {run.Value(), Whole(s.well), s.name, s.type, NumberValue(s.quantity), s.target});
    return script;
}

ArchiveScript CapturesScript(const RunRef& run, const WellSeries& wells, int nWells,
                             const CaptureCounts& stored) {
    ArchiveScript script;
    std::size_t captures = 0;
    for (int channel = 1; channel <= WellSeries::Channels; ++channel) {
        const std::size_t taken = CapturesIn(wells, channel);
        captures = std::max(captures, taken);
        // Begins after what is stored: with 40 stored and 42 taken, captures 41 and 42 are added.
        // With nothing new the loop does not run.
        for (std::size_t entry = stored[static_cast<std::size_t>(channel - 1)] + 1; entry <= taken;
             ++entry)
            script.Add("INSERT INTO captures (run_id, capture, channel, factor, temperature, "
                       "well_values) VALUES (" +
                           run.Sql() +
                           ", :capture, :channel, :factor, :temperature, :values) ON CONFLICT "
                           "DO NOTHING",
                       {run.Value(), static_cast<long long>(entry), Whole(channel),
                        OptionalEntry(wells.Factors(channel), entry),
                        OptionalEntry(wells.Temperatures(channel), entry),
                        WellValues(wells, channel, nWells, entry)});
    }
    // The count is the largest of the channels' counts, as one channel may hold fewer captures
    // than another, and it is set even when no capture was added.
    script.Add("UPDATE runs SET captures = :captures WHERE id = " + run.Sql(),
               {static_cast<long long>(captures), run.Value()});
    return script;
}

ArchiveScript RunEndScript(const RunRef& run, const RunClosing& end, const WellSeries& wells) {
    ArchiveScript script;
    SettleCaptures(script, run, wells);
    StoreAnalysis(script, run, end.analysis);
    StoreThermalFigures(script, run, end.thermalFigures);
    StoreStandardCurves(script, run, end.standardCurves);
    const std::string verdict = VerdictText(end.thermalPassed);
    script.Add("UPDATE runs SET outcome = :outcome, ended_at = :ended, thermal_verdict = "
               ":verdict WHERE id = " +
                   run.Sql(),
               {std::string(OutcomeText(end.outcome)), end.endedAt,
                end.thermalPassed ? SqlValue(verdict) : SqlValue{}, run.Value()});
    return script;
}

} // namespace tavrion
