/*
 * Records runs through RunArchive and checks that Load and List give back what went in. A test
 * takes an id from BeginRun and passes it to RecordPlate, AppendCaptures and EndRun, then reads
 * the run again by that id or through a filter. Header, Closing and Capture build the input, so
 * expected values are made by the same helpers or kept from the recording. The tests are
 * parameterized over the database engines, which must all give the same answers.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include <soci/soci.h>

#include "archive/ArchiveConnection.h"
#include "archive/ArchiveEngines.h"
#include "archive/RunArchive.h"
#include "exchange/ReportFormat.h"

namespace tavrion {
namespace {

using testing::EachEngine;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A fresh Header() equals the one recorded, so tests compare against a new call instead of keeping
// a copy. The time started is the one part a caller can vary, as the date filters need.
RunHeader Header(const std::string& startedAt = "2026-12-15T09:30:05") {
    RunHeader h;
    h.stamp = "2026-12-15_093005";
    h.startedAt = startedAt;
    h.operatorName = "ann";
    h.systemId = "K-1-2";
    h.firmware = "T 1.2 / I 3.4";
    h.trim = "Trim/trim.dat";
    h.dataFile = "ImgData/Fluorescence_Data_2026-12-15_093005.txt";
    h.nWells = 8;
    h.thresholds = {0.12F, 0.2F, 0.12F, 0.3F};
    h.settings = R"({"ANNCycle":"25","IntTime1":"120","GainMode":0})";
    return h;
}

RunClosing Closing(const std::string& endedAt, bool thermalPassed) {
    RunClosing end;
    end.endedAt = endedAt;
    end.thermalPassed = thermalPassed;
    return end;
}

// Captures of FAM and HEX on 8 wells: a rising curve on well 1, flat elsewhere.
void Capture(WellSeries& wells, int capture) {
    for (int channel : {1, 2}) {
        // Well index 0 follows a logistic curve with its middle at capture 12: 100 + 900 / 2 = 550
        // there, nearing 1000 by capture 25. The others stay at 100.25.
        for (int well = 0; well < 8; ++well)
            wells.AppendValue(channel, well,
                              well == 0 ? 100 + 900 / (1 + std::exp(-(capture - 12.0))) : 100.25);
        // The factors are 1 for channel 1 and 0.5 for channel 2, so channels mixed up in the
        // archive would show.
        wells.AppendFactor(channel, 1.0 / channel);
        WellSeries::AppendCapture(wells.Temperatures(channel), 60 + capture);
    }
}

class RunArchiveTest : public EachEngine {
  protected:
    // Members are built in the order declared, and archive is built from connection, so connection
    // has to come first.
    ArchiveConnection connection{ArchiveUrl()};
    RunArchive archive{connection};
};
TAVRION_ON_EACH_ENGINE(RunArchiveTest);

TEST_P(RunArchiveTest, ARunReadsBackAsItWasRecordedCaptureByCapture) {
    const long long id = archive.BeginRun(Header());
    WellSeries wells;
    wells.Clear(8);
    // The array starts at zeros and goes to all 25 calls. The series passed grows and holds the
    // earlier captures too, yet the run must read back with 25 captures, none of them twice.
    std::array<std::size_t, WellSeries::Channels> stored{};
    for (int capture = 1; capture <= 25; ++capture) {
        Capture(wells, capture);
        archive.AppendCaptures(id, wells, 8, stored);
        if (capture == 3) {
            EXPECT_EQ(archive.Load(id)->summary.captures, 3) << "a run is there as it goes";
        }
    }
    // The fifth temperature changes when its capture has long been appended. EndRun is given the
    // series once more, and the comparison of temperatures below fails if the archive keeps the
    // earlier value.
    wells.Temperatures(1)[4] = 94.5; // settled after its capture
    RunClosing end = Closing("2026-12-15T10:00:00", false);
    end.analysis = AnalyseCurves(wells, {8, Header().thresholds, false, std::nullopt});
    end.thermalFigures = ThermalFigures{4.5, 0.9, 0.25, 3.1, 0.4, -2.8, 0.5, 15, 20, 1.2, 0.8};
    end.standardCurves = {{1, {5, -3.32, 38.1, 0.999, 1.0}, ""},
                          {2, {3, -2.5, 30.0, 0.95, 1.51}, "R\u00b2 below 0.98"}};
    archive.EndRun(id, end, wells);

    const std::optional<ArchivedRun> run = archive.Load(id);
    ASSERT_TRUE(run);
    const RunSummary& s = run->summary;
    EXPECT_EQ(s.header.dataFile, Header().dataFile);
    EXPECT_EQ(s.header.thresholds, Header().thresholds);
    EXPECT_EQ(s.outcome, RunOutcome::Done);
    EXPECT_EQ(s.endedAt, "2026-12-15T10:00:00");
    EXPECT_EQ(s.captures, 25);
    // Comparing the optional with false also fails when it is empty, so a lost verdict is not
    // taken for a failed one.
    EXPECT_EQ(s.thermalPassed, false);
    for (int channel : {1, 2}) {
        for (int well = 0; well < 8; ++well)
            EXPECT_EQ(run->wells.Values(channel, well), wells.Values(channel, well));
        EXPECT_EQ(run->wells.Factors(channel), wells.Factors(channel));
        EXPECT_EQ(run->wells.Temperatures(channel), wells.Temperatures(channel));
    }
    // Channel 3 was given no values and must come back empty, not filled with zeros.
    EXPECT_THAT(run->wells.Values(3, 0), IsEmpty());
    // The analyses are compared by the JSON and CSV texts made from them, so a difference counts
    // as soon as it would show in a report.
    EXPECT_EQ(FormatJson(run->analysis), FormatJson(end.analysis));
    EXPECT_EQ(FormatCsv(run->analysis), FormatCsv(end.analysis));
    EXPECT_EQ(s.header.settings, Header().settings);
    ASSERT_TRUE(run->thermalFigures);
    EXPECT_EQ(ThermalFiguresText(*run->thermalFigures), ThermalFiguresText(*end.thermalFigures));
    EXPECT_EQ(EfficiencyLine({{}, run->standardCurves, {}}),
              EfficiencyLine({{}, end.standardCurves, {}}));
}

TEST_P(RunArchiveTest, ASampleNameIsKeptVerbatimWhateverItHolds) {
    // The name holds both kinds of quote, an SQL comment, the backslash, the LIKE wildcards % and
    // _, a two-byte UTF-8 letter and a blank at the end. The loop then adds five bytes at a time
    // until it has at least 10240.
    std::string hostile = "x'); DROP TABLE runs; --\"; \\ % _ \xC3\xA9 ";
    while (hostile.size() < 10240)
        hostile += "';\"--";
    const long long id = archive.BeginRun(Header());
    const std::vector<ArchivedSample> samples = {
        {1, hostile, "unknown", std::nullopt, "N gene"},
        {2, "std 1", "standard", 1e5, "N gene"},
    };
    const std::vector<ArchivedTarget> targets = {{1, hostile, true}, {2, "RNase P", false}};
    archive.RecordPlate(id, samples, targets);
    EXPECT_EQ(archive.Load(id)->samples, samples);
    EXPECT_EQ(archive.Load(id)->targets, targets);
    // The whole name must also work as a filter and find its one run. The second filter, with a
    // quote in it, must find nothing and raise no error.
    RunFilter bySample;
    bySample.sample = hostile;
    ASSERT_EQ(archive.List(bySample).size(), 1U);
    bySample.sample = "y'";
    EXPECT_THAT(archive.List(bySample), IsEmpty());
}

// The text typed is a part of a name, in any case; its own wildcards and escape match only
// themselves.
TEST_P(RunArchiveTest, ASampleIsFoundByAnyPartOfItsNameInAnyCase) {
    const std::vector<std::string> names = {"Patient 7", "50% dilution", "NTC_1",
                                            "NTCx1",     "a\\b",         "caf\u00e9 au lait"};
    std::vector<long long> ids;
    for (const std::string& name : names) {
        ids.push_back(archive.BeginRun(Header()));
        archive.RecordPlate(ids.back(), {{2, name, "unkn", std::nullopt, ""}}, {});
    }
    struct Case {
        const char* text;
        std::vector<long long> ids;
    };
    // As a wildcard, the _ in "c_1" would also match NTCx1; here it finds NTC_1 alone. The blank
    // in "7 " counts too: "Patient 7" ends at its 7, so nothing is found.
    const Case cases[] = {
        {"patient", {ids[0]}},     {"IENT 7", {ids[0]}}, {"%", {ids[1]}},
        {"c_1", {ids[2]}},         {"\\", {ids[4]}},     {"\u00e9 AU", {ids[5]}},
        {"NTC", {ids[2], ids[3]}}, {"7 ", {}},
    };
    for (const Case& c : cases) {
        RunFilter filter;
        filter.sample = c.text;
        std::vector<long long> found;
        for (const RunSummary& s : archive.List(filter))
            found.push_back(s.id);
        EXPECT_EQ(found, c.ids) << c.text;
    }
}

// The archive sorts the whole listing, and hands it out a stretch at a time.
TEST_P(RunArchiveTest, AListingIsSortedByAnyColumnAndReadInStretches) {
    const int captures[] = {5, 2, 9, 2};
    const std::optional<bool> verdicts[] = {true, std::nullopt, false, true};
    std::vector<long long> ids;
    for (std::size_t i = 0; i < 4; ++i) {
        ids.push_back(archive.BeginRun(Header()));
        // The counts are written straight into the table, which saves appending captures. EndRun
        // gets an empty series afterwards and must leave them as they are, or the orders expected
        // below would not hold.
        connection.Session() << "UPDATE runs SET captures = :c WHERE id = :id",
            soci::use(captures[i]), soci::use(ids.back());
        if (verdicts[i])
            archive.EndRun(ids.back(), Closing("2026-12-15T10:00:00", *verdicts[i]), {});
    }
    struct Case {
        RunOrder order;
        std::optional<RunStretch> stretch;
        std::vector<long long> ids;
    };
    // Captures are 5, 2, 9, 2 for ids[0] to ids[3]. Equal counts follow the id in the direction of
    // the sort: ids[1] before ids[3] going up, after it going down. RunStretch{1, 2} skips one run
    // and takes two, so ids 3, 2, 1, 0 give 2 and 1; RunStretch{3, 2} has a single run left to
    // give.
    const Case cases[] = {
        {{RunSortKey::Captures, true}, {}, {ids[1], ids[3], ids[0], ids[2]}},
        {{RunSortKey::Captures, false}, {}, {ids[2], ids[0], ids[3], ids[1]}},
        // No verdict first, then "fail" before "pass", whatever the engine does with NULL.
        {{RunSortKey::Verdict, true}, {}, {ids[1], ids[2], ids[0], ids[3]}},
        {{RunSortKey::Verdict, false}, {}, {ids[3], ids[0], ids[2], ids[1]}},
        {{RunSortKey::Id, false}, RunStretch{1, 2}, {ids[2], ids[1]}},
        {{RunSortKey::Captures, true}, RunStretch{3, 2}, {ids[2]}},
    };
    for (const Case& c : cases) {
        std::vector<long long> found;
        for (const RunSummary& s : archive.List({}, c.order, c.stretch))
            found.push_back(s.id);
        EXPECT_EQ(found, c.ids) << static_cast<int>(c.order.key) << " " << c.order.ascending;
    }
}

TEST_P(RunArchiveTest, ListingFiltersByInstrumentSampleDatesAndVerdict) {
    // The two runs start one second apart, on either side of midnight at the end of a month, so a
    // bound that is off by a second picks the wrong one.
    const long long early = archive.BeginRun(Header("2026-11-30T23:59:59"));
    RunHeader other = Header("2026-12-01T00:00:00");
    other.systemId = "K-9-9";
    const long long late = archive.BeginRun(other);
    archive.RecordPlate(late, {{3, "patient 7", "unknown", std::nullopt, ""}}, {});
    archive.EndRun(early, Closing("2026-12-01T00:30:00", true), WellSeries{});

    struct Case {
        RunFilter filter;
        std::vector<long long> ids;
    };
    // Both bounds include their own moment, and a bound with less detail covers all it names:
    // until "2026-11-30" still takes in 23:59:59, while 23:59:58 misses it by a second. The later
    // run has no verdict, so neither true nor false finds it.
    const Case cases[] = {
        {{}, {early, late}},
        {{"K-9-9", "", "", "", {}}, {late}},
        {{"", "patient 7", "", "", {}}, {late}},
        {{"", "", "2026-12-01", "", {}}, {late}},
        {{"", "", "", "2026-11-30", {}}, {early}},
        {{"", "", "2026-11-30T12:00", "2026-11-30", {}}, {early}},
        {{"", "", "", "2026-11-30T23:59", {}}, {early}}, // the minute's every second
        {{"", "", "", "2026-11-30T23:59:58", {}}, {}},
        {{"", "", "", "", true}, {early}},
        {{"", "", "", "", false}, {}},
    };
    for (const Case& c : cases) {
        std::vector<long long> ids;
        for (const RunSummary& s : archive.List(c.filter))
            ids.push_back(s.id);
        EXPECT_EQ(ids, c.ids) << c.filter.systemId << "|" << c.filter.sample << "|"
                              << c.filter.since << "|" << c.filter.until;
    }
    // Without an order the list runs by rising id, so the last entry is the later run, which was
    // not ended.
    EXPECT_EQ(archive.List({}).back().outcome, RunOutcome::Running);
    EXPECT_FALSE(archive.Load(late + 100));
}

} // namespace
} // namespace tavrion
