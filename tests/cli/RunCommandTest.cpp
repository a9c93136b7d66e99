#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <json/json.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <thread>
#include <vector>

#include "CliProcess.h"
#include "ShortRun.h"
#include "cli/AnalysisInput.h"
#include "support/ZipEntry.h"
#include "thermal/configuration/ExperimentJson.h"

namespace tavrion {
namespace {

using testing::CapturesOnDisk;
using testing::CliProcess;
using testing::FileText;
using testing::Occurrences;
using testing::OutFile;
using testing::RunArguments;
using testing::RunCliToEnd;
using testing::ShortRunStatus;
using testing::WriteShortConfig;

WellSeries ExperimentWells() {
    WellSeries wells;
    EXPECT_TRUE(ParseExperiment(FileText(OutFile("Experiment_")), wells).settings);
    return wells;
}

class RunCommand : public ::testing::Test {
  protected:
    testing::WorkingFolder folder{testing::WorkingFolder::Contents::InstalledAssets};
};

TEST_F(RunCommand, ARunLeavesItsFilesAnExperimentFileAndTheTableOfAnalyse) {
    WriteShortConfig(3);
    ASSERT_EQ(RunCliToEnd(RunArguments()), ShortRunStatus) << CliProcess::Err();
    EXPECT_EQ(CapturesOnDisk(), 3U);
    EXPECT_EQ(Occurrences(FileText(OutFile("Fluorescence_Data_")), "Chip#2\r\n"), 3U);
    EXPECT_FALSE(OutFile("Log_Data_").empty());
    const std::string table = CliProcess::Out();
    EXPECT_TRUE(
        table.starts_with("well,channel,dye,values,ct,call,amplitude,slope,midpoint,mt,quality\n"));
    EXPECT_EQ(FileText(OutFile("Analysis_")), table);
    EXPECT_NE(CliProcess::Err().find("\nThe run's files are in " +
                                     std::filesystem::absolute("out").string() + " (data file " +
                                     OutFile("Fluorescence_Data_").filename().string() + ")\n"),
              std::string::npos)
        << CliProcess::Err();

    // The experiment file keeps what the analysis reads: analysed again, the same table.
    ASSERT_EQ(RunCliToEnd({"analyse", OutFile("Experiment_").string()}), 0) << CliProcess::Err();
    EXPECT_EQ(CliProcess::Out(), table);
    const WellSeries wells = ExperimentWells();
    EXPECT_EQ(wells.Values(1, 0).size(), 4U) << "three captures, the first twice";
    EXPECT_EQ(wells.Factors(2).size(), 4U);
    ASSERT_EQ(wells.Temperatures(1).size(), 4U);
    EXPECT_NEAR(wells.Temperatures(1)[3], 72, 1.5) << "captured in the extension step";
    // Its captures sit at one temperature: read as a melt it would give 32 plausible NEGs.
    EXPECT_EQ(RunCliToEnd({"analyse", "--melt", OutFile("Experiment_").string()}), 2);
    EXPECT_NE(CliProcess::Err().find("is a cycling run"), std::string::npos) << CliProcess::Err();
}

// The plate a run is given names its wells in the files the run leaves, and what is made of
// them later needs no option to find it.
TEST_F(RunCommand, ThePlateOfARunTravelsWithItsFiles) {
    WriteShortConfig(3);
    std::ofstream("plate.csv") << "well,sample,type,quantity\n1,Std 1e5,std,1e5\n"
                                  "2,Std 1e4,std,1e4\n15,NTC,ntc,\ndye,HEX,GAPDH\n";
    ASSERT_EQ(RunCliToEnd(RunArguments({"--samples", "plate.csv"})), ShortRunStatus)
        << CliProcess::Err();
    EXPECT_EQ(FileText(OutFile("Plate_Data_")),
              "well,sample,type,quantity\n1,Std 1e5,std,1e+05\n2,Std 1e4,std,10000\n"
              "15,NTC,ntc,\ndye,HEX,GAPDH\n");
    EXPECT_NE(CliProcess::Out().find(",Std 1e5,std,"), std::string::npos) << CliProcess::Out();

    WellSeries wells;
    const ExperimentReading reading = ParseExperiment(FileText(OutFile("Experiment_")), wells);
    ASSERT_TRUE(reading.settings);
    EXPECT_EQ(reading.settings->plate.wells[14],
              (Sample{"NTC", SampleType::NoTemplate, std::nullopt}));
    EXPECT_EQ(reading.settings->plate.targets[1].name, "GAPDH");

    for (const std::filesystem::path& file :
         {OutFile("Fluorescence_Data_"), OutFile("Experiment_")}) {
        ASSERT_EQ(RunCliToEnd({"export", file.string(), "--rdml", "run.rdml"}), 0)
            << CliProcess::Err();
        const std::string xml = testing::ZipEntry("run.rdml", "rdml_data.xml");
        for (const char* part : {"<sample id=\"Std 1e5\">\n  <type>std</type>",
                                 "<sample id=\"NTC\">\n  <type>ntc</type>",
                                 "<target id=\"GAPDH\">\n  <type>toi</type>\n  <dyeId id=\"HEX\"/>",
                                 "<react id=\"1\">\n    <sample id=\"Std 1e5\"/>"})
            EXPECT_NE(xml.find(part), std::string::npos) << file << ": " << part;
    }

    std::ofstream("bad.csv") << "1,Std,std,\n";
    EXPECT_EQ(RunCliToEnd(RunArguments({"--samples", "bad.csv"})), 2);
    EXPECT_THAT(
        CliProcess::Err(),
        ::testing::EndsWith("tavrion-cli: bad.csv: line 1: a standard needs its quantity\n"));
}

TEST_F(RunCommand, AMeltRunFindsThePlatesMeltingTemperaturesOverTheBlockTemperature) {
    WriteShortConfig(3);
    // A slower clock than the other runs: the block temperature of each capture is only as
    // good as the status replies around it, and a loaded machine thins them out at speed 1000.
    // A melt ramp has no holds to time: the thermal test does not judge it.
    ASSERT_EQ(RunCliToEnd(RunArguments({"--melt", "--format", "json"}, "100")), 0)
        << CliProcess::Err();
    const auto temperatures = ExperimentWells().Temperatures(1);
    ASSERT_EQ(temperatures.size(), 18U) << "75 to 91 degC, one capture a degree";
    // The status poll before the first capture may come while the block still heats; later
    // ones come at least 300 ms after the block left the previous point.
    for (std::size_t i = 2; i < temperatures.size(); ++i)
        EXPECT_NEAR(temperatures[i], 74.0 + static_cast<double>(i), 1.0) << i;
    Json::Value rows;
    ASSERT_TRUE(Json::Reader().parse(CliProcess::Out(), rows)) << CliProcess::Out();
    ASSERT_EQ(rows.size(), 32U) << "16 wells in FAM and HEX";
    // Well 1: FAM melts at 85.0 and HEX at 80.5 on the virtual plate.
    EXPECT_NEAR(rows[0]["mt"].asDouble(), 85.0, 0.5) << rows[0];
    EXPECT_NEAR(rows[1]["mt"].asDouble(), 80.5, 0.5) << rows[1];
    // Wells 15 and 16 hold no product in either dye: no peak, no MT.
    for (const Json::Value& row : rows) {
        const bool product = row["well"].asInt() <= 14;
        EXPECT_EQ(row["call"].asString(), product ? "POS" : "NEG") << row;
        EXPECT_EQ(row["mt"].isNull(), !product) << row;
        EXPECT_TRUE(row["ct"].isNull()) << "a melt has no Ct: " << row;
    }
    // Read as an amplification, the ramp would give 32 plausible NEGs.
    EXPECT_EQ(RunCliToEnd({"analyse", OutFile("Experiment_").string()}), 2);
    EXPECT_NE(CliProcess::Err().find("is a melt run"), std::string::npos) << CliProcess::Err();
    // The data file holds the frames but not the temperatures: its melt would be drawn over
    // made-up ones.
    EXPECT_EQ(RunCliToEnd({"analyse", "--melt", OutFile("Fluorescence_Data_").string()}), 2);
    EXPECT_NE(CliProcess::Err().find("records no block temperature for 34 frames"),
              std::string::npos)
        << CliProcess::Err();
}

// FAM well 1 outgrows the chip at cycle 18, and the run halves FAM's integration time.
TEST_F(RunCommand, TheDataFileAndTheExperimentFileOfARunGiveOneAnalysisAfterAHalving) {
    WriteShortConfig(30);
    std::ofstream("saturating.json") << R"({"wells": [{"channel": 1, "well": 1, "baseline": 300,
        "amplitude": 20000, "midpoint": 18, "slope": 0.7}]})";
    ASSERT_EQ(RunCliToEnd(RunArguments({"--scenario", "saturating.json"})), ShortRunStatus)
        << CliProcess::Err();
    ASSERT_EQ(ExperimentWells().Factors(1).back(), 0.5) << "the run halved FAM";

    ASSERT_EQ(RunCliToEnd({"analyse", OutFile("Experiment_").string()}), 0);
    const std::string table = CliProcess::Out();
    ASSERT_EQ(RunCliToEnd({"analyse", OutFile("Fluorescence_Data_").string()}), 0);
    EXPECT_EQ(CliProcess::Out(), table);
    EXPECT_EQ(CliProcess::Err(), "");

    // Without its factor file, the data file says its factors are unknown.
    std::filesystem::remove(OutFile("Factor_Data_"));
    ASSERT_EQ(RunCliToEnd({"analyse", OutFile("Fluorescence_Data_").string()}), 0);
    EXPECT_NE(CliProcess::Out(), table);
    EXPECT_NE(CliProcess::Err().find(": warning: no integration-time factor is recorded for 60 "
                                     "frames"),
              std::string::npos)
        << CliProcess::Err();
}

