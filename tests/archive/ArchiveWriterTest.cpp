/*
 * Tests ArchiveWriter, which accepts records at once and brings them to the archive by way of a
 * spool folder. RunRecords hands over one run piece by piece and keeps the series it sent. The
 * fixture takes the archive away in the middle of the run, gives it back, and compares what
 * arrived with that series over connections of its own. Drain waits, up to a limit, for the
 * records to be dealt with; Status and TakeProblems tell what became of them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <soci/soci.h>

#include <chrono>
#include <thread>

#include "archive/ArchiveConnection.h"
#include "archive/ArchiveEngines.h"
#include "archive/ArchiveWriter.h"
#include "archive/PostgresServer.h"
#include "archive/RunArchive.h"
#include "archive/RunScripts.h"

namespace tavrion {
namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;
using ::testing::SizeIs;

constexpr int Captures = 12;
// Short bounds, so that an outage is noticed and left behind within the test's seconds.
constexpr ArchiveWriterTiming Quick{1000ms, 100ms, 500ms};

// A run of 2 wells handed to a writer as a program hands it over: its start, each capture and
// its end, each a record of its own.
class RunRecords {
  public:
    RunRecords() {
        header_.key = "run-key";
        header_.stamp = "2026-12-15_093005";
        header_.startedAt = "2026-12-15T09:30:05";
        header_.nWells = 2;
        wells_.Clear(2);
    }
    void Start(ArchiveWriter& writer) { Submit(writer, RunStartScript(header_)); }
    void Capture(ArchiveWriter& writer) {
        // Raised first, so captures count from 1: the first one gives well 0 the value 100, well 1
        // the value 50 and a temperature of 61.
        ++taken_;
        for (int channel = 1; channel <= WellSeries::Channels; ++channel) {
            wells_.AppendValue(channel, 0, 100.0 * taken_);
            wells_.AppendValue(channel, 1, 50.0);
            wells_.AppendFactor(channel, 1.0);
            WellSeries::AppendCapture(wells_.Temperatures(channel), 60.0 + taken_);
        }
        // The counts tell the script which captures earlier records already carry. They move on
        // only after it is built; moved before, they would leave the new capture out.
        Submit(writer, CapturesScript(Run(), wells_, 2, stored_));
        stored_ = CapturesHeld(wells_);
    }
    void End(ArchiveWriter& writer) {
        RunClosing end;
        end.endedAt = "2026-12-15T10:00:00";
        Submit(writer, RunEndScript(Run(), end, wells_));
    }
    const WellSeries& Wells() const { return wells_; }

  private:
    RunRef Run() const { return RunRef::Key(header_.key); }
    static void Submit(ArchiveWriter& writer, ArchiveScript script) {
        // The function holds its own copy of the script and so does not depend on this call's
        // variables. The two texts turn up again in the message about a refused record.
        writer.Submit([script] { return script; }, "record the run", "it is lost");
    }
    RunHeader header_;
    WellSeries wells_;
    CaptureCounts stored_{};
    int taken_ = 0;
};

class ArchiveWriterTest : public testing::EachEngine {
  protected:
    std::filesystem::path SpoolFolder() const { return folder.Path() / "spool"; }

    // The one run of the archive, read back whole.
    ArchivedRun OnlyRun() {
        ArchiveConnection connection(ArchiveUrl());
        RunArchive archive(connection);
        const auto runs = archive.List({});
        // EXPECT and not ASSERT, which cannot be used in a function that returns a value; hence
        // the empty run when there is none.
        EXPECT_THAT(runs, SizeIs(1));
        return runs.empty() ? ArchivedRun{} : archive.Load(runs.front().id).value();
    }
    // Counted in the table itself, so that a capture stored twice cannot go unnoticed.
    int CaptureRows() {
        int rows = 0;
        *testing::RawSession(ArchiveUrl()) << "SELECT COUNT(*) FROM captures", soci::into(rows);
        return rows;
    }
    void ExpectTheWholeRunOnce(const RunRecords& records) {
        const ArchivedRun run = OnlyRun();
        EXPECT_EQ(run.summary.outcome, RunOutcome::Done);
        EXPECT_EQ(run.summary.captures, Captures);
        EXPECT_EQ(run.wells.Values(1, 0), records.Wells().Values(1, 0));
        EXPECT_EQ(CaptureRows(), Captures * WellSeries::Channels) << "no capture twice";
    }
    // Whatever is out of reach for a while: the run's records are handed over meanwhile.
    template <typename Outage, typename Back>
    void RunThrough(ArchiveWriter& writer, RunRecords& records, Outage outage, Back back) {
        records.Start(writer);
        for (int capture = 1; capture <= Captures; ++capture) {
            // Three captures are in the archive before the outage. The other nine and the end are
            // handed over during it.
            if (capture == 4) {
                ASSERT_TRUE(writer.Drain(30s)) << "the first captures reached the archive";
                outage();
            }
            records.Capture(writer);
        }
        records.End(writer);
        // Long enough for a call caught by the outage to run into its time limit, so that the
        // status has had the chance to change.
        std::this_thread::sleep_for(2 * Quick.callBound);
        const ArchiveStatus away = writer.Status();
        EXPECT_FALSE(away.connected);
        // Ten records were handed over since the outage began, nine captures and the end; at least
        // nine must still be waiting.
        EXPECT_GE(away.pending, Captures - 3) << "the records handed over wait for the archive";
        EXPECT_FALSE(away.lastError.empty());
        back();
        // Everything that waited has to arrive now, without being handed over again.
        ASSERT_TRUE(writer.Drain(60s)) << ArchiveStatusText(writer.Status());
        EXPECT_TRUE(writer.Status().connected);
        EXPECT_EQ(writer.Status().pending, 0);
    }
};
TAVRION_ON_EACH_ENGINE(ArchiveWriterTest);

// SQLite: another program holds the write lock; PostgreSQL: the server stops, and starts again.
TEST_P(ArchiveWriterTest, RecordsHandedOverWhileTheArchiveIsAwayArriveInOrderAndOnce) {
    ArchiveWriter writer(ArchiveUrl(), SpoolFolder(), Quick);
    RunRecords records;
    // Lives outside the two functions because the lock taken in the first must last until the
    // second rolls it back; closing the session would end it early.
    std::unique_ptr<soci::session> holder;
    if (GetParam() == testing::TestEngine::SQLite)
        RunThrough(
            writer, records,
            [&] {
                // Opened only when the outage begins, as the first captures still need the write
                // lock.
                holder = testing::RawSession(ArchiveUrl());
                *holder << "BEGIN IMMEDIATE";
            },
            [&] { *holder << "ROLLBACK"; });
    else
        RunThrough(
            writer, records, [] { testing::SharedPostgresServer().Stop(); },
            [] { testing::SharedPostgresServer().Start(); });
    ExpectTheWholeRunOnce(records);
}

TEST_P(ArchiveWriterTest, AServerThatHangsHoldsUpNothingAndGetsEverythingWhenItAnswers) {
    if (GetParam() == testing::TestEngine::SQLite)
        GTEST_SKIP() << "a file does not hang";
    ArchiveWriter writer(ArchiveUrl(), SpoolFolder(), Quick);
    RunRecords records;
    // Unlike a stopped server, a paused one breaks no connection and gives no error, so only the
    // writer's own time limits can reveal it.
    RunThrough(
        writer, records, [] { testing::SharedPostgresServer().Pause(); },
        [] { testing::SharedPostgresServer().Resume(); });
    ExpectTheWholeRunOnce(records);
}

TEST_P(ArchiveWriterTest, WhatAProgramLeftInTheSpoolIsSentByTheNextOne) {
    RunRecords records;
    {
        // An address the spool is kept for, whose archive cannot be written now.
        { const ArchiveConnection made(ArchiveUrl()); } // the archive exists, in its layout
        // Takes the lock before the writer exists, so that not even the start of the run gets
        // through. On PostgreSQL, LOCK TABLE without a mode shuts out readers as well and lasts
        // until the transaction ends.
        auto holder = testing::RawSession(ArchiveUrl());
        if (GetParam() == testing::TestEngine::SQLite)
            *holder << "BEGIN IMMEDIATE";
        else {
            *holder << "BEGIN";
            *holder << "LOCK TABLE runs";
        }
        ArchiveWriter writer(ArchiveUrl(), SpoolFolder(), Quick);
        records.Start(writer);
        for (int capture = 1; capture <= Captures; ++capture)
            records.Capture(writer);
        records.End(writer);
        // False, because the limit runs out with the records still waiting.
        EXPECT_FALSE(writer.Drain(2 * Quick.callBound));
        *holder << "ROLLBACK";
    }
    // Given the same spool folder and address, it finds what the first writer left. Should that
    // one have sent some records between the ROLLBACK and its end, the run must still come out
    // whole and only once.
    ArchiveWriter next(ArchiveUrl(), SpoolFolder(), Quick);
    ASSERT_TRUE(next.Drain(30s)) << ArchiveStatusText(next.Status());
    ExpectTheWholeRunOnce(records);
}

TEST_P(ArchiveWriterTest, ARecordTheArchiveRefusesIsReportedOnceAndTheNextOnesGoOn) {
    ArchiveWriter writer(ArchiveUrl(), SpoolFolder(), Quick);
    RunRecords records;
    records.Start(writer);
    // The start has to be stored before the table goes, so that the loss of the table touches only
    // the records after it.
    ASSERT_TRUE(writer.Drain(30s));
    *testing::RawSession(ArchiveUrl()) << "DROP TABLE thermal_figures";
    for (int capture = 1; capture <= Captures; ++capture)
        records.Capture(writer);
    records.End(writer);
    // True although one record was refused: a refused record does not stay in the queue and hold
    // up the others.
    ASSERT_TRUE(writer.Drain(30s)) << ArchiveStatusText(writer.Status());
    const auto problems = writer.TakeProblems();
    // One problem for the 14 records handed over, not one for each attempt.
    ASSERT_THAT(problems, SizeIs(1));
    EXPECT_THAT(problems[0], HasSubstr("the archive could not record the run: "));
    EXPECT_THAT(problems[0], HasSubstr("; it is lost"));
    ArchiveConnection connection(ArchiveUrl());
    const auto runs = RunArchive(connection).List({});
    ASSERT_THAT(runs, SizeIs(1));
    // The 12 captures do not need the dropped table, so all of them are kept.
    EXPECT_EQ(runs[0].captures, Captures);
    EXPECT_EQ(runs[0].outcome, RunOutcome::Running) << "its end was refused";
}

TEST(ArchiveStatusText, SaysConnectedPendingAndTheLastError) {
    // An error from before is left out once the writer is connected again with nothing pending.
    EXPECT_EQ(ArchiveStatusText({true, 0, "old"}), "connected, nothing pending");
    EXPECT_EQ(ArchiveStatusText({true, 1, {}}), "connected, 1 record pending");
    EXPECT_EQ(ArchiveStatusText({false, 3, "server closed the connection"}),
              "not connected, 3 records pending; last error: server closed the connection");
}

} // namespace
} // namespace tavrion
