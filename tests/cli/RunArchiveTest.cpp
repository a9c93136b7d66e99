/*
 * Runs tavrion-cli with short simulated runs and compares what the archive holds with the data
 * file, the printed tables and the archive commands. The first group repeats its tests on each
 * engine. The second uses a SQLite archive in the working folder, or an unreachable server, and
 * disturbs the run: it is killed, backed up, locked out or loses its link. The last ends the run's
 * PostgreSQL session. The disturbed runs are started in the background, watched through
 * AwaitArchivedCaptures until enough captures are archived, then waited for before OnlyRun loads
 * the result.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "CliOnEachEngine.h"
#include "acquisition/factory/ThermalAnalysis.h"
#include "archive/ArchiveConnection.h"
#include "archive/RunArchive.h"
#include "cli/AnalysisInput.h"
#include "exchange/ReportFormat.h"
#include <json/json.h>
#include <soci/soci.h>

namespace tavrion {
namespace {

using testing::CapturesOnDisk;
using testing::CliProcess;
using ::testing::HasSubstr;
using testing::OutFile;
using testing::RunArguments;
using testing::RunCliToEnd;
using testing::ShortRunStatus;
using ::testing::SizeIs;
using testing::WriteShortConfig;

// Expects a single run in the archive. With none it records the failure and returns an empty
// ArchivedRun, so the caller goes on to its own checks instead of reading the front of an empty
// list.
ArchivedRun OnlyRun(const std::string& url) {
    ArchiveConnection connection(url);
    RunArchive archive(connection);
    const auto runs = archive.List({});
    EXPECT_THAT(runs, SizeIs(1));
    return runs.empty() ? ArchivedRun{} : archive.Load(runs.front().id).value();
}

// Waits (a minute at most) until the archive at `url` holds `captures` of its first run.
void AwaitArchivedCaptures(const std::string& url, int captures) {
    auto archived = [&url] {
        // The SQLite file appears only after the program has started. Until then the count is 0
        // and no connection is opened.
        if (url == "archive.sqlite" && !std::filesystem::exists(url))
            return 0;
        // The connection lives for one poll only, so it is not held open during the sleep or after
        // the wait has ended.
        ArchiveConnection connection(url);
        const auto runs = RunArchive(connection).List({});
        return runs.empty() ? 0 : runs.front().captures;
    };
    // Running out of time is not reported here. Callers check the number of captures afterwards,
    // or would see the run go wrong.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (archived() < captures && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

class RunArchiveCommand : public testing::CliOnEachEngine {};
TAVRION_ON_EACH_ENGINE(RunArchiveCommand);

TEST_P(RunArchiveCommand, ARunIsArchivedAsItsDataFileAndAnalyseHaveIt) {
    // Kept as a string because the next command started overwrites out.txt.
    const std::string table = ArchivedShortRun(5);
    const ArchivedRun run = OnlyRun(ArchiveUrl());
    const RunSummary& s = run.summary;
    EXPECT_EQ(s.outcome, RunOutcome::Done);
    EXPECT_EQ(s.captures, 5);
    EXPECT_EQ(s.thermalPassed, false);
    EXPECT_FALSE(s.header.melt);
    EXPECT_EQ(s.header.dataFile, OutFile("Fluorescence_Data_").string());
    EXPECT_FALSE(s.endedAt.empty());

    // The same table has to come from three places: the archive, the run's own output and an
    // analysis of the data file.
    EXPECT_EQ(FormatCsv(run.analysis), table);
    ASSERT_EQ(RunCliToEnd({"analyse", s.header.dataFile}), 0) << CliProcess::Err();
    EXPECT_EQ(CliProcess::Out(), table);
    const AnalysisInput input =
        ReadAnalysisInput(s.header.dataFile, folder.Path() / "Trim/dataposition.ini", false);
    // The values are compared exactly, without a tolerance, so the archive may not round them.
    for (int channel : {1, 2})
        for (int well = 0; well < input.nWells; ++well)
            EXPECT_EQ(run.wells.Values(channel, well), input.wells.Values(channel, well))
                << channel << "/" << well;
}

TEST_P(RunArchiveCommand, TheRunsPlateIsArchivedWithItAndFindsIt) {
    // Rows of two kinds share the file: a well with its sample, and a dye with its target's name
    // and use. Only well 1 is described; the rest of the plate is filled in by the program.
    std::ofstream("plate.csv") << "well,sample,type,quantity\n1,Std 1e5,std,1e5\n"
                                  "dye,HEX,GAPDH,unused\ndye,ROX,ROX,unused\n";
    ArchivedShortRun(3, {"--samples", "plate.csv"});
    const ArchivedRun run = OnlyRun(ArchiveUrl());
    ASSERT_THAT(run.samples, SizeIs(16));
    // The target text joins the names still in use. HEX, renamed GAPDH, and ROX are unused, which
    // leaves FAM and CY5.
    EXPECT_EQ(run.samples[0], (ArchivedSample{1, "Std 1e5", "std", 1e5, "FAM, CY5"}));
    // A well the file does not mention gets a name from its number, the type unkn and no quantity.
    EXPECT_EQ(run.samples[15], (ArchivedSample{16, "Well 16", "unkn", std::nullopt, "FAM, CY5"}));
    EXPECT_EQ(run.targets,
              (std::vector<ArchivedTarget>{
                  {1, "FAM", true}, {2, "GAPDH", false}, {3, "ROX", false}, {4, "CY5", true}}));
    ASSERT_EQ(RunCliToEnd({"archive", "export", "1", "--archive", ArchiveUrl(), "--csv", "a.csv"}),
              0)
        << CliProcess::Err();
    ASSERT_EQ(RunCliToEnd({"export", run.summary.header.dataFile, "--csv", "f.csv"}), 0);
    EXPECT_EQ(testing::FileText("a.csv"), testing::FileText("f.csv"))
        << "the same plate: HEX left out";
    // A part of a name, in any case; the text's own wildcards match only themselves.
    for (const auto& [sample, found] : {std::pair{"Std 1e5", true},
                                        {"STD 1E", true},
                                        {"Well 16", true},
                                        {"Std 1e4", false},
                                        {"%", false},
                                        {"Std_1e5", false}}) {
        // As bare wildcards of an SQL LIKE, the percent sign would match any name, and the
        // underscore would match the blank in "Std 1e5".
        ASSERT_EQ(RunCliToEnd({"archive", "list", "--archive", ArchiveUrl(), "--sample", sample}),
                  0)
            << CliProcess::Err();
        // The run is recognised in the list by its outcome and its 3 captures standing side by
        // side.
        EXPECT_EQ(CliProcess::Out().find(",done,3,") != std::string::npos, found)
            << sample << ": " << CliProcess::Out();
    }

    // show prints the plate with the summary, and in its JSON.
    ASSERT_EQ(RunCliToEnd({"archive", "show", "1", "--archive", ArchiveUrl()}), 0);
    const std::string shown = CliProcess::Out();
    EXPECT_THAT(shown,
                HasSubstr("targets: FAM (1), GAPDH (2, unused), ROX (3, unused), CY5 (4)\n"));
    // The quantity 1e5 is printed as 1e+05, a missing one leaves its field empty, and the target
    // is quoted for its comma.
    EXPECT_THAT(shown, HasSubstr("\nwell,sample,type,quantity,target\n1,Std 1e5,std,1e+05,\"FAM, "
                                 "CY5\"\n2,Well 2,unkn,,\"FAM, CY5\"\n"));
    ASSERT_EQ(RunCliToEnd({"archive", "show", "1", "--archive", ArchiveUrl(), "--format", "json"}),
              0);
    Json::Value json;
    ASSERT_TRUE(Json::Reader().parse(CliProcess::Out(), json)) << CliProcess::Out();
    const Json::Value& wells = json["plate"]["wells"];
    ASSERT_EQ(wells.size(), 16U);
    EXPECT_EQ(wells[0]["sample"].asString(), "Std 1e5");
    EXPECT_EQ(wells[0]["type"].asString(), "std");
    EXPECT_EQ(wells[0]["quantity"].asDouble(), 1e5);
    EXPECT_EQ(wells[0]["target"].asString(), "FAM, CY5");
    // A quantity that was not given is null in the JSON, which keeps it apart from a quantity of
    // 0.
    EXPECT_TRUE(wells[1]["quantity"].isNull());
    EXPECT_EQ(json["plate"]["targets"][1]["name"].asString(), "GAPDH");
    EXPECT_FALSE(json["plate"]["targets"][1]["used"].asBool());
    // 16 wells times 2 channels gives 32 rows; the analysis covers HEX although the plate marks it
    // unused.
    EXPECT_EQ(json["analysis"].size(), 32U) << "the two channels run, of each well";
}

// Three FAM standards a decade and 3.3 cycles apart, as a dilution series gives them, late
// enough for their baselines.
void WriteDilutionSeries() {
    std::ofstream scenario("Scenario.json");
    scenario << R"({"seed": 3, "noise": 1.0, "wells": [)";
    // Wells 1 to 3 get midpoints of 18.0, 21.3 and 24.6. Each is 3.3 cycles later for a tenth of
    // the quantity, so the curve's slope over the logarithm of the quantity should be near -3.3.
    // The comma is written before each well but the first, to keep the JSON valid.
    for (int well = 1; well <= 3; ++well)
        scenario << (well > 1 ? "," : "") << R"({"channel": 1, "well": )" << well
                 << R"(, "baseline": 300, "amplitude": 4000, "slope": 0.8, "midpoint": )"
                 << 14.7 + 3.3 * well << "}";
    scenario << "]}";
    std::ofstream("plate.csv") << "well,sample,type,quantity\n1,S6,std,1e6\n2,S5,std,1e5\n"
                                  "3,S4,std,1e4\n";
}

TEST_P(RunArchiveCommand, ARunKeepsItsSettingsAndTheStandardCurvesOfItsPlate) {
    WriteDilutionSeries();
    // Thirty cycles reach past the latest midpoint, 24.6, so the weakest standard can still be
    // called positive.
    ArchivedShortRun(30, {"--samples", "plate.csv"});
    const ArchivedRun run = OnlyRun(ArchiveUrl());
    EXPECT_THAT(run.summary.header.settings, HasSubstr(R"("ANNCycle":"30")"));
    EXPECT_THAT(run.summary.header.settings, HasSubstr(R"("PCRMask":3)"));
    // There is a row for each channel run, usable or not. The size is asserted because the lines
    // below index both rows.
    ASSERT_THAT(run.standardCurves, SizeIs(2)) << FormatCsv(run.analysis);
    EXPECT_EQ(run.standardCurves[0].channel, 1);
    EXPECT_EQ(run.standardCurves[0].curve.standards, 3);
    EXPECT_NEAR(run.standardCurves[0].curve.slope, -3.3, 0.3);
    // The standards stay flat in HEX: its row says why it has no curve.
    EXPECT_EQ(run.standardCurves[1].channel, 2);
    EXPECT_FALSE(HasLine(run.standardCurves[1].curve));
    EXPECT_EQ(run.standardCurves[1].unusable,
              "0 standard quantities called positive; a curve needs 3");

    ASSERT_EQ(RunCliToEnd({"archive", "show", "1", "--archive", ArchiveUrl()}), 0);
    EXPECT_THAT(CliProcess::Out(), HasSubstr("\nsettings: {"));
    EXPECT_THAT(CliProcess::Out(), HasSubstr("\nstandard curves: FAM: E = "));
}

TEST_P(RunArchiveCommand, AJudgedRunKeepsItsThermalFigures) {
    // Long enough an initial denaturation, and slow enough that the status polls keep pace
    // under any build, for the thermal test to judge the run.
    WriteShortConfig(3, "60");
    // A run that passes the thermal test ends with 0, where the other short runs expect
    // ShortRunStatus.
    ASSERT_EQ(RunCliToEnd(RunArguments({"--archive", ArchiveUrl()}, "30")), 0) << CliProcess::Err();
    const ArchivedRun run = OnlyRun(ArchiveUrl());
    EXPECT_EQ(run.summary.thermalPassed, true);
    // Asserted, not expected, since the next line dereferences the figures.
    ASSERT_TRUE(run.thermalFigures);
    // Judging the archived figures again must give the verdict stored with them.
    EXPECT_TRUE(ThermalTestPasses(*run.thermalFigures));

    ASSERT_EQ(RunCliToEnd({"archive", "show", "1", "--archive", ArchiveUrl()}), 0);
    EXPECT_THAT(CliProcess::Out(), HasSubstr("\nthermal: pass\n"));
    EXPECT_THAT(CliProcess::Out(), HasSubstr("\nthermal figures:\nMaxramp: "));
}

// Runs here that name no archive use archive.sqlite in the working folder, so the tests can open,
// lock or copy that file directly.
class RunArchiveKeeping : public ::testing::Test {
  protected:
    testing::WorkingFolder folder{testing::WorkingFolder::Contents::InstalledAssets};
};

TEST_F(RunArchiveKeeping, AProgramKilledMidRunLeavesWholeCapturesThatACheckMarksInterrupted) {
    WriteShortConfig(40);
    CliProcess cli(RunArguments());
    AwaitArchivedCaptures("archive.sqlite", 3);
    // SIGKILL cannot be caught, so the program gets no chance to finish the run or close the
    // archive.
    cli.Signal(SIGKILL);
    // Returns once the process is gone, so nothing is still writing when the files are examined.
    // The status is ignored, as a killed program has none of its own.
    cli.Wait();

    EXPECT_EQ(testing::SQLiteIntegrity("archive.sqlite"), "ok");
    const ArchivedRun run = OnlyRun("archive.sqlite");
    EXPECT_EQ(run.summary.outcome, RunOutcome::Running) << "listed as cut short";
    const auto captures = static_cast<std::size_t>(run.summary.captures);
    EXPECT_GE(captures, 3U);
    // Fewer than the 40 configured captures shows that the kill came mid-run.
    EXPECT_LT(captures, 40U);
    // Index 15 is the last well. A series holds one value more than there are captures, so 3
    // captures mean 4 values.
    for (int channel : {1, 2})
        EXPECT_THAT(run.wells.Values(channel, 15), SizeIs(captures + 1))
            << "every archived capture holds every channel and well";
    // The data file takes a capture just before the archive does.
    EXPECT_GE(CapturesOnDisk(), captures);
    // One more is allowed because the kill may fall between the two writes.
    EXPECT_LE(CapturesOnDisk(), captures + 1);

    ASSERT_EQ(RunCliToEnd({"archive", "check"}), 0) << CliProcess::Err();
    EXPECT_EQ(CliProcess::Out(), "integrity: ok\nrun 1: interrupted\n");
    // Loaded again because run is a copy made before the check changed the outcome.
    const ArchivedRun checked = OnlyRun("archive.sqlite");
    EXPECT_EQ(checked.summary.outcome, RunOutcome::Interrupted);
    EXPECT_EQ(checked.analysis.size(), 16U * 2) << "analysed with what it got";
}

TEST_F(RunArchiveKeeping, ABackupTakenDuringARunOpensAndHoldsItsCapturesSoFar) {
    WriteShortConfig(40);
    CliProcess cli(RunArguments());
    AwaitArchivedCaptures("archive.sqlite", 3);
    // The status is only asserted after the run has been killed and waited for. A failed assertion
    // here would leave the test at once with the background program still running.
    const int status = RunCliToEnd({"archive", "backup", "copy.sqlite"});
    // The background run has the same out.txt open, so the backup's line is read as soon as the
    // backup ends.
    const std::string said = CliProcess::Out();
    cli.Signal(SIGKILL);
    cli.Wait();
    ASSERT_EQ(status, 0) << CliProcess::Err();
    EXPECT_EQ(said, "copy.sqlite: 1 run\n");
    EXPECT_EQ(testing::SQLiteIntegrity("copy.sqlite"), "ok");
    const ArchivedRun run = OnlyRun("copy.sqlite");
    EXPECT_GE(run.summary.captures, 3);
    EXPECT_THAT(run.wells.Values(2, 15), SizeIs(static_cast<std::size_t>(run.summary.captures) + 1))
        << "every capture whole";
}

TEST_F(RunArchiveKeeping, NoOutputReplacesTheArchiveOrTheFilesBesideIt) {
    WriteShortConfig(2);
    ASSERT_EQ(RunCliToEnd(RunArguments()), ShortRunStatus) << CliProcess::Err();
    // Status 2 is a refusal to overwrite the archive or a file SQLite keeps beside it, also when
    // the path is spelled with a leading "./". Status 4 is a folder that does not exist.
    const struct {
        const char* file;
        int status;
    } cases[] = {{"archive.sqlite", 2},
                 {"./archive.sqlite-wal", 2},
                 {"archive.sqlite-journal", 2},
                 {"gone/copy.sqlite", 4}};
    for (const auto& c : cases) {
        EXPECT_EQ(RunCliToEnd({"archive", "backup", c.file}), c.status) << c.file;
        EXPECT_THAT(CliProcess::Err(), HasSubstr(c.file));
    }
    // Nor does an export replace them, or the records waiting in the spool.
    std::vector<std::string> kept{"archive.sqlite-wal"};
    for (const auto& spool : std::filesystem::directory_iterator("archive-spool"))
        kept.push_back(spool.path().string());
    // At least one spool file must have been found, or the loop below would try the -wal file
    // alone.
    ASSERT_GE(kept.size(), 2U);
    for (const std::string& file : kept)
        EXPECT_EQ(RunCliToEnd({"archive", "export", "1", "--csv", file}), 2) << file;
    // After the refused backups and exports the archive still opens and holds its run of 2
    // captures.
    EXPECT_EQ(OnlyRun("archive.sqlite").summary.captures, 2);

    EXPECT_EQ(RunCliToEnd({"archive", "check", "--archive", "typo.sqlite"}), 2);
    EXPECT_FALSE(std::filesystem::exists("typo.sqlite")) << "a mistyped archive is not made";
    EXPECT_NE(RunCliToEnd({"archive", "show", "1", "--history", "--format", "json"}), 0)
        << "the trail is CSV only, not dropped";
}

// Another program holds the archive's write lock for 10 s mid-run: the captures go on as
// before, and the archive gets every one of them once the lock is gone.
TEST_F(RunArchiveKeeping, AnArchiveLockedByAnotherProgramHoldsNoCaptureUp) {
    WriteShortConfig(40);
    CliProcess cli(RunArguments({}, "50"));
    AwaitArchivedCaptures("archive.sqlite", 2);
    std::size_t capturesWhenLocked = 0;
    {
        // The session lives in this block, so it is closed before the wait for the run's end.
        // BEGIN EXCLUSIVE keeps other writers out of the SQLite file until the COMMIT.
        const auto other = testing::RawSession("archive.sqlite");
        *other << "BEGIN EXCLUSIVE";
        // Counted in the data file and not in the archive, because the archive cannot grow while
        // it is locked.
        capturesWhenLocked = CapturesOnDisk();
        std::this_thread::sleep_for(std::chrono::seconds(10));
        // A capture that waited for the lock would make it one at most.
        EXPECT_GE(CapturesOnDisk(), capturesWhenLocked + 3) << "captures went on while locked";
        *other << "COMMIT";
    }
    // The status of an ordinary short run: the lock must not show in how the program ends.
    EXPECT_EQ(cli.Wait(), ShortRunStatus) << CliProcess::Err();
    const ArchivedRun run = OnlyRun("archive.sqlite");
    EXPECT_EQ(run.summary.outcome, RunOutcome::Done);
    EXPECT_EQ(run.summary.captures, 40) << "all archived after";
    EXPECT_EQ(CapturesOnDisk(), 40U);
}

TEST_F(RunArchiveKeeping, ALostLinkEndsTheArchivedRunWithItsCaptures) {
    WriteShortConfig(5);
    // The simulated link goes after 2 captures, and the command reports that with status 3.
    ASSERT_EQ(RunCliToEnd(RunArguments({"--sim-unplug-at", "2"})), 3) << CliProcess::Err();
    const ArchivedRun run = OnlyRun("archive.sqlite");
    EXPECT_EQ(run.summary.outcome, RunOutcome::LinkLost);
    EXPECT_EQ(run.summary.captures, 2);
    // Unlike a killed program, this one could still close its run, so the archive has an end time
    // without any check.
    EXPECT_FALSE(run.summary.endedAt.empty());
    ASSERT_EQ(RunCliToEnd({"analyse", run.summary.header.dataFile}), 0) << CliProcess::Err();
    EXPECT_EQ(FormatCsv(run.analysis), CliProcess::Out()) << "analysed as far as it got";
}

TEST_F(RunArchiveKeeping, AnUnreachableServerLeavesTheRunInTheSpoolAndSaysSo) {
    WriteShortConfig(3);
    // For libpq a host that begins with a slash is a folder holding a Unix socket. This one does
    // not exist, so the connection fails without a network being involved.
    const std::string url = "postgresql://tavrion@/runs?host=" + (folder.Path() / "none").string();
    // The exit status is that of a run with a working archive; the trouble is told on stderr only.
    ASSERT_EQ(RunCliToEnd(RunArguments({"--archive", url})), ShortRunStatus) << CliProcess::Err();
    // Five records wait for a run of 3 captures, so the spool holds more than the captures alone.
    EXPECT_THAT(CliProcess::Err(), HasSubstr("the archive " + url +
                                             " has not taken every record of the run (Archive: "
                                             "not connected, 5 records pending"));
    EXPECT_THAT(CliProcess::Err(), HasSubstr("they wait in the spool"));
    // The data file and the analysis are written in full although no record reached the archive.
    EXPECT_EQ(CapturesOnDisk(), 3U);
    EXPECT_FALSE(OutFile("Analysis_").empty());
    // Still away: the status says so, and the records stay for later.
    EXPECT_EQ(RunCliToEnd({"archive", "status", "--archive", url}), 1) << CliProcess::Err();
    EXPECT_THAT(CliProcess::Out(), ::testing::StartsWith("not connected, 5 records pending; "
                                                         "last error: "));
}

// The archive's server ends the run's session mid-run, as a restart of it would.
class RunArchiveFailing : public testing::CliOnEachEngine {};
// Only PostgreSQL is listed, as SQLite has no server whose sessions could be ended.
INSTANTIATE_TEST_SUITE_P(, RunArchiveFailing, ::testing::Values(testing::TestEngine::PostgreSQL),
                         testing::EngineName);

TEST_P(RunArchiveFailing, AnArchiveLostMidRunIsConnectedAgainAndGetsTheWholeRun) {
    WriteShortConfig(40);
    CliProcess cli(RunArguments({"--archive", ArchiveUrl()}));
    AwaitArchivedCaptures(ArchiveUrl(), 3);
    // The query leaves out its own session, which it would otherwise end too. The connections of
    // the wait above are closed by now, so a count of 1 means that the run's session was hit and
    // no other.
    int ended = 0;
    *testing::RawSession(ArchiveUrl())
        << "SELECT COUNT(pg_terminate_backend(pid)) FROM pg_stat_activity WHERE datname = "
           "current_database() AND pid <> pg_backend_pid()",
        soci::into(ended);
    ASSERT_EQ(ended, 1) << "the run's own session";
    EXPECT_EQ(cli.Wait(), ShortRunStatus) << CliProcess::Err();

    const std::string err = CliProcess::Err();
    // A loss that is made good by connecting again must not be reported as a failure.
    EXPECT_THAT(err, ::testing::Not(HasSubstr("the archive could not"))) << err;
    EXPECT_EQ(CapturesOnDisk(), 40U);
    // With the outcome Done and all 40 captures archived, the records from before, during and
    // after the break have arrived.
    const ArchivedRun run = OnlyRun(ArchiveUrl());
    EXPECT_EQ(run.summary.outcome, RunOutcome::Done) << "not left running";
    EXPECT_EQ(run.summary.captures, 40);
}

} // namespace
} // namespace tavrion
