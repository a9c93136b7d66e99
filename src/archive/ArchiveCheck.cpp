/*
 * Checks an archive's file and ends the runs that are still listed as running although their
 * program is gone. CheckArchive first has SQLite check its file, then lists the running runs and
 * asks StillGoingOn about each. A run with a reason to be going on is only reported; the others
 * are analysed again from their archived captures and closed as interrupted. The caller supplies
 * the clock, the checker's identity and the test for a live process.
 */
#include "archive/ArchiveCheck.h"

#include <soci/soci.h>

#include "analysis/window/CurveReport.h"
#include "archive/ArchiveConnection.h"
#include "archive/ArchiveGuard.h"
#include "archive/ArchivedPlate.h"
#include "archive/RunArchive.h"
#include "archive/RunArchiver.h"
#include "exchange/RunDescription.h"

namespace tavrion {

namespace {

// A run still listed as running, with the program recorded for it (none for a run an older
// program recorded).
struct RunningRun {
    long long id = 0;
    std::string startedAt;
    std::string host;
    long long process = 0;
    // True only when the archive gave both host and process; without it those two fields mean
    // nothing.
    bool owned = false;
};

// SQLite's own check of every page and index; its first lines when it finds something.
void CheckFile(soci::session& db, ArchiveCheckReport& report) {
    constexpr int ProblemsShown = 10;
    std::string problem;
    soci::statement lines =
        (db.prepare << "PRAGMA integrity_check(" << ProblemsShown << ")", soci::into(problem));
    lines.execute();
    std::string found;
    while (lines.fetch())
        found += (found.empty() ? "" : "; ") + problem;
    // A sound file gives the single row "ok", so the joined text equals "ok" only when no problem
    // was listed.
    report.integrity = found;
    report.intact = found == "ok";
}

std::vector<RunningRun> RunningRuns(soci::session& db) {
    const std::string running = OutcomeText(RunOutcome::Running);
    // Every fetch writes into this one bound object, and push_back copies it. A null host or
    // process may leave an earlier row's value behind, so owned is set anew for each row.
    RunningRun run;
    soci::indicator hostState = soci::i_null, processState = soci::i_null;
    // The left join keeps runs that have no owner row; their host and process come back null.
    soci::statement rows =
        (db.prepare << "SELECT r.id, r.started_at, o.host, o.process FROM runs r LEFT JOIN "
                       "run_owners o ON o.run_id = r.id WHERE r.outcome = :running ORDER BY r.id",
         soci::use(running), soci::into(run.id), soci::into(run.startedAt),
         soci::into(run.host, hostState), soci::into(run.process, processState));
    rows.execute();
    std::vector<RunningRun> runs;
    while (rows.fetch()) {
        run.owned = hostState == soci::i_ok && processState == soci::i_ok;
        runs.push_back(run);
    }
    return runs;
}

// Why `run` may still be going on; empty when it was cut off.
std::string StillGoingOn(const RunningRun& run, const RunOwner& checker,
                         const std::function<bool(long long)>& alive,
                         const std::string& dayBefore) {
    // The times are compared as text, so both must be in one format that sorts by time. A run
    // without an owner is given a day, as nothing tells whether its program still runs.
    if (!run.owned)
        return run.startedAt > dayBefore ? "recorded by an older program less than a day ago" : "";
    // A process number means something only on its own machine, so the host is compared before
    // alive is asked.
    if (run.host != checker.host)
        return "recorded on " + run.host + ": check it there";
    // The checker's own process counts as running without asking alive.
    if (run.process == checker.process || alive(run.process))
        return "its program (process " + std::to_string(run.process) + ") still runs";
    return "";
}

// Ends `id` as interrupted, with the analysis of the captures the archive holds.
void EndCutOff(RunArchive& archive, long long id, const std::string& endedAt) {
    const std::optional<ArchivedRun> run = archive.Load(id);
    if (!run)
        return;
    const RunHeader& h = run->summary.header;
    RunClosing end;
    end.outcome = RunOutcome::Interrupted;
    end.endedAt = endedAt;
    // The run's own well count, thresholds and melt flag are used, so the result does not depend
    // on current settings. Without typed log thresholds, AnalyseCurves fills those boxes from the
    // threshold fractions.
    end.analysis = AnalyseCurves(run->wells, {h.nWells, h.thresholds, h.melt, std::nullopt});
    // The standard curves are built from the analysis just stored, so this must come second.
    end.standardCurves =
        StandardCurvesOf(end.analysis, PlateOfArchive(run->samples, run->targets), h.melt);
    archive.EndRun(id, end, run->wells);
}

} // namespace

ArchiveCheckReport CheckArchive(ArchiveConnection& connection,
                                std::chrono::system_clock::time_point now, const RunOwner& checker,
                                const std::function<bool(long long)>& alive) {
    ArchiveCheckReport report;
    soci::session& db = connection.Session();
    Guarded("check the archive", [&] {
        if (connection.Engine() == ArchiveAddress::Engine::SQLite)
            CheckFile(db, report);
        else
            report.integrity = "kept by the server";
    });
    // Taken once, so every run ended by this check gets the same end time: that of the check, not
    // the moment the run was cut off.
    const std::string endedAt = ArchiveTime(LocalTimeAt(now));
    const std::string dayBefore =
        ArchiveTime(LocalTimeAt(now - std::chrono::hours(OldRunCutOffHours)));
    RunArchive archive(connection);
    // The whole list is read before any run is ended, so the query is not still stepping through
    // runs while EndRun changes them.
    const std::vector<RunningRun> running =
        Guarded("list the running runs", [&] { return RunningRuns(db); });
    for (const RunningRun& run : running) {
        std::string reason = StillGoingOn(run, checker, alive, dayBefore);
        if (!reason.empty()) {
            report.leftRunning.push_back({run.id, std::move(reason)});
            continue;
        }
        EndCutOff(archive, run.id, endedAt);
        report.interrupted.push_back(run.id);
    }
    return report;
}

} // namespace tavrion
