/*
 * Tests ArchiveScript, a list of SQL statements with their values that can be written out as text,
 * read back and run on an archive. The first tests take scripts through Encoded and Decoded, with
 * awkward values and with damaged text. The last one builds each kind of record the archive
 * receives, runs the whole series twice on each engine and counts what was kept.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <soci/soci.h>

#include <limits>

#include "archive/ArchiveConnection.h"
#include "archive/ArchiveEngines.h"
#include "archive/ArchiveError.h"
#include "archive/InstrumentArchive.h"
#include "archive/InstrumentScripts.h"
#include "archive/RunArchive.h"
#include "archive/RunScripts.h"

namespace tavrion {
namespace {

using ::testing::SizeIs;

TEST(ArchiveScript, EveryTextAndNumberComesBackFromTheSpoolAsItWas) {
    ArchiveScript script;
    // Values that a careless encoding would spoil: a text that looks like encoded items, one with
    // a zero byte in the middle, which needs its length of 6 given because a plain literal would
    // end there, and numbers that a short decimal form would round.
    script.Add("INSERT INTO t VALUES (:a, :b, :c, :d, :e)",
               {std::string("12:T3:S0:"), std::string("a\0b\n\xc3\xa9", 6), 0.1, -0.0,
                std::numeric_limits<double>::max()});
    // No value and an empty text are different things and must stay so.
    script.Add("UPDATE t SET x = :x, y = :y, z = :z",
               {SqlValue{}, std::numeric_limits<long long>::min(), std::string()});
    script.Add("DELETE FROM t");
    EXPECT_EQ(ArchiveScript::Decoded(script.Encoded()), script);
    EXPECT_EQ(NumberValue(std::numeric_limits<double>::quiet_NaN()), SqlValue{});
}

TEST(ArchiveScript, ADamagedRecordIsRefused) {
    ArchiveScript script;
    script.Add("DELETE FROM t WHERE a = :a", {std::string("text")});
    const std::string whole = script.Encoded();
    // An item is a letter, a length, a colon and that many bytes, as in "T4:text". Refused are a
    // last item cut short by one byte, a text before any statement, a length beyond the end, a
    // number with a stray character and a length that is no number.
    for (const std::string& damaged : {whole.substr(0, whole.size() - 1), "T4:text" + whole,
                                       "S999:" + whole, whole + "I2:1x", std::string("Sx:")}) {
        SCOPED_TRACE(damaged);
        EXPECT_THROW(ArchiveScript::Decoded(damaged), ArchiveError);
    }
}

// A record sent again, as the spool does when it could not learn that the first copy arrived.
class KeyedRecords : public testing::EachEngine {
  protected:
    ArchiveConnection connection{ArchiveUrl()};

    int Count(const std::string& table) {
        int count = 0;
        // A table name cannot be a bound value, so it is joined into the statement.
        connection.Session() << "SELECT COUNT(*) FROM " + table, soci::into(count);
        return count;
    }
};
TAVRION_ON_EACH_ENGINE(KeyedRecords);

TEST_P(KeyedRecords, ARecordSentTwiceIsKeptOnce) {
    RunHeader header;
    header.key = "run-1";
    header.stamp = "2026-12-15_093005";
    header.startedAt = "2026-12-15T09:30:05";
    header.nWells = 2;
    WellSeries wells;
    wells.Clear(2);
    for (int capture = 1; capture <= 2; ++capture)
        for (int channel = 1; channel <= WellSeries::Channels; ++channel) {
            wells.AppendValue(channel, 0, 100.0 * capture);
            wells.AppendValue(channel, 1, 50.0);
            wells.AppendFactor(channel, 1.0);
            WellSeries::AppendCapture(wells.Temperatures(channel), 60.0);
        }
    // The later records name the run by its key, as they are built before the start record has run
    // and there is no row id to use.
    const RunRef run = RunRef::Key(header.key);
    RunClosing end;
    end.endedAt = "2026-12-15T10:00:00";
    end.thermalPassed = true;
    // The order matters: the start comes first because the plate, the captures and the end refer
    // to the run it creates.
    const std::vector<ArchiveScript> records = {
        RunStartScript(header),
        PlateScript(run, {{1, "a", "Unkn", 1.5, "FAM"}, {2, "b", "NTC", std::nullopt, "FAM"}},
                    {{1, "FAM", true}}),
        CapturesScript(run, wells, 2, {}),
        RunEndScript(run, end, wells),
        CalibrationScript("test-1", {"2026-12-15T09:00:00", "ann", "K-1", "fw", "trim"},
                          {{{1, 20.0F, 3000}}, true}),
        FlashScript("flash-1", {0,
                                {"2026-12-15T09:10:00", "ann", "K-1", "fw", "trim"},
                                FlashOperationKind::Read,
                                "",
                                2,
                                "ab",
                                true,
                                "ok"}),
    };
    // The whole series is repeated, not each record in turn, so the second start arrives after the
    // run has ended. It must neither add a run nor set this one back to running.
    for (int copy = 0; copy < 2; ++copy)
        for (const ArchiveScript& record : records)
            record.Run(connection.Session());

    RunArchive archive(connection);
    const auto runs = archive.List({});
    ASSERT_THAT(runs, SizeIs(1));
    const ArchivedRun kept = archive.Load(runs.front().id).value();
    EXPECT_EQ(kept.summary.captures, 2);
    EXPECT_EQ(kept.summary.outcome, RunOutcome::Done);
    EXPECT_EQ(kept.summary.thermalPassed, true);
    EXPECT_THAT(kept.samples, SizeIs(2));
    // One row for each capture and channel; a repeated record would double this.
    EXPECT_EQ(Count("captures"), 2 * WellSeries::Channels);
    EXPECT_EQ(kept.wells.Values(1, 0), wells.Values(1, 0));
    // "K-1" is the instrument named in both the calibration and the flash record above.
    const InstrumentHistory history = InstrumentArchive(connection).History("K-1");
    EXPECT_THAT(history.tests, SizeIs(1));
    EXPECT_THAT(history.flash, SizeIs(1));
    EXPECT_EQ(Count("calibration_channels"), 1);
}

} // namespace
} // namespace tavrion
