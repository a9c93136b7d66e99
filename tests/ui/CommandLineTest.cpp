/*
 * Checks how the program's arguments become a CommandLine. ParseCommandLine takes the whole list
 * with the program name first and returns the options, or a text in error; a help request is
 * reported even beside an error. Options that were not given keep their defaults: a speed of 1 and
 * empty names.
 */
#include "ui/CommandLine.h"

#include <gtest/gtest.h>

namespace tavrion::ui {
namespace {

// In rows that expect an error, the simulator, speed and trace values are fillers that are not
// compared; help still is.
struct Case {
    QStringList arguments;
    bool simulator;
    int simSpeed;
    QString traceFile;
    bool help;
    bool error;
};

TEST(CommandLineTest, ReadsTheOptionsAndRefusesWhatItDoesNotKnow) {
    const Case cases[] = {
        {{}, false, 1, "", false, false},
        {{"--simulator"}, true, 1, "", false, false},
        {{"--simulator", "--sim-speed", "20", "--trace", "run.trace"},
         true,
         20,
         "run.trace",
         false,
         false},
        {{"--trace=usb.txt"}, false, 1, "usb.txt", false, false},
        {{"--help"}, false, 1, "", true, false},
        // Help answers even beside an option it does not know (Qt's own, before Qt took them).
        {{"-platform", "offscreen", "--help"}, false, 0, "", true, true},
        {{"--sim-speed", "0"}, false, 0, "", false, true},
        {{"--sim-speed", "10001"}, false, 0, "", false, true},
        {{"--sim-speed", "fast"}, false, 0, "", false, true},
        {{"--sim-speed"}, false, 0, "", false, true},
        {{"--simulate"}, false, 0, "", false, true},
        {{"run.txt", "other.txt"}, false, 0, "", false, true},
    };
    for (const Case& c : cases) {
        // The program name goes in front because the first entry is not read as an argument;
        // without it the first option would be passed over.
        const CommandLine line = ParseCommandLine(QStringList{"tavrion"} + c.arguments);
        const std::string arguments = c.arguments.join(' ').toStdString();
        EXPECT_EQ(!line.error.isEmpty(), c.error) << arguments;
        EXPECT_EQ(line.help, c.help) << arguments;
        if (c.error)
            continue;
        EXPECT_EQ(line.simulator, c.simulator) << arguments;
        EXPECT_EQ(line.simSpeed, c.simSpeed) << arguments;
        EXPECT_EQ(line.traceFile, c.traceFile) << arguments;
    }
}

TEST(CommandLineTest, ScenarioNamesTheVirtualInstrumentsPlate) {
    EXPECT_EQ(ParseCommandLine({"tavrion", "--simulator", "--scenario", "plate.json"}).scenarioFile,
              "plate.json");
    EXPECT_TRUE(ParseCommandLine({"tavrion"}).scenarioFile.isEmpty());
    // An option that takes a value is refused when none follows.
    EXPECT_FALSE(ParseCommandLine({"tavrion", "--scenario"}).error.isEmpty());
}

// As the desktop entry's %f gives it: the file opens in the curve window.
TEST(CommandLineTest, AFileNamesTheDataFileToOpen) {
    // An argument that belongs to no option is the data file; one is accepted, two are refused in
    // the table above.
    EXPECT_EQ(ParseCommandLine({"tavrion", "--simulator", "ImgData/run.txt"}).dataFile,
              "ImgData/run.txt");
    EXPECT_TRUE(ParseCommandLine({"tavrion"}).dataFile.isEmpty());
}

TEST(CommandLineTest, ArchiveNamesTheRunArchive) {
    // The archive's address is handed on as written, not taken apart here.
    EXPECT_EQ(ParseCommandLine({"tavrion", "--archive", "postgresql://lab@db/runs"}).archive,
              "postgresql://lab@db/runs");
    EXPECT_TRUE(ParseCommandLine({"tavrion"}).archive.isEmpty());
}

} // namespace
} // namespace tavrion::ui
