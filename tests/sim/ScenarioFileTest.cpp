/*
 * Checks how a plate scenario in JSON becomes a usable plate, even when the text is wrong. Reading
 * gives one result that carries both the scenario and the list of problems, so a test can see what
 * was complained about and what was kept regardless. Short JSON texts cover the reading itself,
 * while real files in a working folder cover the choice of source and the fall-back to the
 * built-in plate. Channels and wells count from 1 in the JSON and the messages but from 0 in the
 * wells array.
 */
#include "sim/ScenarioFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/UnreadablePaths.h"
#include "support/WorkingFolder.h"

namespace tavrion::sim {
namespace {

struct ProblemCase {
    const char* name;
    const char* text;
    // Compared with the start of the first problem, so a message may go on with details that the
    // table leaves open.
    const char* problem; // empty: none
    bool wellKept;       // whether channel 1 well 2 was read
};

// A bad channel or well number drops the entry, as it then has no place on the plate, while a bad
// or unknown other member leaves the well in. A text refused as a whole keeps nothing, even where
// it lists a good well, as in the row with seed given twice. The three huge numbers lie above
// 9223372036854775807, the largest signed 64-bit value; 18446744073709551615 would turn into -1 in
// that type.
const ProblemCase ProblemCases[] = {
    {"a well in full",
     R"({"wells": [{"channel": 1, "well": 2, "baseline": 3, "amplitude": 4, "midpoint": 5,
                    "slope": 6, "tm": 80, "melt_width": 2}]})",
     "", true},
    {"unknown top member", R"({"sede": 7, "wells": [{"channel": 1, "well": 2}]})",
     "plate.json: unknown member \"sede\"", true},
    {"unknown member of a well", R"({"wells": [{"channel": 1, "well": 2, "amplitud": 9}]})",
     "plate.json, wells[0]: unknown member \"amplitud\"", true},
    {"channel outside 1-4", R"({"wells": [{"channel": 5, "well": 2}]})",
     "plate.json, wells[0]: \"channel\" is not a whole number from 1 to 4", false},
    {"well outside 1-16", R"({"wells": [{"channel": 1, "well": 17}]})",
     "plate.json, wells[0]: \"well\" is not a whole number from 1 to 16", false},
    {"well missing", R"({"wells": [{"channel": 1}]})", "plate.json, wells[0]: \"well\" is missing",
     false},
    {"number given as text", R"({"wells": [{"channel": 1, "well": 2, "slope": "0.5"}]})",
     "plate.json, wells[0]: \"slope\" is not a number", true},
    {"entry given twice",
     R"({"wells": [{"channel": 1, "well": 2}, {"channel": 1, "well": 2, "baseline": 9}]})",
     "plate.json, wells[1]: channel 1 well 2 was given before; this entry is left out", true},
    {"entry not an object", R"({"wells": [3]})", "plate.json, wells[0]: not an object", false},
    {"wells not an array", R"({"wells": {"channel": 1}})", "plate.json: \"wells\" is not an array",
     false},
    {"negative noise", R"({"noise": -1})", "plate.json: \"noise\" cannot be below 0", false},
    {"melt width zero", R"({"wells": [{"channel": 1, "well": 2, "melt_width": 0}]})",
     "plate.json, wells[0]: \"melt_width\" must be above 0", true},
    {"seed not whole", R"({"seed": 1.5})",
     "plate.json: \"seed\" is not a whole number from 0 to 4294967295", false},
    {"seed beyond 64 bits", R"({"seed": 9382473034410034410})",
     "plate.json: \"seed\" is not a whole number from 0 to 4294967295", false},
    {"channel beyond 64 bits", R"({"wells": [{"channel": 18446744073709551615, "well": 2}]})",
     "plate.json, wells[0]: \"channel\" is not a whole number from 1 to 4", false},
    {"well beyond 64 bits", R"({"wells": [{"channel": 1, "well": 10000000000000000000}]})",
     "plate.json, wells[0]: \"well\" is not a whole number from 1 to 16", false},
    {"no JSON object", R"([1, 2])", "plate.json: not a plate scenario", false},
    {"broken JSON", R"({"wells": [)", "plate.json: not a plate scenario", false},
    {"member given twice", R"({"seed": 1, "wells": [{"channel": 1, "well": 2}], "seed": 2})",
     "plate.json: not a plate scenario", false},
};

