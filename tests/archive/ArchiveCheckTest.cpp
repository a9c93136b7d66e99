/*
 * Tests CheckArchive, which decides for the runs still marked as running whether they are
 * interrupted or left alone, going by their owner and their start. The fixture records runs
 * through RunArchive and then rewrites the owner row by SQL, so that a run can belong to whatever
 * host and process a case needs. The time, the checker's own identity and the question whether a
 * process lives are all handed in, so the outcome does not depend on the processes of the machine.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <soci/soci.h>

#include "archive/ArchiveCheck.h"
#include "archive/ArchiveConnection.h"
#include "archive/ArchiveEngines.h"
#include "archive/RunArchive.h"
#include "archive/RunArchiver.h"
#include "exchange/RunDescription.h"

namespace tavrion {
namespace {

using testing::EachEngine;
using ::testing::ElementsAre;
using ::testing::Field;
using ::testing::HasSubstr;

class ArchiveCheckTest : public EachEngine {
  protected:
    // The address lies in the base class's folder, which exists before this member is made; the
    // archive below works on this connection and so comes after it.
    ArchiveConnection connection{ArchiveUrl()};
    RunArchive archive{connection};

    // A run of 8 wells with `captures` of FAM, recorded by `owner`
    // (none: by an older program).
    long long RunningRun(const std::string& startedAt, std::optional<RunOwner> owner,
                         int captures = 0) {
        RunHeader h;
        // Several runs of one test share a stamp, so the tests tell them apart by the id returned
        // here.
        h.stamp = startedAt;
        h.startedAt = startedAt;
        h.nWells = 8;
        const long long id = archive.BeginRun(h);
        WellSeries wells;
        wells.Clear(8);
        // All zero: no capture of this run has been stored yet.
        std::array<std::size_t, WellSeries::Channels> stored{};
        for (int capture = 1; capture <= captures; ++capture) {
            // Well 0 follows an S-curve with its middle at capture 12, where it is 100 + 900 / 2 =
            // 550, and comes close to 1000 by capture 25. The other seven stay flat at 100.
            for (int well = 0; well < 8; ++well)
                wells.AppendValue(1, well,
                                  well == 0 ? 100 + 900 / (1 + std::exp(12.0 - capture)) : 100.0);
            wells.AppendFactor(1, 1.0);
            WellSeries::AppendCapture(wells.Temperatures(1), 60);
        }
        archive.AppendCaptures(id, wells, 8, stored);
        // The UPDATE counts on BeginRun having written an owner row; without one it would change
        // nothing.
        soci::session& db = connection.Session();
        if (owner)
            db << "UPDATE run_owners SET host = :host, process = :process WHERE run_id = :run",
                soci::use(owner->host), soci::use(owner->process), soci::use(id);
        else
            db << "DELETE FROM run_owners WHERE run_id = :run", soci::use(id);
        return id;
    }
};
TAVRION_ON_EACH_ENGINE(ArchiveCheckTest);

TEST_P(ArchiveCheckTest, OnlyRunsWhoseProgramIsGoneAreMarkedInterruptedWithTheirAnalysis) {
    const RunOwner station{"station-1", 4242};
    const auto now = std::chrono::system_clock::now();
    const std::string today = ArchiveTime(LocalTimeAt(now - std::chrono::hours(1)));
    const std::string lastWeek = ArchiveTime(LocalTimeAt(now - std::chrono::hours(24 * 7)));
    // Process 100 fails the probe and 200 passes it. 4242 fails it too but is the checker itself,
    // and the probe says nothing about station-2, although the number there is 100 again. Without
    // an owner only the age is left to go by: a week is too old, an hour is not.
    const long long gone = RunningRun(today, RunOwner{"station-1", 100}, 25);
    const long long live = RunningRun(today, RunOwner{"station-1", 200});
    const long long checking = RunningRun(today, station);
    const long long elsewhere = RunningRun(today, RunOwner{"station-2", 100});
    const long long oldUnowned = RunningRun(lastWeek, std::nullopt);
    const long long newUnowned = RunningRun(today, std::nullopt);

    const ArchiveCheckReport report =
        CheckArchive(connection, now, station, [](long long process) { return process == 200; });

    EXPECT_TRUE(report.intact);
    // In the order the runs were begun, which ElementsAre insists on.
    EXPECT_THAT(report.interrupted, ElementsAre(gone, oldUnowned));
    EXPECT_THAT(report.leftRunning,
                ElementsAre(Field(&RunLeftRunning::id, live), Field(&RunLeftRunning::id, checking),
                            Field(&RunLeftRunning::id, elsewhere),
                            Field(&RunLeftRunning::id, newUnowned)));
    EXPECT_THAT(report.leftRunning[2].reason, HasSubstr("station-2"));

    const ArchivedRun run = archive.Load(gone).value();
    EXPECT_EQ(run.summary.outcome, RunOutcome::Interrupted);
    EXPECT_EQ(run.summary.captures, 25) << "with what it got";
    // An ASSERT, since front() below must not be called on an empty list.
    ASSERT_FALSE(run.analysis.empty());
    EXPECT_EQ(run.analysis.size(), 8U);
    EXPECT_EQ(run.analysis.front().values, 26U) << "analysed as far as it got";
    EXPECT_EQ(archive.Load(live)->summary.outcome, RunOutcome::Running);

    // The two runs closed by the first check no longer count as running, and no other joins them.
    EXPECT_THAT(CheckArchive(connection, now, station, [](long long) { return true; }).interrupted,
                ::testing::IsEmpty())
        << "a second check finds nothing more";
}

} // namespace
} // namespace tavrion
