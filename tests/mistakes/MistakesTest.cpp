// Every command, driven as a process, through the mistakes made with files: the command must
// fail with the right status, say in one line on stderr which file and what is wrong, print no
// answer it could not give whole, and leave every input as it was. One row is one mistake; add
// a row for each new one.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "mistakes/CliRun.h"
#include "mistakes/MistakeFolder.h"

namespace tavrion::testing {
namespace {

// German sets the de_DE.UTF-8 locale, which writes a decimal comma; a command that read or printed
// numbers by the locale would show it there.
enum class Locale { Plain, German };

// One command line, the conditions it runs under and what must come of it. The last two fields
// have defaults, so a row stops at the last one it changes; a row that sets the locale has to
// write Stdout::File first, as AnalyseTruncatedGerman does.
struct Mistake {
    // Becomes part of the test's name, for which GoogleTest wants it unique and made of letters,
    // digits and underscores.
    const char* name;
    std::vector<std::string> arguments; // {experiment}, {fifo}, ...: see MistakeFolder
    // 2 in the rows where the command refuses what it was given, 4 in those where an output cannot
    // be written.
    int status;
    // Searched for as a part of the first complaint, so a piece of a path is enough where the full
    // name is not known beforehand, as with "_Data_".
    const char* named; // what the line on stderr says: the file, or the problem
    Stdout out = Stdout::File;
    Locale locale = Locale::Plain;
};

// A row is shown by its name.
void PrintTo(const Mistake& mistake, std::ostream* out) {
    *out << mistake.name;
}

using Args = std::vector<std::string>;

// A short run on the virtual instrument with `more` options, which may name another
// configuration or output folder.
Args Run(Args more) {
    Args arguments{"run", "--simulator", "--sim-speed", "1000"};
    // A default goes in only when `more` lacks the option, so neither is given twice:
    // Run({"--out", "{full}/run"}) gains just --config {config}. The option must be an argument of
    // its own; "--out=x" would not be recognised here.
    for (const char* option : {"--config", "--out"})
        if (std::find(more.begin(), more.end(), option) == more.end())
            arguments.insert(arguments.end(),
                             {option, option == std::string("--out") ? "{out}/run" : "{config}"});
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

// Flash({"read", "{image}"}) gives flash read {image} --simulator --archive {out}/flash.sqlite.
// The archive lies under out/, outside the files that must stay unchanged.
Args Flash(Args more) {
    more.insert(more.begin(), "flash");
    more.insert(more.end(), {"--simulator", "--archive", "{out}/flash.sqlite"});
    return more;
}

// The first argument matters to the test too: "run" rows are held to fewer checks.
// ArchiveShowNoRun asks for run 7 of an archive that holds one run, and ArchiveExportOverItsRun
// writes over the file that run was imported from. ExportOverItsFactors names a factor file that
// is not there: its name, paired with the data file's, is enough to refuse it. FlashReadOverImage
// is refused for want of --yes, while the Trim/ files are refused even with it.
const Mistake Mistakes[] = {
    // Inputs of each class.
    {"AnalyseMissing", {"analyse", "{missing}"}, 2, "in/missing.json"},
    {"AnalyseEmpty", {"analyse", "{empty}"}, 2, "in/empty.json"},
    {"AnalyseFolder", {"analyse", "{folder}"}, 2, "in/folder"},
    {"AnalyseFifo", {"analyse", "{fifo}"}, 2, "in/fifo"},
    {"AnalyseBinary", {"analyse", "{binary}"}, 2, "in/binary.bin"},
    {"AnalyseTruncated", {"analyse", "{truncated}"}, 2, "in/truncated.json"},
    {"AnalyseSamplesAsRun", {"analyse", "{samples}"}, 2, "in/samples.csv"},
    {"AnalyseSamplesLatin1",
     {"analyse", "{experiment}", "--samples", "{latin1}"},
     2,
     "in/latin1.csv"},
    {"AnalyseSamplesFifo", {"analyse", "{experiment}", "--samples", "{fifo}"}, 2, "in/fifo"},
    {"AnalysePositionsFolder", {"analyse", "{data}", "--positions", "{folder}"}, 2, "in/folder"},
    {"AnalyseTruncatedGerman",
     {"analyse", "{truncated}"},
     2,
     "in/truncated.json",
     Stdout::File,
     Locale::German},
    {"PlotMissing", {"plot", "{missing}", "--png", "{out}/p.png"}, 2, "in/missing.json"},
    {"ExportBinary", {"export", "{binary}", "--csv", "{out}/p.csv"}, 2, "in/binary.bin"},
    {"ImportTruncated",
     {"archive", "import", "{truncated}", "--archive", "{out}/a.sqlite"},
     2,
     "in/truncated.json"},
    {"RunConfigMissing", Run({"--config", "{missing}"}), 2, "in/missing.json"},
    {"RunSamplesFifo", Run({"--samples", "{fifo}"}), 2, "in/fifo"},
    {"RunSamplesLatin1", Run({"--samples", "{latin1}"}), 2, "in/latin1.csv"},
    {"RunConfigEmpty", Run({"--config", "{empty}"}), 2, "in/empty.json"},
    {"RunConfigFolder", Run({"--config", "{folder}"}), 2, "in/folder"},
    {"ImportFolder",
     {"archive", "import", "{folder}", "--archive", "{out}/a.sqlite"},
     2,
     "in/folder"},
    {"ListArchiveBinary", {"archive", "list", "--archive", "{binary}"}, 2, "in/binary.bin"},
    {"AnalysePositionsAsRun", {"analyse", "{positions}"}, 2, "in/dataposition.ini"},
    {"ArchiveShowNoRun", {"archive", "show", "7", "--archive", "{archive}"}, 2, "no run 7"},
    {"AnalyseSamplesDecimalWell",
     {"analyse", "{experiment}", "--samples", "{decimalwell}"},
     2,
     "in/decimal-well.csv: line 2: well \"1.0\""},
    {"RunSamplesDecimalWellInNewFolder",
     Run({"--out", "{out}/new/run", "--samples", "{decimalwell}"}), 2, "in/decimal-well.csv"},
    {"AnalyseValueBeyondAnyCapture",
     {"analyse", "{hugevalue}"},
     2,
     "in/huge-value.json: \"FData\"[0] is 1e+308"},
    {"AnalyseValueNotANumber",
     {"analyse", "{textvalue}"},
     2,
     "in/text-value.json: \"FData\"[0] is \"abc\": not a number"},
    {"AnalyseFactorsOfAnotherChannel",
     {"analyse", "{factorsofanother}"},
     2,
     "another-channel/Factor_Data_2026-01-02_030405.csv: line 3"},
    {"AnalyseFactorsRepeated",
     {"analyse", "{factorsrepeated}"},
     2,
     "repeated-channel/Factor_Data_2026-01-02_030405.csv: line 4"},
    {"AnalyseFactorsMissing",
     {"analyse", "{factorsmissing}"},
     2,
     "missing-channel/Factor_Data_2026-01-02_030405.csv: gives channel 2 factors for 1"},
    {"FlashScenarioTruncated", Flash({"read", "{out}/f.txt", "--scenario", "{truncated}"}), 2,
     "in/truncated.json: not a plate scenario"},

    // Standard output that does not take the answer.
    {"AnalyseToDevFull", {"analyse", "{experiment}"}, 4, "standard output", Stdout::DevFull},
    {"AnalyseToClosed", {"analyse", "{experiment}"}, 4, "standard output", Stdout::Closed},
    {"AnalyseToFullDisk", {"analyse", "{experiment}"}, 4, "standard output", Stdout::FullDisk},
    {"ListToDevFull",
     {"archive", "list", "--archive", "{archive}"},
     4,
     "standard output",
     Stdout::DevFull},
    {"ShowToClosed",
     {"archive", "show", "1", "--archive", "{archive}"},
     4,
     "standard output",
     Stdout::Closed},
    {"ImportToDevFull",
     {"archive", "import", "{experiment}", "--archive", "{out}/a.sqlite"},
     4,
     "standard output",
     Stdout::DevFull},
    {"HelpToDevFull", {"--help"}, 4, "standard output", Stdout::DevFull},
    {"VersionToClosed", {"--version"}, 4, "standard output", Stdout::Closed},
    {"RunToDevFull", Run({}), 4, "standard output", Stdout::DevFull},

    // An output that is an input or another output.
    {"ExportOverItsRun", {"export", "{experiment}", "--csv", "{experiment}"}, 2, "in/run.json"},
    {"ExportOverItsData", {"export", "{data}", "--rdml", "{data}"}, 2, "Fluorescence_Data_"},
    {"ExportOverItsSamples",
     {"export", "{experiment}", "--samples", "{samples}", "--csv", "{samples}"},
     2,
     "in/samples.csv"},
    {"ExportOverItsFactors",
     {"export", "{data}", "--csv", "in/Factor_Data_2026-01-02_030405.csv"},
     2,
     "Factor_Data_"},
    {"ExportTwiceToOneFile",
     {"export", "{experiment}", "--rdml", "{out}/x", "--csv", "{out}/x"},
     2,
     "out/x"},
    {"ExportToDash", {"export", "{experiment}", "--csv", "-"}, 2, "-: --csv"},
    {"ArchiveExportOverArchive",
     {"archive", "export", "1", "--archive", "{archive}", "--csv", "{archive}"},
     2,
     "in/archive.sqlite"},
    {"ArchiveExportOverItsRun",
     {"archive", "export", "1", "--archive", "{archive}", "--csv", "{experiment}"},
     2,
     "in/run.json"},
    {"PlotOverItsRun", {"plot", "{experiment}", "--png", "{experiment}"}, 2, "in/run.json"},
    {"PlotOverPositions",
     {"plot", "{data}", "--positions", "{positions}", "--png", "{positions}"},
     2,
     "in/dataposition.ini"},
    {"RunTraceOverConfig", Run({"--trace", "{config}"}), 2, "in/short.json"},
    {"FlashReadOverTrace", Flash({"read", "{out}/f.txt", "--trace", "{out}/f.txt"}), 2,
     "out/f.txt"},
    {"FlashReadOverImage", Flash({"read", "{image}"}), 2, "add --yes"},
    {"FlashReadOverTrim", Flash({"read", "Trim/trim.dat", "--yes"}), 2, "Trim/trim.dat"},
    {"FlashReadOverPositions", Flash({"read", "Trim/dataposition.ini", "--yes"}), 2,
     "Trim/dataposition.ini"},

    // Outputs that cannot be written.
    {"ExportUnwritable",
     {"export", "{experiment}", "--csv", "{unwritable}/p.csv"},
     4,
     "no-such-folder/p.csv"},
    {"ExportFullDisk", {"export", "{experiment}", "--csv", "{full}/p.csv"}, 4, "full/p.csv"},
    {"PlotUnwritable",
     {"plot", "{experiment}", "--png", "{unwritable}/p.png"},
     4,
     "no-such-folder/p.png"},
    {"PlotFullDisk", {"plot", "{experiment}", "--png", "{full}/old.png"}, 4, "full/old.png"},
    {"ExportToFifo", {"export", "{experiment}", "--rdml", "{fifo}"}, 4, "in/fifo"},
    {"PlotToFifo", {"plot", "{experiment}", "--png", "{fifo}"}, 4, "in/fifo"},
    {"FlashReadUnwritable", Flash({"read", "{unwritable}/f.txt"}), 4, "no-such-folder/f.txt"},
    {"RunOutUnwritable", Run({"--out", "{binary}/run"}), 4, "in/binary.bin"},
    {"RunTraceUnwritable", Run({"--trace", "{unwritable}/t.txt"}), 4, "no-such-folder/t.txt"},
    {"RunTraceFifo", Run({"--trace", "{fifo}"}), 4, "in/fifo"},
    {"RunTraceDevFull", Run({"--trace", "/dev/full"}), 4, "/dev/full"},
    {"RunTraceFullDisk", Run({"--trace", "{full}/t.txt"}), 4, "full/t.txt"},
    {"RunFullDisk", Run({"--out", "{full}/run"}), 4, "_Data_"}, // named as the capture fails
};

// Looks at the arguments as the table has them: after Expand, "{full}" has become "full" and would
// no longer be found.
bool UsesFullDisk(const Mistake& mistake) {
    if (mistake.out == Stdout::FullDisk)
        return true;
    for (const std::string& argument : mistake.arguments)
        if (argument.find("{full}") != std::string::npos)
            return true;
    return false;
}

// A last line without a newline counts, and a final newline adds no empty line: "a\nb" and
// "a\nb\n" both give two.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

// The program's own lines on stderr; a run's progress and the pages' messages are not.
std::vector<std::string> Complaints(const std::string& err) {
    std::vector<std::string> lines;
    // Warnings are left out here, but the test also counts all lines of stderr for commands other
    // than run, so a warning beside the complaint still fails those.
    for (const std::string& line : Lines(err))
        if (line.starts_with("tavrion-cli: ") && !line.starts_with("tavrion-cli: warning"))
            lines.push_back(line);
    return lines;
}

// Folders a command made and left empty: a refused command leaves none.
std::vector<std::string> EmptyFolders(const std::filesystem::path& folder) {
    // Reports the innermost folder only: with nothing in out/new/run, out/new is not empty itself.
    // `folder` is not reported either, since the iterator gives only what is inside it.
    std::vector<std::string> empty;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_directory() && std::filesystem::is_empty(entry.path()))
            empty.push_back(entry.path().string());
    return empty;
}

class MistakesTest : public ::testing::TestWithParam<Mistake> {};

TEST_P(MistakesTest, FailsNamingTheFileAndLeavesTheInputsAsTheyWere) {
    const Mistake& mistake = GetParam();
    MistakeFolder folder;
    // Mounting needs root and a kernel that allows it, so a row that cannot have its full disk is
    // skipped with the reason instead of failing.
    if (UsesFullDisk(mistake))
        if (const std::string why = folder.MakeFullDisk(); !why.empty())
            GTEST_SKIP() << "no full disk to try: " << why;
    const std::vector<std::string> arguments = folder.Expand(mistake.arguments);
    CliSetting setting;
    setting.out = mistake.out;
    // Read only with Stdout::FullDisk, whose rows have had full/ mounted above.
    setting.fullDiskFile = "full/out.txt";
    // LC_ALL outranks LANG and the single LC_ variables, so the setting holds whatever the
    // tester's own environment says.
    if (mistake.locale == Locale::German)
        setting.environment = {"LC_ALL=de_DE.UTF-8", "LANG=de_DE.UTF-8"};
    // Taken after the disk is filled and the archive made: both then count as inputs, and what the
    // preparation wrote is not blamed on the command.
    const auto inputs = folder.Inputs();

    const CliOutcome outcome = RunCli(arguments, setting);

    // A command that hangs, on the named pipe for example, is killed at the time limit and gives
    // -1, which no row expects.
    EXPECT_EQ(outcome.status, mistake.status) << outcome.err;
    const std::vector<std::string> complaints = Complaints(outcome.err);
    // Stops the test here, because front() below needs at least one complaint.
    ASSERT_FALSE(complaints.empty()) << outcome.err;
    EXPECT_NE(complaints.front().find(mistake.named), std::string::npos) << outcome.err;
    // A run names each file it lost and prints the analysis of what it captured, which it holds
    // whole; everything else stops at its first problem and prints nothing.
    if (mistake.arguments.front() != "run") {
        // One complaint and one line in all: together they shut out a second problem as well as
        // any stray message.
        EXPECT_EQ(complaints.size(), 1U) << outcome.err;
        EXPECT_EQ(Lines(outcome.err).size(), 1U) << outcome.err;
        // Tells something only for rows with Stdout::File, since RunCli leaves the text empty for
        // the others.
        EXPECT_EQ(outcome.out, "");
    }
    // Holds for runs as well. RunSamplesDecimalWellInNewFolder would fail here if the command made
    // out/new/run before it found the bad well.
    EXPECT_EQ(EmptyFolders("out"), std::vector<std::string>{});
    const auto after = folder.Inputs();
    // Goes through the files that were there before, so a deleted one is noticed as well as a
    // changed one. A new file is not: a run on the full disk may leave some under full/.
    for (const auto& [path, content] : inputs) {
        const auto file = after.find(path);
        EXPECT_TRUE(file != after.end() && file->second == content) << path << " was changed";
    }
}

// Makes one test for each row, with the row's name at the end, so that a single mistake can be run
// by a filter.
INSTANTIATE_TEST_SUITE_P(EveryCommand, MistakesTest, ::testing::ValuesIn(Mistakes),
                         [](const auto& info) { return std::string(info.param.name); });

// Standard output fails only a command that has something to say on it.
TEST(StandardOutput, ClosedFailsNoCommandThatPrintsNothing) {
    MistakeFolder folder;
    CliSetting closed;
    // With descriptor 1 free, the next file the program opens may be given that number, so this
    // also tries the case where the CSV file itself sits on it.
    closed.out = Stdout::Closed;
    const CliOutcome outcome =
        RunCli(folder.Expand({"export", "{experiment}", "--csv", "{out}/plate.csv"}), closed);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    // Not even a warning about the closed output is expected.
    EXPECT_EQ(outcome.err, "");
    EXPECT_TRUE(std::filesystem::exists("out/plate.csv"));
}

// The window program refuses a trace it could not keep before its window opens, as the command
// line does: a named pipe would hold it up until a reader came, a device swallow the trace.
TEST(WindowProgram, RefusesATracePathThatIsNoRegularFileBeforeItStarts) {
    MistakeFolder folder;
    CliSetting window;
    window.program = TAVRION_WINDOW;
    // This Qt platform draws in memory, so the test needs no display.
    window.environment = {"QT_QPA_PLATFORM=offscreen"};
    // A window that did open would wait for its user; it is killed after 20 seconds and the status
    // is then -1, not 2.
    window.timeLimit = std::chrono::seconds(20);
    // Plain paths, since these arguments do not go through Expand.
    for (const char* path : {"in/fifo", "/dev/full", "in/folder"}) {
        SCOPED_TRACE(path);
        const CliOutcome outcome = RunCli({"--simulator", "--trace", path}, window);
        // The command line gives 4 for the same mistake, as in RunTraceFifo and RunTraceDevFull;
        // the window program gives 2.
        EXPECT_EQ(outcome.status, 2) << outcome.err;
        EXPECT_NE(outcome.err.find("Cannot write the trace file " + std::string(path) +
                                   ": is not a regular file"),
                  std::string::npos)
            << outcome.err;
    }
}

} // namespace
} // namespace tavrion::testing