TEST(ScenarioFileTest, NamesTheFileAndTheEntryOfEachProblem) {
    for (const auto& c : ProblemCases) {
        SCOPED_TRACE(c.name);
        const ScenarioReading reading = ReadPlateScenario(c.text, "plate.json");
        if (std::string(c.problem).empty()) {
            EXPECT_TRUE(reading.problems.empty());
        } else {
            // Ends the test when a case reports nothing, because front() on an empty vector is
            // undefined.
            ASSERT_FALSE(reading.problems.empty());
            // With a start position of 0, rfind can match at the very beginning and nowhere else,
            // which makes this a starts-with test.
            EXPECT_EQ(reading.problems.front().rfind(c.problem, 0), 0u) << reading.problems.front();
        }
        // Checked after both branches, as a problem and a kept well do not exclude each other:
        // with slope given as text the message appears and the well is still there.
        EXPECT_EQ(reading.scenario.wells[0][1].has_value(), c.wellKept);
    }
}

TEST(ScenarioFileTest, ReadsEveryMemberAndDefaultsTheMissingOnes) {
    const ScenarioReading reading = ReadPlateScenario(
        R"({"seed": 9, "noise": 1.5, "wells": [
              {"channel": 2, "well": 16, "baseline": 3, "amplitude": 4, "midpoint": 5, "slope": 6,
               "tm": 80, "melt_width": 2},
              {"channel": 4, "well": 1, "baseline": 7}]})",
        "plate.json");
    // The wells are dereferenced below without a check, so a reading with problems has to end the
    // test here.
    ASSERT_TRUE(reading.problems.empty());
    EXPECT_EQ(reading.scenario.seed, 9u);
    EXPECT_EQ(reading.scenario.noise, 1.5);
    const WellCurve& full = *reading.scenario.wells[1][15];
    EXPECT_EQ(full.baseline, 3);
    EXPECT_EQ(full.amplitude, 4);
    EXPECT_EQ(full.midpoint, 5);
    EXPECT_EQ(full.slope, 6);
    EXPECT_EQ(full.tm, 80);
    EXPECT_EQ(full.meltWidth, 2);
    const WellCurve& flat = *reading.scenario.wells[3][0];
    EXPECT_EQ(flat.amplitude, 0);
    EXPECT_FALSE(flat.tm);
    // Signal counts channel and well from 1, so 4, 1 is the entry at wells[3][0]. Its amplitude is
    // 0 and it has no tm, which leaves the baseline of 7 with or without a temperature. The result
    // is exact although the scenario's noise is 1.5, so Signal itself adds no noise.
    EXPECT_EQ(reading.scenario.Signal(4, 1, {12, std::nullopt}), 7);
    EXPECT_EQ(reading.scenario.Signal(4, 1, {1, 90.0}), 7);
    EXPECT_EQ(reading.scenario.Signal(3, 1, {1, std::nullopt}), 0) << "not listed";
}

TEST(ScenarioFileTest, DefaultPlateIsTheAssetAndHoldsTheDilutionSeries) {
    std::ifstream asset(std::filesystem::path(TAVRION_ASSETS_DIR) / DefaultScenarioFileName);
    // The braces matter: with round brackets this line would declare a function instead of reading
    // the file.
    const std::string text{std::istreambuf_iterator<char>(asset), std::istreambuf_iterator<char>()};
    // The asset and the text built into the program must stay identical, so a change to one has to
    // be made in the other as well.
    EXPECT_EQ(text, BuiltInScenarioText());
    const ScenarioReading reading = ReadPlateScenario(text, "Scenario.json");
    EXPECT_TRUE(reading.problems.empty());
    const PlateScenario& plate = BuiltInPlateScenario();
    // The two ends of the series: the midpoint moves from 20 in well 1 to 34 in well 14. Less
    // template gives a later midpoint.
    EXPECT_EQ(plate.wells[0][0]->midpoint, 20.0);
    EXPECT_EQ(plate.wells[0][13]->midpoint, 34.0);
    EXPECT_EQ(plate.wells[0][14]->amplitude, 0) << "no-template control";
    EXPECT_TRUE(plate.wells[1][0]->tm) << "internal control in HEX";
    // The ROX well's cells (four per well) go past the saturation guard's 3300 on the way up.
    EXPECT_GT(100 + CurveValue(*plate.wells[2][0], {40, std::nullopt}) / 4, 3300);
}

