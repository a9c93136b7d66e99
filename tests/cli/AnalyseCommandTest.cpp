/*
 * Drives the built command-line program as a child process and checks what a user would see of it:
 * stdout, stderr, exit status and the files it writes. A test first makes its WorkingFolder, since
 * inputs and outputs are named relative to the current directory, then writes its inputs and calls
 * RunCli or OutputLines. The curves come from Sigmoid with chosen midpoints, so the Ct, call, melt
 * temperature or efficiency to expect is known beforehand. Experiments are formatted as JSON from
 * WellSeries, while data files are painted pixel by pixel on the installed data positions and so
 * need a folder with the installed assets.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <json/json.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

#include "CliProcess.h"
#include "acquisition/files/DataFileText.h"
#include "plate/DataPositions.h"
#include "support/CsvFields.h"
#include "support/ReadNumber.h"
#include "support/WorkingFolder.h"
#include "thermal/configuration/ExperimentJson.h"

namespace tavrion {
namespace {

using ::testing::EndsWith;
using testing::Fields;
using testing::FileText;
using testing::WorkingFolder;

// What one run of the program left behind. The status starts at -1, so an outcome that was never
// filled in cannot pass for a success, which is 0.
struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// The pipe of popen carries stdout only, so the shell sends stderr to stderr.txt in the current
// folder, which the next call overwrites. The arguments reach the shell as they stand: spaces part
// them, and one that holds a space or a shell character must come quoted.
Outcome RunCli(const std::string& arguments) {
    const std::string command = std::string(TAVRION_CLI) + " " + arguments + " 2>stderr.txt";
    Outcome outcome;
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[4096];
    // The pipe is read to its end before it is closed; a child still writing to a closed pipe
    // would be stopped early. Appending by count keeps zero bytes in the output.
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        outcome.out.append(buffer, n);
    // Waits for the child to end, so stderr.txt is complete when the next line reads it.
    outcome.status = testing::CheckedExitStatus(pclose(pipe));
    outcome.err = FileText("stderr.txt");
    return outcome;
}

// A newline at the end adds no empty line, "a\nb\n" gives two, but an empty line in the middle
// counts. The tests that count lines rely on both.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream input(text);
    for (std::string line; std::getline(input, line);)
        lines.push_back(line);
    return lines;
}

// The output lines of a run that must succeed.
std::vector<std::string> OutputLines(const std::string& arguments) {
    const Outcome outcome = RunCli(arguments);
    // An EXPECT, as an ASSERT cannot be used in a function that returns a value. After a failed
    // run the caller still gets whatever was printed, so callers check the size or use at() before
    // they index.
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    return Lines(outcome.out);
}

constexpr const char* CurveHeader =
    "channel,dye,standards,slope,intercept,r2,efficiency,usable,reason";

// Rises from 0 to the amplitude and is half of it at the midpoint: Sigmoid(24, 3000, 24, 0.5) is
// 3000 / (1 + 1) = 1500. A larger slope makes the rise steeper; a baseline is for the caller to
// add.
double Sigmoid(double x, double amplitude, double midpoint, double slope) {
    return amplitude / (1 + std::exp(-slope * (x - midpoint)));
}

void WriteText(const std::string& path, const std::string& text) {
    // The temporary stream is closed at the end of the statement, so the file is whole before the
    // program is started on it. Binary mode keeps "\r\n" and control bytes as they were given.
    std::ofstream(path, std::ios::binary) << text;
}

// Well 1 amplifies in FAM and HEX, well 2 stays flat in FAM; 40 captures each.
void WriteAmplificationExperiment(const std::string& path) {
    WellSeries wells;
    // Channels count from 1 and wells from 0: Values(1, 0) is FAM of well 1, Values(2, 0) its HEX
    // and Values(1, 1) FAM of well 2. The loop takes in both 0 and 40, hence the 41 in the values
    // column.
    for (int i = 0; i <= 40; ++i) {
        wells.Values(1, 0).push_back(1000 + Sigmoid(i, 3000, 24, 0.5));
        wells.Values(2, 0).push_back(800 + Sigmoid(i, 2000, 28, 0.45));
        wells.Values(1, 1).push_back(1000 + 3 * std::sin(i));
    }
    WriteText(path, FormatExperiment(ExperimentSettings{}, &wells, 16));
}

// Well 1's FAM melts at about 82 degC between 60 and 95 degC, well 2's holds no product.
void WriteMeltExperiment(const std::string& path) {
    WellSeries wells;
    for (int i = 0; i <= 70; ++i) {
        const double temperature = 60 + 0.5 * i;
        // Temperatures are kept by channel, not by well: one entry for each step serves both
        // wells, and its index must match that of their values.
        wells.Temperatures(1).push_back(temperature);
        // The sigmoid is taken away, so the signal falls from about 3500 to 500 and falls fastest
        // at 82, the melt temperature the test looks for.
        wells.Values(1, 0).push_back(500 + 3000 - Sigmoid(temperature, 3000, 82, 1.2));
        wells.Values(1, 1).push_back(500 + 2 * std::sin(3 * i));
    }
    WriteText(path, FormatExperiment(ExperimentSettings{}, &wells, 16));
}

// Wells 1-3: a ten-fold dilution series in FAM, 3.32 captures apart; well 4 a patient.
void WriteDilutionExperiment(const std::string& path) {
    // The midpoints of the standards are 22, 25.32 and 28.64. Doubling at each capture, a ten-fold
    // dilution comes log2(10) = 3.32 captures later, so the curve's efficiency is about 100 %. The
    // patient's 24 lies between the first two standards, within the range of the curve.
    WellSeries wells;
    for (int w = 0; w < 4; ++w)
        for (int i = 0; i <= 40; ++i)
            wells.Values(1, w).push_back(1000 + std::sin(i) +
                                         Sigmoid(i, 3000, w < 3 ? 22 + 3.32 * w : 24, 0.5));
    WriteText(path, FormatExperiment(ExperimentSettings{}, &wells, 16));
}

TEST(AnalyseCommand, CsvHasTheHeaderAndARowPerWellAndChannelWithValues) {
    WorkingFolder folder;
    WriteAmplificationExperiment("run.json");
    const auto lines = OutputLines("analyse run.json");
    // The header and three rows: only channels that hold values get one, and well 2 has no HEX.
    // The rows go by well, then by channel.
    ASSERT_EQ(lines.size(), 4U) << lines.size();
    EXPECT_EQ(lines[0], "well,channel,dye,values,ct,call,amplitude,slope,midpoint,mt,quality");

    const auto fam = Fields(lines[1]);
    ASSERT_EQ(fam.size(), 11U) << lines[1];
    EXPECT_EQ(std::vector<std::string>(fam.begin(), fam.begin() + 4),
              (std::vector<std::string>{"1", "1", "FAM", "41"}));
    EXPECT_EQ(fam[5], "POS");
    // The Ct is where the curve crosses its threshold, low on the rise, so it is expected before
    // the midpoint of 24 that the fit must find again.
    EXPECT_NEAR(testing::ReadNumber(fam[4]), 20, 4) << lines[1];
    EXPECT_NEAR(testing::ReadNumber(fam[8]), 24, 2) << "the fitted midpoint";
    // Without a point, find gives npos, and adding 1 wraps it to 0: the whole text is then
    // measured, so "20" has length 2 and fails.
    EXPECT_EQ(fam[4].substr(fam[4].find('.') + 1).size(), 6U) << "six decimals";
    EXPECT_EQ(fam[9], "");
    EXPECT_EQ(fam[10], "ok");

    EXPECT_EQ(Fields(lines[2])[2], "HEX");
    EXPECT_EQ(Fields(lines[2])[5], "POS");
    EXPECT_GT(testing::ReadNumber(Fields(lines[2])[4]), testing::ReadNumber(fam[4]))
        << "HEX rises later";

    const auto flat = Fields(lines[3]);
    ASSERT_EQ(flat.size(), 11U) << lines[3];
    // Joined fields check several at once: well "2", channel "1" and call "NEG" make "21NEG". In
    // the same way, the empty joined text below means that each of the three fields is empty.
    EXPECT_EQ(flat[0] + flat[1] + flat[5], "21NEG");
    EXPECT_EQ(flat[6] + flat[7] + flat[8], "") << "an unfitted curve has no fit";
    EXPECT_EQ(flat[10], "") << "a negative call has no quality";
}

TEST(AnalyseCommand, RaisedThresholdsMoveTheCtLater) {
    WorkingFolder folder;
    WriteAmplificationExperiment("run.json");
    // The Ct of well 1 in FAM, the first row after the header. at() throws if the row or field is
    // absent, which fails the test instead of reading past the end.
    const auto ctOf = [](const std::string& arguments) {
        return testing::ReadNumber(Fields(OutputLines(arguments).at(1)).at(4));
    };
    // A higher threshold is crossed later on the same rise. The + 1 asks for more than one capture
    // between the two, so a mere rounding difference does not count as a move.
    EXPECT_GT(ctOf("analyse run.json --thresholds 40,40,40,40"),
              ctOf("analyse run.json --thresholds 5,5,5,5") + 1);
    // 60 is above the highest threshold allowed, 50; one bad value among the four is enough to
    // refuse the command.
    EXPECT_NE(RunCli("analyse run.json --thresholds 60,5,5,5").status, 0);
}

TEST(AnalyseCommand, JsonCarriesTheSameFields) {
    WorkingFolder folder;
    WriteAmplificationExperiment("run.json");
    const Outcome csv = RunCli("analyse run.json");
    const Outcome json = RunCli("analyse run.json --format json");
    ASSERT_EQ(json.status, 0) << json.err;
    Json::Value rows;
    ASSERT_TRUE(Json::Reader().parse(json.out, rows)) << json.out;
    ASSERT_EQ(rows.size(), 3U);
    const auto fam = Fields(Lines(csv.out)[1]);
    EXPECT_EQ(rows[0]["dye"].asString(), "FAM");
    EXPECT_EQ(rows[0]["values"].asInt(), 41);
    EXPECT_EQ(rows[0]["call"].asString(), "POS");
    // The CSV rounds to six decimals, an error of at most 0.0000005, so the JSON number must agree
    // within 1e-6.
    EXPECT_NEAR(rows[0]["ct"].asDouble(), testing::ReadNumber(fam[4]), 1e-6);
    EXPECT_NEAR(rows[0]["amplitude"].asDouble(), testing::ReadNumber(fam[6]), 1e-6);
    // What the CSV leaves empty is null in the JSON, not 0 or an empty text: the melt temperature
    // of an amplification run here, the midpoint of the flat well below.
    EXPECT_TRUE(rows[0]["mt"].isNull());
    EXPECT_TRUE(rows[2]["midpoint"].isNull());
}

// Editors on some systems start a saved file with a byte-order mark; it is no part of the JSON.
TEST(AnalyseCommand, AnExperimentFileAfterAByteOrderMarkReadsAsWithout) {
    WorkingFolder folder;
    WriteAmplificationExperiment("run.json");
    WriteText("marked.json", "\xEF\xBB\xBF" + FileText("run.json"));
    const Outcome plain = RunCli("analyse run.json");
    const Outcome marked = RunCli("analyse marked.json");
    EXPECT_EQ(marked.status, 0) << marked.err;
    EXPECT_EQ(marked.out, plain.out);
}

TEST(AnalyseCommand, MeltReportsTheMeltTemperatureAndNoneWithoutAPeak) {
    WorkingFolder folder;
    WriteMeltExperiment("melt.json");
    const auto lines = OutputLines("analyse melt.json --melt");
    ASSERT_EQ(lines.size(), 3U) << lines.size();
    const auto melted = Fields(lines[1]);
    EXPECT_EQ(melted.at(5), "POS");
    EXPECT_NEAR(testing::ReadNumber(melted.at(9)), 82, 1.5) << lines[1];
    const auto flat = Fields(lines[2]);
    // "2", "NEG" and an empty melt temperature: without a peak the field stays empty rather than
    // holding a made-up number.
    EXPECT_EQ(flat.at(0) + flat.at(5) + flat.at(9), "2NEG") << lines[2];
}

TEST(AnalyseCommand, AStandardCurveBelowTheR2QuantifiesNothingAndOneOutsideTheEfficiencyMarks) {
    WorkingFolder folder;
    WriteDilutionExperiment("run.json");
    // The quantities fall ten-fold from well 1 to well 3 as the midpoints grow later, so the curve
    // slopes the right way. The patient has no quantity of its own.
    WriteText("samples.csv", "1,D6,std,1e6\n2,D5,std,1e5\n3,D4,std,1e4\n4,Patient,unkn,\n");
    const auto usable = OutputLines("analyse run.json --samples samples.csv");
    // The table's header, four well rows, one line between, then the curve's header at 6 and its
    // only row at 7. In the well rows the samples add fields 11 to 15: sample, type, given
    // quantity, quantity and note.
    ASSERT_EQ(usable.size(), 8U);
    EXPECT_EQ(usable[6], CurveHeader);
    EXPECT_EQ(Fields(usable[7]).at(7), "yes") << usable[7];
    EXPECT_NE(Fields(usable[4]).at(14), "") << "the patient is quantified";
    EXPECT_EQ(Fields(usable[4]).at(15), "") << "and nothing marks it";

    // The efficiency is 10^(1/3.32) - 1, about 100 %, just below the 105 asked for. The curve
    // stays usable, and the note goes both to its own row and to the patient it quantifies.
    const auto marked = OutputLines("analyse run.json --samples samples.csv --min-efficiency 105 "
                                    "--max-efficiency 120");
    ASSERT_EQ(marked.size(), 8U);
    const auto curve = Fields(marked[7]);
    EXPECT_EQ(curve.at(7) + "," + curve.at(8), "yes,efficiency 100 % outside 105-120 %")
        << marked[7];
    EXPECT_EQ(Fields(marked[4]).at(14), Fields(usable[4]).at(14)) << "quantified all the same";
    EXPECT_EQ(Fields(marked[4]).at(15), "efficiency 100 % outside 105-120 %");

    // This curve misses both limits, but the R² decides: the reason names it alone, and the curve
    // is not used. The small sine added to each well keeps the R² under 0.999999.
    ASSERT_EQ(RunCli("export run.json --samples samples.csv --csv plate.csv --min-r2 0.999999 "
                     "--max-efficiency 95")
                  .status,
              0);
    const std::string plate = FileText("plate.csv");
    EXPECT_NE(plate.find(",no,R\u00b2 below 0.999999\n"), std::string::npos) << plate;
    EXPECT_NE(plate.find(",Patient,unkn,,,\n"), std::string::npos) << "nothing read off it";

    // Each limit must be refused before anything is printed. nan needs a case of its own, as it
    // compares false with both ends of a range, and "10x" because a number parser may stop at the
    // x and be content.
    for (const char* limits : {"--min-r2 1.5", "--min-r2 nan", "--min-efficiency 10x",
                               "--min-efficiency 120", "--max-efficiency -5"}) {
        const Outcome refused =
            RunCli("analyse run.json --samples samples.csv " + std::string(limits));
        EXPECT_NE(refused.status, 0) << limits;
        EXPECT_EQ(refused.out, "") << limits;
    }
}

// 10 000 captures: a rise spread over thousands of them, and one that sinks again after it.
TEST(AnalyseCommand, AFitThatDivergesIsNotFittedAndNoFieldIsNan) {
    WorkingFolder folder;
    WellSeries wells;
    for (int i = 0; i < 10000; ++i) {
        wells.Values(1, 0).push_back(1000 + Sigmoid(i, 3000, 5000, 0.01) + 5 * std::sin(1.7 * i));
        // Climbs to about 4000 by capture 40, then loses 0.2 a capture and ends near 2000. A
        // sigmoid has no falling part, so no fit describes the whole.
        wells.Values(1, 1).push_back(1000 + Sigmoid(i, 3000, 30, 0.5) - 0.2 * i + 3 * std::sin(i));
    }
    WriteText("long.json", FormatExperiment(ExperimentSettings{}, &wells, 16));
    for (const char* format : {"csv", "json"}) {
        const Outcome outcome = RunCli(std::string("analyse long.json --format ") + format);
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        // Searches the whole output, names included: a new column or dye whose name contains "inf"
        // or "nan" would fail here too.
        for (const char* notANumber : {"nan", "inf", "NaN", "Inf"})
            EXPECT_EQ(outcome.out.find(notANumber), std::string::npos) << outcome.out;
    }
    const auto lines = OutputLines("analyse long.json");
    ASSERT_EQ(lines.size(), 3U);
    for (const std::string& line : {lines[1], lines[2]}) {
        const auto fields = Fields(line);
        // Fields 6 to 8 are amplitude, slope and midpoint. All three must be empty, as a partly
        // filled fit would look like a result.
        EXPECT_EQ(fields.at(6) + fields.at(7) + fields.at(8), "") << "not fitted: " << line;
    }
}

// 30 captures of channel 1 in which well 1 amplifies, on the installed data positions.
std::string AmplifyingDataFile() {
    // Reads the positions from the current folder, so the caller must have made its WorkingFolder
    // with the installed assets. The same positions later tell the program which pixels to read,
    // which is why the signal lands in well 1.
    PositionFileValues values;
    DataPositions positions;
    LoadDataPositions("Trim/dataposition.ini", values, positions);
    BuildDataPositions(values, positions);
    // With no pixels the loop below would light nothing, and the tests would fail later on a flat
    // well without showing why.
    EXPECT_FALSE(positions.cells[0][0].empty());
    std::string text;
    for (int capture = 0; capture < 30; ++capture) {
        // Each capture starts from a fresh dark frame, and only the pixels of well 1 are lit: 400
        // at first, 400 + 1250 = 1650 at capture 18. The blocks must be appended in capture order,
        // as that order is the time axis.
        PixelFrame frame = testing::DarkFrameWith({});
        for (const Cell& cell : positions.cells[0][0])
            frame[cell.row][cell.column] = 400 + static_cast<int>(Sigmoid(capture, 2500, 18, 0.6));
        text += testing::FrameBlockText(1, frame);
    }
    return text;
}

TEST(AnalyseCommand, DataFileWellsComeFromTheDataPositionsAndWellsWithoutPixelsAreRefused) {
    WorkingFolder folder(WorkingFolder::Contents::InstalledAssets);
    WriteText("data.txt", AmplifyingDataFile());
    const auto lines = OutputLines("analyse data.txt");
    ASSERT_GE(lines.size(), 2U) << lines.size();
    const auto well1 = Fields(lines[1]);
    EXPECT_EQ(well1[0] + well1[1] + well1[5], "11POS") << lines[1];

    // Without positions every well would read empty: a plate of plausible negatives.
    WriteText("empty.ini", "");
    // Removed after the good run above, so that the first refusal finds no default positions to
    // fall back on. The second names a file that exists but gives no pixels.
    std::filesystem::remove("Trim/dataposition.ini");
    const struct {
        const char* positions;
        const char* said;
    } refusals[] = {
        {"", "Trim/dataposition.ini: does not exist: a data file's wells need data positions "
             "(--positions names the file)\n"},
        {" --positions empty.ini", "wells of FAM, so their values would be empty"},
    };
    for (const auto& [positions, said] : refusals) {
        const Outcome refused = RunCli(std::string("analyse data.txt") + positions);
        EXPECT_EQ(refused.status, 2) << positions;
        EXPECT_EQ(refused.out, "");
        EXPECT_NE(refused.err.find(said), std::string::npos) << refused.err;
    }
}

// On a plate of eight wells, samples for wells 9-16 would be dropped unseen.
TEST(AnalyseCommand, SamplesForWellsThePlateLacksAreRefusedNamingTheWell) {
    WorkingFolder folder(WorkingFolder::Contents::InstalledAssets);
    WriteText("data.txt", AmplifyingDataFile());
    std::string positions = FileText("Trim/dataposition.ini");
    // The 9 is the length of "NWELLS=16". Should the installed file stop holding that text, find
    // gives npos and replace throws, so the test cannot go on with an unchanged plate.
    positions.replace(positions.find("NWELLS=16"), 9, "NWELLS=8");
    WriteText("eight.ini", positions);
    WriteText("samples.csv", "well,sample,type,quantity\n1,A,unkn,\n9,B,unkn,\n");
    for (const char* command : {"analyse", "export --csv out.csv"}) {
        const Outcome refused =
            RunCli(std::string(command) + " data.txt --positions eight.ini --samples samples.csv");
        EXPECT_EQ(refused.status, 2) << command;
        EXPECT_THAT(refused.err, EndsWith("\ntavrion-cli: samples.csv: line 3: well 9 is not on "
                                          "the plate: it has 8 wells\n"));
    }
    EXPECT_FALSE(std::filesystem::exists("out.csv"));
    // The same samples pass on the installed 16 wells, which shows that the plate is what refuses
    // them, not the file.
    EXPECT_EQ(RunCli("analyse data.txt --samples samples.csv").status, 0) << "16 wells hold it";
}

// Every class of bad input, in every command that reads a plate: status 2, one line naming
// the file, nothing on stdout and no output file.
TEST(AnalyseCommand, GarbageInGivesStatus2AndOneLineNamingTheFileInEveryCommand) {
    WorkingFolder folder(WorkingFolder::Contents::InstalledAssets);
    WriteText("whole.txt", AmplifyingDataFile());
    // A factor of 1 for each of the 30 captures of whole.txt, so the inputs built on it are bad
    // only in the positions or samples file they name.
    std::string factors = "channel,factor\n";
    for (int capture = 0; capture < 30; ++capture)
        factors += "1,1\n";
    WriteText("whole.factors.csv", factors);
    WriteText("empty.txt", "");
    // The length is needed because the text holds zero bytes: without it the string would end at
    // the first of them, after 8 bytes instead of 16.
    WriteText("binary.txt", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    WriteText("broken.json", "{\"FData\": [1, 2,");
    WriteText("headers.txt", "Chip#1\r\nChip#2\r\n");
    // The byte E9 is a letter in Latin-1, but in UTF-8 it opens a sequence of three bytes, which
    // the comma after it breaks.
    WriteText("latin1.csv", "1,Caf\xe9,unkn,\n");
    WriteText("empty.ini", "");
    const struct {
        std::string input;
        const char* named;
        bool samples; // a samples file: plot takes none
    } inputs[] = {
        {"missing.txt", "missing.txt", false},
        {"empty.txt", "empty.txt", false},
        {"binary.txt", "binary.txt", false},
        {"broken.json", "broken.json", false},
        {"headers.txt", "headers.txt", false},
        {"whole.txt --positions empty.ini", "empty.ini", false},
        {"whole.txt --samples latin1.csv", "latin1.csv", true},
    };
    // Six inputs go through all three commands and the samples file through two, 20 runs in one
    // folder. Nothing is removed in between, so an output file left by one run also fails those
    // after it.
    for (const auto& input : inputs)
        for (const std::string& command :
             {"analyse " + input.input, "export " + input.input + " --csv out.csv",
              "plot " + input.input + " --png out.png"}) {
            if (input.samples && command.starts_with("plot"))
                continue;
            const Outcome outcome = RunCli(command);
            EXPECT_EQ(outcome.status, 2) << command;
            EXPECT_EQ(outcome.out, "") << command;
            EXPECT_EQ(Lines(outcome.err).size(), 1U) << command << "\n" << outcome.err;
            EXPECT_NE(outcome.err.find(input.named), std::string::npos) << outcome.err;
            EXPECT_FALSE(std::filesystem::exists("out.csv") || std::filesystem::exists("out.png"))
                << command;
        }
}

// A run's file cut short or padded with headers gives the Cts of its whole captures, with
// a warning; a file with no whole capture is refused.
TEST(AnalyseCommand, CapturesCutShortOrWithoutRowsAreLeftOut) {
    WorkingFolder folder(WorkingFolder::Contents::InstalledAssets);
    const std::string whole = AmplifyingDataFile();
    WriteText("whole.txt", whole);
    WriteText("padded.txt", whole + "\r\nChip#1\r\n\r\nChip#1\r\n");
    // Appends the first 300 characters of the data as a 31st capture that breaks off. Output equal
    // to that of whole.txt shows that no value of it slipped into the curves.
    WriteText("cut.txt", whole + whole.substr(0, 300));
    const std::string expected = RunCli("analyse whole.txt").out;
    for (const char* file : {"padded.txt", "cut.txt"}) {
        const Outcome outcome = RunCli(std::string("analyse ") + file);
        EXPECT_EQ(outcome.status, 0) << file;
        EXPECT_EQ(outcome.out, expected) << file;
        EXPECT_NE(outcome.err.find(std::string(file) + ": warning: "), std::string::npos)
            << outcome.err;
    }

    WriteText("headers.txt", "Chip#1\r\nChip#2\r\n");
    WriteText("hollow.json", R"({"FDatasz":[0,0,0,0],"FData":[]})");
    for (const char* file : {"headers.txt", "hollow.json"}) {
        const Outcome outcome = RunCli(std::string("analyse ") + file);
        EXPECT_EQ(outcome.status, 2) << file;
        EXPECT_EQ(outcome.out, "") << file;
        EXPECT_EQ(Lines(outcome.err).size(), 1U) << outcome.err;
        EXPECT_NE(outcome.err.find(std::string(file) + ": holds no fluorescence data"),
                  std::string::npos)
            << outcome.err;
    }
}

TEST(CommandLine, AMistakeIsNamedWithAUsageStatusAndTheVersionIsTold) {
    WorkingFolder folder;
    const struct {
        const char* arguments;
        const char* said;
    } mistakes[] = {
        {"frob", "unknown command \"frob\"; the commands are analyse, export, run, flash, plot"},
        {"analyse x.json --thresholds 10x,10,10,10", "10x is not a number from 5 to 50"},
        {"run --sim-speed 0", "--sim-speed: Value 0 not in range 1 to 10000\n"},
    };
    for (const auto& mistake : mistakes) {
        const Outcome outcome = RunCli(mistake.arguments);
        // Mistakes on the command line end with a status above 100, apart from the 2 for input
        // that is refused and the 4 for output that cannot be written, so a script can tell them
        // apart.
        EXPECT_GT(outcome.status, 100) << mistake.arguments;
        EXPECT_NE(outcome.err.find(mistake.said), std::string::npos) << outcome.err;
        EXPECT_EQ(outcome.out, "") << mistake.arguments;
    }
    const Outcome version = RunCli("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "tavrion-cli 1.0\n");
}

TEST(ExportCommand, WritesTheRdmlArchiveAndTheTableWithTheSamples) {
    WorkingFolder folder;
    WriteAmplificationExperiment("run.json");
    WriteText("samples.csv", "well,sample,type,quantity\n1,Patient A,unkn,5000\n2,NTC,ntc,\n");
    const Outcome written =
        RunCli("export run.json --samples samples.csv --rdml run.rdml --csv run.csv");
    ASSERT_EQ(written.status, 0) << written.err;
    EXPECT_EQ(FileText("run.rdml").substr(0, 2), "PK") << "a zip archive";
    const auto table = Lines(FileText("run.csv"));
    ASSERT_EQ(table.size(), 4U);
    EXPECT_EQ(table[0], "well,channel,dye,values,ct,call,amplitude,slope,midpoint,mt,quality,"
                        "sample,type,given_quantity,quantity,quantity_note");
    // No standard curve: the quantity typed is given, none is found.
    EXPECT_EQ(table[1].substr(table[1].find(",ok,")), ",ok,Patient A,unkn,5000.000000,,");
    // Amplitude, slope, midpoint, melt temperature and quality are empty after NEG, as are the
    // given quantity, the quantity and its note after ntc. Columns keep their place even when they
    // hold nothing.
    EXPECT_EQ(table[3].substr(table[3].find(",NEG,")), ",NEG,,,,,,NTC,ntc,,,");

    // A standard without a quantity gives the curve no point to stand on, so the file is refused
    // with the line at fault.
    WriteText("bad.csv", "1,A,std,\n");
    const Outcome refused = RunCli("export run.json --samples bad.csv --rdml bad.rdml");
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("bad.csv: line 1"), std::string::npos) << refused.err;
    // Text in another encoding would make an RDML file that is no XML.
    WriteText("latin1.csv", "well,sample,type\n1,Caf\xE9,unkn\n");
    const Outcome latin1 = RunCli("export run.json --samples latin1.csv --rdml latin1.rdml");
    EXPECT_EQ(latin1.status, 2);
    EXPECT_EQ(latin1.err,
              "tavrion-cli: latin1.csv: line 2: is not UTF-8 text (save the file as UTF-8)\n");
    EXPECT_FALSE(std::filesystem::exists("latin1.rdml"));
    EXPECT_NE(RunCli("export run.json").status, 0) << "nothing to write";
    // The folder "missing" does not exist, so the input is good but the output cannot be written:
    // status 4, not 2.
    EXPECT_EQ(RunCli("export run.json --rdml missing/run.rdml").status, 4);
}

} // namespace
} // namespace tavrion
