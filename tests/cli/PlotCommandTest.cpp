/*
 * Writes experiment and data files, has tavrion-cli plot them and judges the pictures by their PNG
 * header and file size, not by their pixels. The fixture prepares an amplification and a melt in
 * its working folder, and the tests share the name out.png, removing it where an older picture
 * could hide a failure. Refusals are told apart by exit status: over 100 for a bad option, 2 for
 * input that cannot be used and 4 for an output that cannot be written.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "CliProcess.h"
#include "acquisition/files/DataFileText.h"
#include "thermal/configuration/ExperimentJson.h"

namespace tavrion {
namespace {

using testing::CliProcess;
using testing::FileText;
using testing::RunCliToEnd;

// Wells 1, 2 and 16 amplify in FAM and HEX over 40 captures, each taken at 72 degC, or for a
// melt the same curves falling over a ramp from 60 to 95 degC.
void WriteExperiment(const std::string& path, bool melt) {
    WellSeries wells;
    // Counting from 0 to 40 gives 41 values, one more than the captures.
    for (int i = 0; i <= 40; ++i)
        for (int well : {0, 1, 15}) {
            // A logistic curve with its midpoint at 22 for well index 0 and 25 for index 1. At the
            // midpoint the rise is 1500, so channel 1 holds 800 + 1500 = 2300 and channel 2 holds
            // 500 + 750 = 1250.
            const double rise = 3000 / (1 + std::exp(-0.5 * (i - 22 - 3 * well)));
            wells.Values(1, well).push_back(800 + rise);
            wells.Values(2, well).push_back(500 + rise / 2);
        }
    // The melt ramp ends at 60 + 0.875 * 40 = 95.
    for (int i = 0; i <= 40; ++i)
        wells.Temperatures(1).push_back(melt ? 60 + 0.875 * i : 72.0);
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before a program reads it.
    std::ofstream(path) << FormatExperiment(ExperimentSettings{}, &wells, 16);
}

// Width and height from the PNG header, or nothing when the file is no PNG.
std::optional<std::pair<int, int>> PngSize(const std::string& path) {
    const std::string bytes = FileText(path);
    // Up to the end of the height a PNG takes 24 bytes: 8 of signature, 4 of chunk length, 4 of
    // chunk type, then width and height of 4 each. Checking the size first keeps be32 inside the
    // string.
    if (bytes.size() < 24 || !bytes.starts_with("\x89PNG\r\n\x1a\n"))
        return std::nullopt;
    // PNG stores numbers with the highest byte first: 00 00 02 80 gives 2 * 256 + 128 = 640. The
    // cast to unsigned char matters for bytes such as 80, which as a negative char would set the
    // higher bits as well.
    const auto be32 = [&](std::size_t at) {
        int value = 0;
        for (std::size_t i = at; i < at + 4; ++i)
            value = value << 8 | static_cast<unsigned char>(bytes[i]);
        return value;
    };
    return std::pair{be32(16), be32(20)};
}

class PlotCommand : public ::testing::Test {
  protected:
    // The folder member is initialised before this body runs, so it is in place when the two files
    // are written under their relative names.
    PlotCommand() {
        WriteExperiment("run.json", false);
        WriteExperiment("melt.json", true);
    }
    testing::WorkingFolder folder;
};

TEST_F(PlotCommand, WritesAPngOfTheSizeAskedAndSaysNothingElse) {
    unsetenv("XDG_RUNTIME_DIR"); // as on a console without a login session
    struct Case {
        const char* file;
        std::vector<std::string> options;
        std::pair<int, int> size;
    };
    for (const Case& c :
         {Case{"run.json", {}, {1200, 800}},
          Case{"run.json", {"--size", "640x480", "--wells", "1,2", "--channels", "2"}, {640, 480}},
          Case{"melt.json", {"--melt", "--size", "300x200"}, {300, 200}}}) {
        std::vector<std::string> arguments{"plot", c.file, "--png", "out.png"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        // Without this, a command that wrote nothing could pass on the picture of the case before.
        std::filesystem::remove("out.png");
        ASSERT_EQ(RunCliToEnd(arguments), 0) << CliProcess::Err();
        EXPECT_EQ(CliProcess::Err(), "");
        EXPECT_EQ(PngSize("out.png"), c.size) << c.size.first;
        EXPECT_GT(std::filesystem::file_size("out.png"), 1000U) << "more than a blank image";
    }
}

// Well 16 is on a plate of 16 and its curve is drawn: more to the picture than the empty axes of
// well 15, which holds nothing, and is named for it.
TEST_F(PlotCommand, PlotsEveryWellOfThePlateOnALinearOrLogScale) {
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{"--wells", "1,2,16"},
          {"--wells", "16", "--log"},
          {"--wells", "1,16", "--channels", "2", "--log"}}) {
        std::vector<std::string> arguments{"plot", "run.json", "--png", "out.png"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        EXPECT_EQ(RunCliToEnd(arguments), 0) << options[1] << CliProcess::Err();
        EXPECT_EQ(CliProcess::Err(), "");
    }
    ASSERT_EQ(RunCliToEnd({"plot", "run.json", "--png", "16.png", "--wells", "16"}), 0);
    // The range includes both its ends. Wells without values are reported one line each, but the
    // command still succeeds because they are on the plate.
    ASSERT_EQ(RunCliToEnd({"plot", "run.json", "--png", "15.png", "--wells", "14-16"}), 0);
    EXPECT_EQ(CliProcess::Err(), "tavrion-cli: run.json: well 14 has no values in the channels "
                                 "checked, so nothing of it is drawn\n"
                                 "tavrion-cli: run.json: well 15 has no values in the channels "
                                 "checked, so nothing of it is drawn\n");
    // Replaces the picture of the range by one of well 15 alone, so that the sizes compare one
    // curve with no curve.
    ASSERT_EQ(RunCliToEnd({"plot", "run.json", "--png", "15.png", "--wells", "15"}), 0);
    EXPECT_GT(std::filesystem::file_size("16.png"), std::filesystem::file_size("15.png") + 1000);
}

TEST_F(PlotCommand, RefusesWhatTheWindowCannotShow) {
    EXPECT_EQ(RunCliToEnd({"plot", "missing.json", "--png", "out.png"}), 2);
    // A well past the plate, a well below 1, a range that is no number, a range that runs
    // backwards, two scales that exclude each other and a width of nothing.
    for (const std::vector<std::string>& options : {std::vector<std::string>{"--wells", "17"},
                                                    {"--wells", "0"},
                                                    {"--wells", "1-x"},
                                                    {"--wells", "16-9"},
                                                    {"--log", "--melt"},
                                                    {"--size", "0x10"}}) {
        std::vector<std::string> arguments{"plot", "run.json", "--png", "out.png"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        EXPECT_GT(RunCliToEnd(arguments), 100) << options[1];
        // The message has to name the option at fault; for the pair it is enough that it names
        // --log.
        EXPECT_NE(CliProcess::Err().find(options[0]), std::string::npos) << CliProcess::Err();
    }
    // Checked once after the loop: no refusal may have left a picture behind.
    EXPECT_FALSE(std::filesystem::exists("out.png"));
    EXPECT_EQ(RunCliToEnd({"plot", "run.json", "--png", "no-such-folder/out.png"}), 4);
}

// The data positions of a plate of eight wells: well 9 has no box to check.
TEST_F(PlotCommand, RefusesAWellThePlateDoesNotHave) {
    std::ofstream("eight.ini") << "[DATA POSITION]\nCHIP1=B1,E1,H1,K1,B4,E4,H4,K4\n"
                                  "[PLATE CONFIG]\nNWELLS=8\nNCHANNELS=1\n";
    std::ofstream data("data.txt", std::ios::binary);
    for (int capture = 0; capture < 3; ++capture)
        data << testing::FrameBlockText(1, testing::DarkFrameWith({}));
    // Closing writes out what is still buffered, as the program reads the file while this stream
    // object is still in scope.
    data.close();
    const std::vector<std::string> plot{"plot",      "data.txt", "--positions",
                                        "eight.ini", "--png",    "out.png"};
    std::vector<std::string> arguments = plot;
    // Well 8 is the last on this plate, so it shows the limit from the inside before well 9 is
    // tried.
    arguments.insert(arguments.end(), {"--wells", "8"});
    EXPECT_EQ(RunCliToEnd(arguments), 0) << CliProcess::Err();
    // The accepted plot left a picture; it has to go for the last check to say something about the
    // refused one.
    std::filesystem::remove("out.png");
    arguments = plot;
    arguments.insert(arguments.end(), {"--wells", "1,9"});
    EXPECT_EQ(RunCliToEnd(arguments), 2);
    EXPECT_TRUE(CliProcess::Err().ends_with(
        "\ntavrion-cli: data.txt: the plate has 8 wells, so well 9 cannot be plotted\n"))
        << CliProcess::Err() << "(after the warning that no factors are recorded)";
    EXPECT_FALSE(std::filesystem::exists("out.png"));
}

} // namespace
} // namespace tavrion