TEST(ScenarioFileTest, TakesTheGivenFileThenTheWorkingFoldersThenTheBuiltInPlate) {
    testing::WorkingFolder folder;
    const auto write = [](const std::filesystem::path& path, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the next load reads it.
        std::ofstream(path) << text;
    };
    // The baseline tells the sources apart: 300 is the built-in plate, 11 the working folder's
    // file and 22 the named one. A missing well gives -1, which matches none of them.
    const auto baseline = [](const ScenarioReading& reading) {
        return reading.scenario.wells[0][0] ? reading.scenario.wells[0][0]->baseline : -1.0;
    };
    const ScenarioReading builtIn = LoadPlateScenario({}, folder.Path());
    EXPECT_EQ(baseline(builtIn), 300) << "built-in";
    EXPECT_EQ(builtIn.problemCount, 0u) << "the built-in plate is no problem to warn of";
    EXPECT_EQ(builtIn.ProblemLine(), "");
    write(folder.Path() / "Scenario.json",
          R"({"wells": [{"channel": 1, "well": 1, "baseline": 11}]})");
    EXPECT_EQ(baseline(LoadPlateScenario({}, folder.Path())), 11);
    write(folder.Path() / "mine.json", R"({"wells": [{"channel": 1, "well": 1, "baseline": 22}]})");
    // Scenario.json still lies in the folder, so 22 rather than 11 shows that a named file goes
    // first.
    EXPECT_EQ(baseline(LoadPlateScenario(folder.Path() / "mine.json", folder.Path())), 22);

    // A named file that is missing leads straight to the built-in plate. The folder's
    // Scenario.json with its 11 is not tried, as the 300 below shows.
    const ScenarioReading missing = LoadPlateScenario(folder.Path() / "none.json", folder.Path());
    EXPECT_EQ(baseline(missing), 300);
    // One problem gives the cause, the other says which plate is used instead.
    ASSERT_EQ(missing.problems.size(), 2u);
    EXPECT_NE(missing.problems[0].find("none.json: does not exist"), std::string::npos);
}

TEST(ScenarioFileTest, APathThatIsNoReadableFileGivesTheBuiltInPlateAndIsNamed) {
    testing::WorkingFolder folder;
    std::vector<testing::UnreadablePath> paths = testing::UnreadablePaths();
    paths.push_back({"oversize", testing::OversizeFile()});
    for (const auto& [kind, path] : paths) {
        SCOPED_TRACE(kind);
        const ScenarioReading reading = LoadPlateScenario(path, folder.Path());
        ASSERT_EQ(reading.problems.size(), 2u);
        EXPECT_EQ(reading.problems[0].rfind(path.string() + ": ", 0), 0u) << reading.problems[0];
        EXPECT_EQ(reading.problems[1], path.string() + ": the built-in plate is used instead");
        EXPECT_TRUE(reading.scenario.wells[0][0].has_value());
        // The scenario holds a usable plate here, so it cannot tell a caller that the file was not
        // read; the empty document does.
        EXPECT_FALSE(reading.document) << "named on a command line, it is refused";
    }
}

TEST(ScenarioFileTest, DeepNestingIsNoPlateAndAFloodOfProblemsIsCut) {
    // The brackets balance, so this is well-formed JSON, and the depth must end in one ordinary
    // problem.
    const ScenarioReading nested =
        ReadPlateScenario(std::string(1000, '[') + std::string(1000, ']'), "plate.json");
    EXPECT_FALSE(nested.document);
    ASSERT_EQ(nested.problems.size(), 1u);
    EXPECT_EQ(nested.problems[0].rfind("plate.json: not a plate scenario", 0), 0u);

    std::string wells = R"({"wells": [3)";
    for (int i = 1; i < 1000; ++i)
        wells += ", 3";
    const ScenarioReading flood = ReadPlateScenario(wells + "]}", "plate.json");
    // Of the 1000 bad entries the first 20 are named, and one closing line counts the other 980.
    ASSERT_EQ(flood.problems.size(), 21u);
    EXPECT_EQ(flood.problems[19], "plate.json, wells[19]: not an object");
    EXPECT_EQ(flood.problems[20], "plate.json: ... and 980 more");
}

} // namespace
} // namespace tavrion::sim