TEST_F(RunCommand, CtrlCSendsTheStopAndKeepsEveryCompletedCapture) {
    WriteShortConfig(40);
    CliProcess cli(RunArguments({"--trace", "trace.txt"}));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (CapturesOnDisk() < 2 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    cli.Signal(SIGINT);
    ASSERT_EQ(cli.Wait(), 130) << CliProcess::Err();

    const std::size_t captures = CapturesOnDisk();
    EXPECT_GE(captures, 2U);
    EXPECT_LT(captures, 40U);
    EXPECT_EQ(Occurrences(FileText(OutFile("Fluorescence_Data_")), "Chip#2\r\n"), captures)
        << "no capture is cut short";
    EXPECT_EQ(ExperimentWells().Values(2, 5).size(), captures + 1);
    EXPECT_EQ(CliProcess::Out(), "") << "a stopped run has no analysis table";
    // The cycler stop goes out after the last capture command.
    const std::string trace = FileText("trace.txt");
    const auto stop = trace.rfind("> AA 10 05 00 02");
    ASSERT_NE(stop, std::string::npos);
    EXPECT_GT(stop, trace.rfind("> AA 02 0C"));
}

// No instrument on the machine (none is on a test machine): the reason, then what to check;
// also where no trim file is, as its calibration would come from the instrument's flash.
TEST_F(RunCommand, WithoutTheInstrumentALineSaysWhatToCheck) {
    WriteShortConfig(3);
    std::filesystem::remove("Trim/trim.dat");
    const std::vector<std::string> commands[] = {{"run", "--config", "short.json", "--out", "out"},
                                                 {"flash", "read", "image.txt"}};
    for (const std::vector<std::string>& command : commands) {
        EXPECT_EQ(RunCliToEnd(command), 3) << command[0] << ": " << CliProcess::Err();
        EXPECT_NE(CliProcess::Err().find(
                      "HID Not Detected)\nPlug the instrument in and check that its "
                      "udev rule (60-tavrion.rules) gives you access, or use --simulator for the "
                      "virtual instrument\n"),
                  std::string::npos)
            << CliProcess::Err();
    }
}

TEST_F(RunCommand, ALostLinkEndsTheRunWithOneLineAndStatus3KeepingTheData) {
    WriteShortConfig(5);
    ASSERT_EQ(RunCliToEnd(RunArguments({"--sim-unplug-at", "2"})), 3);
    const std::string err = CliProcess::Err();
    EXPECT_EQ(Occurrences(err, "tavrion-cli:"), 1U) << err;
    EXPECT_NE(err.find("tavrion-cli: the instrument link failed"), std::string::npos) << err;
    EXPECT_EQ(CapturesOnDisk(), 2U);
    EXPECT_EQ(ExperimentWells().Values(1, 0).size(), 3U);
    EXPECT_TRUE(OutFile("Analysis_").empty());
}

// The board never reaches the next capture point; the run ends within what the protocol
// allows instead of waiting for ever.
TEST_F(RunCommand, ARunWhoseNextCaptureNeverComesEndsWithStatus3KeepingTheData) {
    WriteShortConfig(5);
    ASSERT_EQ(RunCliToEnd(RunArguments({"--sim-power-cut-at", "2"})), 3);
    const std::string err = CliProcess::Err();
    EXPECT_EQ(Occurrences(err, "tavrion-cli:"), 1U) << err;
    EXPECT_NE(err.find("tavrion-cli: no capture came within"), std::string::npos) << err;
    EXPECT_EQ(CapturesOnDisk(), 2U);
    EXPECT_EQ(ExperimentWells().Values(1, 0).size(), 3U);
    EXPECT_TRUE(OutFile("Analysis_").empty());
}

// The plate's values hold at the shipped integration times: a run started at half FAM's time
// reads half, so a time the run sends wrongly shows.
TEST_F(RunCommand, TheWellValuesScaleWithTheIntegrationTimeTheRunStartsWith) {
    const auto firstFamValue = [](const char* intTime) {
        std::filesystem::remove_all("out");
        WriteShortConfig(3);
        Json::Value config;
        EXPECT_TRUE(Json::Reader().parse(FileText("short.json"), config));
        config["IntTime1"] = intTime;
        std::ofstream("short.json") << Json::FastWriter().write(config);
        EXPECT_EQ(RunCliToEnd(RunArguments()), ShortRunStatus) << CliProcess::Err();
        return ExperimentWells().Values(1, 0).back();
    };
    const double shipped = firstFamValue("200");
    ASSERT_GT(shipped, 100.0);
    EXPECT_NEAR(firstFamValue("100") / shipped, 0.5, 0.02);
}

TEST_F(RunCommand, TheThermalVerdictGivesTheStatusOnALineOfItsOwn) {
    WriteShortConfig(3, "60");
    // Slow enough that the status polls keep pace under any build.
    EXPECT_EQ(RunCliToEnd(RunArguments({}, "30")), 0) << CliProcess::Err();
    EXPECT_NE(CliProcess::Err().find("\nThermal Test Pass!\n"), std::string::npos);
    WriteShortConfig(3);
    EXPECT_EQ(RunCliToEnd(RunArguments()), 1) << CliProcess::Err();
    EXPECT_NE(CliProcess::Err().find("\nThermal Test Fail!\n"), std::string::npos);
    EXPECT_FALSE(CliProcess::Out().empty()) << "the analysis is still given";
}

TEST_F(RunCommand, WithoutTrimARunNeedsNoTrim) {
    WriteShortConfig(3);
    std::filesystem::remove("Trim/trim.dat");
    EXPECT_EQ(RunCliToEnd(RunArguments()), 2);
    EXPECT_NE(CliProcess::Err().find("tavrion-cli: no trim is loaded"), std::string::npos)
        << CliProcess::Err();
    EXPECT_EQ(CapturesOnDisk(), 0U);
    EXPECT_EQ(RunCliToEnd(RunArguments({"--no-trim"})), ShortRunStatus) << CliProcess::Err();
    EXPECT_EQ(CapturesOnDisk(), 3U);
}

TEST_F(RunCommand, AnOutputFolderThatCannotBeWrittenIsRefusedBeforeAnythingIsSent) {
    WriteShortConfig(3);
    std::ofstream("out") << "a file where the data folder should be";
    EXPECT_EQ(RunCliToEnd(RunArguments({"--trace", "trace.txt"})), 4);
    EXPECT_EQ(CliProcess::Err(), "tavrion-cli: out: is not a folder and cannot be made one\n");
    EXPECT_FALSE(std::filesystem::exists("trace.txt"));
}

TEST_F(RunCommand, EachCaptureWithoutItsDataFilesIsReportedOnStderr) {
    WriteShortConfig(3);
    CliProcess cli(RunArguments({}, "100"));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (CapturesOnDisk() < 1 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The folder goes away mid-run: nothing more can be written there.
    std::filesystem::remove_all("out");
    std::ofstream("out") << "a file where the data folder should be";
    EXPECT_EQ(cli.Wait(), 4) << "neither can the analysis file";
    const std::size_t unwritten =
        Occurrences(CliProcess::Err(), "tavrion-cli: Can't create the data folder out");
    EXPECT_GE(unwritten, 1U) << CliProcess::Err();
    EXPECT_LE(unwritten, 2U) << "once per capture";
}

// Where each capture of a data file starts: with its FAM frame, after a blank line.
std::vector<std::size_t> CaptureStarts(const std::string& data) {
    std::vector<std::size_t> starts;
    for (auto at = data.find("\r\nChip#1\r\n"); at != std::string::npos;
         at = data.find("\r\nChip#1\r\n", at + 1))
        starts.push_back(at);
    return starts;
}

// The captures a killed run left on disk, when they are exactly the first ones of `complete`
// (the data file of the same run left to finish); nothing when the file is anything else.
std::optional<std::size_t> CompleteCapturesOf(const std::string& complete) {
    const std::string data = FileText(OutFile("Fluorescence_Data_"));
    const auto starts = CaptureStarts(complete);
    for (std::size_t k = 0; k <= starts.size(); ++k) {
        const std::size_t end = k < starts.size() ? starts[k] : complete.size();
        if (data == complete.substr(0, end))
            return k;
    }
    return std::nullopt;
}

// The files of the output folder, each by its kind: ".part" for a file being replaced, else
// the beginning of its name ("Experiment_"); any other file by its whole name.
std::set<std::string> OutputKinds() {
    const char* const runFiles[] = {"Fluorescence_Data_", "Factor_Data_", "Log_Data_",
                                    "Experiment_", "Analysis_"};
    std::set<std::string> kinds;
    for (const auto& entry : std::filesystem::directory_iterator("out")) {
        std::string name = entry.path().filename().string();
        for (const char* kind : runFiles)
            if (name.starts_with(kind))
                name = kind;
        kinds.insert(entry.path().extension() == ".part" ? ".part" : name);
    }
    return kinds;
}

// The lines "cycle k of N" the run wrote as each capture completed.
std::size_t CapturesReported() {
    return Occurrences(CliProcess::Err(), "cycle ");
}

TEST_F(RunCommand, AKilledRunLeavesExactlyItsCompletedCapturesAndNoHalfFile) {
    constexpr std::size_t Cycles = 4;
    WriteShortConfig(static_cast<int>(Cycles));
    ASSERT_EQ(RunCliToEnd(RunArguments()), ShortRunStatus) << CliProcess::Err();
    const std::string complete = FileText(OutFile("Fluorescence_Data_"));
    const std::string analysis = FileText(OutFile("Analysis_"));
    ASSERT_EQ(CaptureStarts(complete).size(), Cycles);
    // What a run leaves while it captures: its data files, and nothing written at its end.
    std::set<std::string> capturing = OutputKinds();
    ASSERT_EQ(capturing.erase("Experiment_") + capturing.erase("Analysis_"), 2U);

    for (std::size_t k : {std::size_t{1}, std::size_t{2}, Cycles}) {
        SCOPED_TRACE(k);
        std::filesystem::remove_all("out");
        std::filesystem::remove("err.txt"); // the finished run's progress
        CliProcess cli(RunArguments());
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (CapturesReported() < k && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        cli.Signal(SIGKILL);
        ASSERT_EQ(cli.Wait(), -1) << "killed, not ended";

        // Every capture reported is on disk; one more may have completed before the kill.
        const std::size_t reported = CapturesReported();
        ASSERT_GE(reported, k);
        const auto captures = CompleteCapturesOf(complete);
        ASSERT_TRUE(captures) << "the data file is not the first captures of the run";
        EXPECT_GE(*captures, reported);
        EXPECT_LE(*captures, reported + 1);
        // Named: the folder this test program found first may have gone.
        const AnalysisInput imported =
            ReadAnalysisInput(OutFile("Fluorescence_Data_"), "Trim/dataposition.ini", false);
        EXPECT_EQ(imported.wells.Values(2, 15).size(), *captures + 1);

        if (*captures < Cycles) {
            EXPECT_EQ(OutputKinds(), capturing) << "no experiment file or table of a run not over";
            continue;
        }
        // Killed as the run ended: each file written at the end is there whole, or not at all.
        std::set<std::string> ending = OutputKinds();
        for (const char* kind : {"Experiment_", "Analysis_", ".part"})
            ending.erase(kind);
        EXPECT_EQ(ending, capturing);
        if (!OutFile("Experiment_").empty()) {
            EXPECT_EQ(ExperimentWells().Values(1, 0).size(), Cycles + 1);
        }
        if (const auto table = OutFile("Analysis_"); !table.empty()) {
            EXPECT_EQ(FileText(table), analysis);
        }
    }
}

// The short configuration (written unless it is there) with one member set to `value`, or
// left out when it is null.
void WriteConfigWith(const char* member, const Json::Value& value) {
    if (!std::filesystem::exists("short.json"))
        WriteShortConfig(3);
    Json::Value config;
    ASSERT_TRUE(Json::Reader().parse(FileText("short.json"), config));
    if (value.isNull())
        config.removeMember(member);
    else
        config[member] = value;
    std::ofstream("short.json") << Json::FastWriter().write(config);
}

TEST_F(RunCommand, AConfigurationThatCannotBeRunIsRefusedWithStatus2NamingWhy) {
    const struct {
        std::function<void()> write;
        const char* said;
        std::vector<std::string> arguments = RunArguments();
    } cases[] = {
        {[] {}, "short.json: does not exist"},
        {[] { std::ofstream("short.json") << R"({"ANNCycle":"5","AnnTemp":"58"})"; },
         "short.json: \"PiTemp\" is missing"},
        {[] { std::ofstream("short.json") << std::string("\x89PNG\r\n\x1a\n\0\0", 10); },
         "short.json: is not a configuration file"},
        {[] { std::ofstream("short.json") << std::string(5 << 20, ' '); },
         "short.json: is larger than 4 MB"},
        {[] { WriteConfigWith("ANNCycle", "abc"); },
         "short.json: \"ANNCycle\" is \"abc\": not a number"},
        {[] { WriteConfigWith("ANNCycle", "0"); },
         "short.json: \"ANNCycle\" is \"0\": a run needs at least one cycle"},
        {[] { WriteConfigWith("DenTemp", "150"); },
         "short.json: \"DenTemp\" is \"150\": Please set value between"},
        // The integration times by the imager page's rule: the chips would get 1 ms or
        // 10000 ms instead.
        {[] { WriteConfigWith("IntTime1", "abc"); },
         "short.json: \"IntTime1\" is \"abc\": not a number"},
        {[] { WriteConfigWith("IntTime2", ""); }, "short.json: \"IntTime2\" is \"\": not a number"},
        {[] { WriteConfigWith("IntTime3", "99999"); },
         "short.json: \"IntTime3\" is \"99999\": Please set value between 1 and 65000"},
        // Of another kind, it would be skipped and the run would send the setting before it.
        {[] { WriteConfigWith("IntTime2", -1); }, "short.json: \"IntTime2\" is not a text"},
        // Left out, it would take the text of the member before it.
        {[] { WriteConfigWith("IntTime4", Json::Value()); }, "short.json: \"IntTime4\" is missing"},
        {[] { WriteConfigWith("PCRMask", Json::Value()); }, "short.json: \"PCRMask\" is missing"},
        // No channel to capture: the board would wait for a capture forever.
        {[] { WriteConfigWith("PCRMask", 0); },
         "short.json: \"PCRMask\" is 0: Please check the channel mask - no channel selected"},
        {[] {
             WriteConfigWith("MeltStart", "95");
             WriteConfigWith("MeltEnd", "60");
         },
         "short.json: \"MeltEnd\" is \"60\": a melt ramps up, so it must end above",
         RunArguments({"--melt"})},
        {[] {
             WriteShortConfig(3);
             std::filesystem::remove("Trim/dataposition.ini");
         },
         "dataposition.ini: gives no pixel to 16 of the 16 wells of FAM"},
        {[] {
             WriteShortConfig(3);
             std::filesystem::remove("Trim/dataposition.ini");
             std::filesystem::create_directory("Trim/dataposition.ini");
         },
         "dataposition.ini: gives no pixel to 16 of the 16 wells of FAM"},
        {[] { WriteShortConfig(3); }, "nosuch.json: does not exist",
         RunArguments({"--scenario", "nosuch.json"})},
        // Nothing beside the built program: the default configuration is missing, and a run
        // of a protocol of its own would be no run of the configuration.
        {[] { WriteShortConfig(3); },
         "Config.json: does not exist",
         {"run", "--simulator", "--sim-speed", "1000", "--out", "out"}},
    };
    for (const auto& c : cases) {
        std::filesystem::remove("short.json");
        c.write();
        EXPECT_EQ(RunCliToEnd(c.arguments), 2) << c.said;
        EXPECT_NE(CliProcess::Err().find(c.said), std::string::npos) << CliProcess::Err();
        EXPECT_EQ(CliProcess::Out(), "");
        EXPECT_EQ(CapturesOnDisk(), 0U) << c.said;
    }
}

// Another run already holds the stamps of the coming seconds in the folder, as a run started in
// the same second would: this run keeps its files apart under a stamp of its own.
TEST(RunCommandStamp, ARunNeverWritesIntoTheFilesOfARunStartedInTheSameSecond) {
    testing::WorkingFolder folder{testing::WorkingFolder::Contents::InstalledAssets};
    WriteShortConfig(1);
    std::filesystem::create_directories("out");
    const auto now = std::chrono::system_clock::now();
    std::vector<std::filesystem::path> others;
    for (int s = 0; s < 60; ++s) {
        const std::time_t t = std::chrono::system_clock::to_time_t(now + std::chrono::seconds(s));
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H%M%S", std::localtime(&t));
        others.push_back(std::filesystem::path("out") /
                         ("Fluorescence_Data_" + std::string(stamp) + ".txt"));
        std::ofstream(others.back()) << "the other run's capture\r\n";
    }
    ASSERT_EQ(RunCliToEnd(RunArguments()), ShortRunStatus) << CliProcess::Err();
    for (const auto& other : others)
        EXPECT_EQ(FileText(other), "the other run's capture\r\n") << other;
    std::size_t ownDataFiles = 0;
    for (const auto& entry : std::filesystem::directory_iterator("out"))
        if (entry.path().stem().string().ends_with("-2"))
            ownDataFiles += entry.path().filename().string().starts_with("Fluorescence_Data_");
    EXPECT_EQ(ownDataFiles, 1U);
}

} // namespace
} // namespace tavrion
