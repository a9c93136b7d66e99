/*
 * Runs the program's archive commands against an archive on each engine the fixture is set up for,
 * and compares what they print, store and export. A test starts with ArchivedShortRun, which
 * leaves run 1 in the archive and its data file on disk, then lists, shows, exports, imports or
 * amends through the Archive helper. Later steps depend on earlier ones, since each import takes
 * the next run number and each correction becomes the old value of the next. The last test stands
 * outside the fixture, because it needs a folder with no archive at all.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "CliOnEachEngine.h"
#include "acquisition/files/CompanionFile.h"

namespace tavrion {
namespace {

using testing::CliProcess;
using ::testing::EndsWith;
using testing::FileText;
using ::testing::HasSubstr;
using testing::OutFile;
using testing::RunCliToEnd;
using ::testing::StartsWith;

class ArchiveCommand : public testing::CliOnEachEngine {
  protected:
    // tavrion-cli archive `command` on this test's archive; its output.
    std::string Archive(std::vector<std::string> arguments, int status = 0) {
        // The first argument must be the subcommand, because the archive option goes in right
        // after it: {"show", "1"} becomes archive show --archive <url> 1. With an empty list,
        // begin() + 2 would lie past the end.
        arguments.insert(arguments.begin(), "archive");
        arguments.insert(arguments.begin() + 2, {"--archive", ArchiveUrl()});
        // Compares with one exact status. For mistakes on the command line, where the tests only
        // ask for more than 100, they call RunCliToEnd themselves.
        EXPECT_EQ(RunCliToEnd(arguments), status) << CliProcess::Err();
        return CliProcess::Out();
    }
};
TAVRION_ON_EACH_ENGINE(ArchiveCommand);

TEST_P(ArchiveCommand, ListsShowsExportsAndImportsRuns) {
    const std::string table = ArchivedShortRun(3);
    const std::string data = OutFile("Fluorescence_Data_").string();

    const std::string list = Archive({"list"});
    EXPECT_THAT(list, StartsWith("id,started,ended,kind,outcome,captures,instrument,operator,"
                                 "thermal,data_file\n1,"));
    EXPECT_THAT(list, HasSubstr(",amplification,done,3,"));
    // The row ends with the verdict "fail" and the data file. That verdict is why the list
    // filtered by "pass" below is empty, and an empty list is still valid JSON.
    EXPECT_THAT(list, EndsWith(",fail," + data + "\n"));
    EXPECT_EQ(Archive({"list", "--verdict", "pass", "--format", "json"}), "[]\n");
    EXPECT_THAT(Archive({"list", "--format", "json"}), HasSubstr("\"captures\" : 3"));
    // A date of the right form for a day that does not exist: checking the pattern alone would let
    // it through.
    EXPECT_GT(RunCliToEnd({"archive", "list", "--archive", ArchiveUrl(), "--since", "2026-02-30"}),
              100);
    EXPECT_THAT(CliProcess::Err(), HasSubstr("\"2026-02-30\" is no date"));

    const std::string show = Archive({"show", "1"});
    EXPECT_THAT(show, HasSubstr("outcome: done\n"));
    EXPECT_THAT(show, EndsWith("\n\n" + table));

    Archive({"export", "1", "--csv", "archived.csv"});
    ASSERT_EQ(RunCliToEnd({"export", data, "--csv", "exported.csv"}), 0) << CliProcess::Err();
    // An export from the archive must equal, byte for byte, one from the data file, so archiving
    // loses nothing that the table shows.
    EXPECT_EQ(FileText("archived.csv"), FileText("exported.csv"));

    // The data file belongs to run 1 already, so --again is needed to take it in. The files get
    // their numbers in the order given: 2 for the data file, 3 for the experiment file.
    EXPECT_EQ(Archive({"import", data, OutFile("Experiment_").string(), "--again"}),
              data + ": run 2\n" + OutFile("Experiment_").string() + ": run 3\n");
    EXPECT_THAT(Archive({"show", "2"}), EndsWith("\n\n" + table));
    EXPECT_EQ(Archive({"show", "3", "--format", "json"}),
              Archive({"show", "1", "--format", "json"}));

    std::ofstream("empty.txt").close();
    EXPECT_EQ(Archive({"import", "empty.txt"}, 2), "") << "a refused file is named on stderr only";
    EXPECT_THAT(CliProcess::Err(), HasSubstr("empty.txt: holds no fluorescence data"));

    // A data file's wells come from the positions named, as for analyse.
    EXPECT_EQ(Archive({"import", data, "--positions", "missing.ini"}, 2), "");
    EXPECT_THAT(CliProcess::Err(), HasSubstr("missing.ini: does not exist"));

    Archive({"show", "99"}, 2);
    EXPECT_THAT(CliProcess::Err(), HasSubstr("the archive holds no run 99"));
    // The first is too large for a 64-bit number, ids start at 1, and "1x" has text after its
    // digits. They fail as command-line mistakes, while 99 above is a proper id that the archive
    // does not hold, with status 2.
    for (const char* id : {"99999999999999999999", "0", "1x"}) {
        EXPECT_GT(RunCliToEnd({"archive", "show", id, "--archive", ArchiveUrl()}), 100) << id;
        EXPECT_THAT(CliProcess::Err(), HasSubstr("is no run id")) << id;
    }
}

// A file imported once is not imported again by mistake: it is named with its run and
// skipped, unless --again. A run's own data file is its run already.
TEST_P(ArchiveCommand, AFileIsImportedOnceUnlessAgain) {
    ArchivedShortRun(3);
    const std::string data = OutFile("Fluorescence_Data_").string();
    // Skipping is no failure: the status is 0, stdout stays empty and the note goes to stderr, so
    // a script that reads the imported runs from stdout sees none.
    EXPECT_EQ(Archive({"import", data}), "");
    EXPECT_THAT(CliProcess::Err(), HasSubstr(data + " is archived already as run 1"));
    std::filesystem::copy_file(data, "copy.txt");
    // The copy has the same content under another name, and run 1 does not keep it out. Once it is
    // in, the original too is reported as run 2, so the run named for a file can change with later
    // imports.
    EXPECT_EQ(Archive({"import", "copy.txt"}), "copy.txt: run 2\n");
    EXPECT_EQ(Archive({"import", data, "copy.txt"}), "");
    EXPECT_THAT(CliProcess::Err(), HasSubstr(data + " is archived already as run 2"));
    EXPECT_THAT(CliProcess::Err(), HasSubstr("copy.txt is archived already as run 2"));
    EXPECT_EQ(Archive({"import", "copy.txt", "--again"}), "copy.txt: run 3\n");
    EXPECT_THAT(Archive({"list"}), HasSubstr("\n3,"));
}

// A correction is kept with who, when, why and the old value; show and export give the
// current values, and the run's data file, whatever its plate file says now, is still the run.
TEST_P(ArchiveCommand, ACorrectionKeepsItsTrailAndTheExportsFollowIt) {
    // The spaces around the name are dropped before it is stored, as the list below shows.
    ArchivedShortRun(3, {"--operator", " Ann Lee "});
    EXPECT_THAT(Archive({"list"}), HasSubstr(",Ann Lee,"));
    // Counts values, not commands: name, type and quantity here, then name, comment and run name
    // in the second correction.
    EXPECT_EQ(Archive({"amend", "1", "--well", "2", "--name", "Std A", "--type", "std",
                       "--quantity", "1e5", "--reason", "typo on the sheet", "--operator", "bob"}),
              "run 1: 3 value(s) corrected\n");
    EXPECT_EQ(Archive({"amend", "1", "--well", "2", "--name", "Std B", "--comment", "lid re-seated",
                       "--run-name", "Plate 7", "--reason", "second look", "--operator", "cy"}),
              "run 1: 3 value(s) corrected\n");

    // One row for each corrected value. The place is the well, and empty for what belongs to the
    // whole run. The second name change has "Std A" as its old value, not the empty one from the
    // start, so the trail can be followed step by step.
    const std::string history = Archive({"show", "1", "--history"});
    EXPECT_THAT(history, StartsWith("at,operator,reason,field,place,old,new\n"));
    for (const char* line :
         {",bob,typo on the sheet,name,2,,Std A\n", ",bob,typo on the sheet,type,2,unkn,std\n",
          ",bob,typo on the sheet,quantity,2,,1e+05\n", ",cy,second look,name,2,Std A,Std B\n",
          ",cy,second look,comment,,,lid re-seated\n", ",cy,second look,run name,,,Plate 7\n"})
        EXPECT_THAT(history, HasSubstr(line));
    const std::string show = Archive({"show", "1"});
    EXPECT_THAT(show, HasSubstr("\nname: Plate 7\ncomment: lid re-seated\n"));

    Archive({"export", "1", "--csv", "archived.csv"});
    EXPECT_THAT(FileText("archived.csv"), HasSubstr("Std B"));
    const std::string data = OutFile("Fluorescence_Data_").string();
    // The values that hold after both corrections: the name from the second, the type and quantity
    // from the first, which the second left alone.
    std::ofstream("samples.csv") << "2,Std B,std,1e5\n";
    ASSERT_EQ(RunCliToEnd({"export", data, "--samples", "samples.csv", "--csv", "exported.csv"}), 0)
        << CliProcess::Err();
    EXPECT_EQ(FileText("archived.csv"), FileText("exported.csv"));

    // Overwrites the plate file that goes with the data file. The import must still know the run,
    // so the plate's content cannot be part of what identifies it.
    std::ofstream(PlateFilePath(data)) << "1,Other,unkn,\n";
    EXPECT_EQ(Archive({"import", data}), "");
    EXPECT_THAT(CliProcess::Err(), HasSubstr(data + " is archived already as run 1"));
}

// A correction that breaks a rule is refused whole, and the trail stays as it was.
TEST_P(ArchiveCommand, ARefusedCorrectionChangesNothing) {
    ArchivedShortRun(3);
    struct Case {
        std::vector<std::string> options;
        const char* problem;
        bool usage = false; // refused by the command line itself
    };
    const Case cases[] = {
        {{"--well", "2", "--type", "std", "--reason", "r"}, "needs a positive quantity"},
        {{"--well", "17", "--name", "x", "--reason", "r"}, "has no well 17"},
        {{"--comment", "x", "--reason", " "}, "the reason is empty"},
        {{"--comment", "x", "--reason", "r", "--operator", " "},
         "the operator's name is empty",
         true},
        {{"--comment", "x"}, "--reason is required", true},
        {{"--well", "2", "--reason", "r"}, "--name, --type or --quantity", true},
        {{"--reason", "r"}, "--well, --run-name or --comment", true},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments{"archive", "amend", "1", "--archive", ArchiveUrl()};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const int status = RunCliToEnd(arguments);
        // Options that are missing or empty are refused by the command line with a status above
        // 100; values that only the run or the plate can judge, such as well 17, give 2.
        if (c.usage)
            EXPECT_GT(status, 100) << c.problem;
        else
            EXPECT_EQ(status, 2) << c.problem;
        EXPECT_THAT(CliProcess::Err(), HasSubstr(c.problem));
    }
    // Only the header is left, so none of the refused corrections wrote even a part of its values.
    EXPECT_EQ(Archive({"show", "1", "--history"}), "at,operator,reason,field,place,old,new\n");
}

// Only import and the runs write to an archive: the commands that read it refuse one that is
// not there, and leave no file or folder behind.
TEST(ArchiveReaders, RefuseAMissingArchiveAndCreateNothing) {
    testing::WorkingFolder folder{testing::WorkingFolder::Contents::InstalledAssets};
    // amend is among them although it writes: it corrects a run that must exist already, so it has
    // no reason to create an archive.
    const std::vector<std::vector<std::string>> readers = {
        {"archive", "list"},
        {"archive", "show", "1"},
        {"archive", "export", "1", "--csv", "out.csv"},
        {"archive", "instrument", "T-24-117"},
        {"archive", "amend", "1", "--comment", "c", "--reason", "r"}};
    for (const char* archive : {"typo.sqlite", "missing/folder/archive.sqlite", ""}) {
        // Each command is copied, since the archive option is appended to it; by reference, the
        // next round would carry the option twice.
        for (std::vector<std::string> arguments : readers) {
            // The empty name stands for giving no --archive at all, so the archive the program
            // takes by default is tried too.
            if (*archive != '\0')
                arguments.insert(arguments.end(), {"--archive", archive});
            SCOPED_TRACE(arguments[1] + " " + archive);
            EXPECT_EQ(RunCliToEnd(arguments), 2);
            EXPECT_THAT(CliProcess::Err(), HasSubstr("there is no archive"));
        }
    }
    EXPECT_FALSE(std::filesystem::exists("typo.sqlite"));
    EXPECT_FALSE(std::filesystem::exists("missing"));
    EXPECT_FALSE(std::filesystem::exists("archive.sqlite"));
    EXPECT_FALSE(std::filesystem::exists("out.csv"));
}

} // namespace
} // namespace tavrion
