#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "CliOnEachEngine.h"
#include "archive/ArchiveConnection.h"
#include "archive/RunArchive.h"
#include "cli/AnalysisInput.h"
#include "exchange/ReportFormat.h"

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

ArchivedRun OnlyRun(const std::string& url) {
    ArchiveConnection connection(url);
    RunArchive archive(connection);
    const auto runs = archive.List({});
    EXPECT_THAT(runs, SizeIs(1));
    return runs.empty() ? ArchivedRun{} : archive.Load(runs.front().id).value();
}

class RunArchiveCommand : public testing::CliOnEachEngine {};
TAVRION_ON_EACH_ENGINE(RunArchiveCommand);

TEST_P(RunArchiveCommand, ARunIsArchivedAsItsDataFileAndAnalyseHaveIt) {
    const std::string table = ArchivedShortRun(5);
    const ArchivedRun run = OnlyRun(ArchiveUrl());
    const RunSummary& s = run.summary;
    EXPECT_EQ(s.outcome, RunOutcome::Done);
    EXPECT_EQ(s.captures, 5);
    EXPECT_EQ(s.thermalPassed, false);
    EXPECT_FALSE(s.header.melt);
    EXPECT_EQ(s.header.dataFile, OutFile("Fluorescence_Data_").string());
    EXPECT_FALSE(s.endedAt.empty());

    EXPECT_EQ(FormatCsv(run.analysis), table);
    ASSERT_EQ(RunCliToEnd({"analyse", s.header.dataFile}), 0) << CliProcess::Err();
    EXPECT_EQ(CliProcess::Out(), table);
    const AnalysisInput input =
        ReadAnalysisInput(s.header.dataFile, folder.Path() / "Trim/dataposition.ini", false);
    for (int channel : {1, 2})
        for (int well = 0; well < input.nWells; ++well)
            EXPECT_EQ(run.wells.Values(channel, well), input.wells.Values(channel, well))
                << channel << "/" << well;
}

TEST_P(RunArchiveCommand, TheRunsPlateIsArchivedWithItAndFindsIt) {
    std::ofstream("plate.csv") << "well,sample,type,quantity\n1,Std 1e5,std,1e5\n"
                                  "dye,HEX,GAPDH\ndye,ROX,ROX,unused\n";
    ArchivedShortRun(3, {"--samples", "plate.csv"});
    const ArchivedRun run = OnlyRun(ArchiveUrl());
    ASSERT_THAT(run.samples, SizeIs(16));
    EXPECT_EQ(run.samples[0], (ArchivedSample{1, "Std 1e5", "std", 1e5, "FAM, GAPDH, CY5"}));
    EXPECT_EQ(run.samples[15],
              (ArchivedSample{16, "Well 16", "unkn", std::nullopt, "FAM, GAPDH, CY5"}));
    for (const char* sample : {"Std 1e5", "Std 1e4"}) {
        ASSERT_EQ(RunCliToEnd({"archive", "list", "--archive", ArchiveUrl(), "--sample", sample}),
                  0)
            << CliProcess::Err();
        EXPECT_EQ(CliProcess::Out().find(",done,3,") != std::string::npos,
                  std::string(sample) == "Std 1e5")
            << sample << ": " << CliProcess::Out();
    }
}

class RunArchiveKeeping : public ::testing::Test {
  protected:
    testing::WorkingFolder folder{testing::WorkingFolder::Contents::InstalledAssets};
};

TEST_F(RunArchiveKeeping, AProgramKilledMidRunLeavesWholeCapturesInTheDefaultArchive) {
    WriteShortConfig(40);
    CliProcess cli(RunArguments());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    auto archived = [] {
        if (!std::filesystem::exists("archive.sqlite"))
            return 0;
        ArchiveConnection connection("archive.sqlite");
        const auto runs = RunArchive(connection).List({});
        return runs.empty() ? 0 : runs.front().captures;
    };
    while (archived() < 3 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    cli.Signal(SIGKILL);
    cli.Wait();

    EXPECT_EQ(testing::SQLiteIntegrity("archive.sqlite"), "ok");
    const ArchivedRun run = OnlyRun("archive.sqlite");
    EXPECT_EQ(run.summary.outcome, RunOutcome::Running) << "listed as cut short";
    const auto captures = static_cast<std::size_t>(run.summary.captures);
    EXPECT_GE(captures, 3U);
    EXPECT_LT(captures, 40U);
    for (int channel : {1, 2})
        EXPECT_THAT(run.wells.Values(channel, 15), SizeIs(captures + 1))
            << "every archived capture holds every channel and well";
    // The data file takes a capture just before the archive does.
    EXPECT_GE(CapturesOnDisk(), captures);
    EXPECT_LE(CapturesOnDisk(), captures + 1);
}

TEST_F(RunArchiveKeeping, ALostLinkEndsTheArchivedRunWithItsCaptures) {
    WriteShortConfig(5);
    ASSERT_EQ(RunCliToEnd(RunArguments({"--sim-unplug-at", "2"})), 3) << CliProcess::Err();
    const ArchivedRun run = OnlyRun("archive.sqlite");
    EXPECT_EQ(run.summary.outcome, RunOutcome::LinkLost);
    EXPECT_EQ(run.summary.captures, 2);
    EXPECT_FALSE(run.summary.endedAt.empty());
    EXPECT_TRUE(run.analysis.empty()) << "as the run's own table, none for a cut-short run";
}

TEST_F(RunArchiveKeeping, AnUnreachableServerLeavesTheRunToItsFiles) {
    WriteShortConfig(3);
    const std::string url = "postgresql://tavrion@/runs?host=" + (folder.Path() / "none").string();
    ASSERT_EQ(RunCliToEnd(RunArguments({"--archive", url})), ShortRunStatus) << CliProcess::Err();
    EXPECT_THAT(CliProcess::Err(), HasSubstr("cannot open the archive " + url));
    EXPECT_THAT(CliProcess::Err(), HasSubstr("the run is kept in its data files only"));
    EXPECT_EQ(CapturesOnDisk(), 3U);
    EXPECT_FALSE(OutFile("Analysis_").empty());
}

} // namespace
} // namespace tavrion
