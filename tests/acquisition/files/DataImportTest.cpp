/*
 * Presses the import command against a small data file and checks the series it fills, the file
 * chooser requests and the messages shown. The fixture wires a DataImport to a fake toolkit, a run
 * state and a load target; each test queues the paths the user would choose and calls ImportData.
 * With step mode on, one call loads one capture and leaves the file open for the next; with it
 * off, one call loads the whole file.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "acquisition/files/DataFileText.h"
#include "acquisition/files/DataImport.h"
#include "link/RunProgress.h"
#include "support/FakeToolkit.h"
#include "support/WorkingFolder.h"

namespace tavrion {
namespace {

using List = WellSeries::List;

// Member order matters here: `import` is built from the members above it, and `path` from the
// folder. The constructor body runs after all of them exist, so it can already write to `path`.
class DataImportTest : public ::testing::Test {
  protected:
    DataImportTest() {
        positions.cells[0][0] = {{0, 0}};
        // Two captures of channel 1.
        std::ofstream(path, std::ios::binary)
            << testing::FrameBlockText(1, testing::DarkFrameWith({{0, 0, 110}}))
            << testing::FrameBlockText(1, testing::DarkFrameWith({{0, 0, 120}}));
    }

    testing::WorkingFolder folder;
    testing::FakeToolkit toolkit;
    RunProgress run;
    PixelFrame frame{};
    WellSeries wells;
    DataPositions positions;
    // The import must see later changes to this pointer and to `nWells`, because a test swaps both
    // after `import` is made.
    DataPositions* table = &positions;
    int nWells = 1;
    DataImport import{toolkit, run, {frame, wells, table, nWells}};
    std::string path = (folder.Path() / "ImgData" / "Fluorescence_Data_run.txt").string();
};

TEST_F(DataImportTest, StepModeLoadsOneCapturePerPressUntilTheFileEnds) {
    toolkit.chosenFiles = {path, path};
    const auto first = import.ImportData(true);
    EXPECT_EQ(first.chosenPath, path);
    EXPECT_TRUE(first.loaded);
    // The pixel is 10 above the dark value of 100. The first capture enters an empty series twice,
    // later ones once, hence 10, 10 and then 20.
    EXPECT_EQ(wells.Values(1, 0), (List{10, 10}));
    EXPECT_TRUE(import.StepFileOpen());

    const auto second = import.ImportData(true);
    EXPECT_FALSE(second.chosenPath) << "the next step reads on without asking";
    EXPECT_TRUE(second.loaded);
    EXPECT_EQ(wells.Values(1, 0), (List{10, 10, 20}));
    EXPECT_FALSE(import.StepFileOpen());

    import.ImportData(true);
    EXPECT_EQ(toolkit.fileRequests.size(), 2U) << "at the file's end the next press asks again";
    EXPECT_EQ(wells.Values(1, 0), (List{10, 10})) << "cleared, then the first capture";
    const FileChooserRequest& request = toolkit.fileRequests.front();
    EXPECT_FALSE(request.save);
    EXPECT_EQ(request.filter, "Text File(*.txt)|*.txt|Data File(*.dat)|*.dat||");
}

TEST_F(DataImportTest, WithoutStepModeEveryLoadStartsFromClearedSeries) {
    toolkit.chosenFiles = {path, path};
    import.ImportData(false);
    EXPECT_TRUE(import.ImportData(false).loaded);
    // Without the clearing, the second load would add to the three entries of the first.
    EXPECT_EQ(wells.Values(1, 0), (List{10, 10, 20}));
    EXPECT_TRUE(toolkit.shown.empty());
}

TEST_F(DataImportTest, ReadsWithTheDataPositionsInForceAtTheTimeOfTheImport) {
    DataPositions flash; // what a flash read installs after the window was made
    // The same pixel now belongs to well 1 of channel 1 instead of well 0, so values under well 1
    // prove that the new table was used.
    flash.cells[0][1] = {{0, 0}};
    table = &flash;
    nWells = 2;
    toolkit.chosenFiles = {path};
    ASSERT_TRUE(import.ImportData(false).loaded);
    EXPECT_EQ(wells.Values(1, 1), (List{10, 10, 20}));
}

// A capture the run never finished is no capture: the step that meets it adds nothing and
// warns as for any part of the file that was not read.
TEST_F(DataImportTest, StepModeLeavesOutACaptureWithoutRowsAndWarns) {
    std::ofstream(path, std::ios::binary | std::ios::app) << "\r\nChip#1\r\n";
    toolkit.chosenFiles = {path};
    import.ImportData(true);
    import.ImportData(true);
    EXPECT_TRUE(toolkit.shown.empty());
    // A step that adds no value still counts as loaded; the warning alone tells the user.
    EXPECT_TRUE(import.ImportData(true).loaded);
    EXPECT_FALSE(import.StepFileOpen());
    EXPECT_EQ(wells.Values(1, 0), (List{10, 10, 20}));
    ASSERT_EQ(toolkit.shown.size(), 1U);
    EXPECT_EQ(toolkit.shown.front().icon, MessageIcon::Warning);
    EXPECT_EQ(toolkit.shown.front().text, "Parts of the data file were not read:\n"
                                          "- a channel block without rows was left out (line 30)");
}

TEST_F(DataImportTest, RefusesDuringARunAndSaysWhenTheFileCannotBeOpened) {
    // A value to be lost: the refused import shows no chooser, and the failed opening further down
    // finds the series emptied.
    wells.AppendValue(1, 0, 5.0);
    run.CycleCount = 1;
    toolkit.chosenFiles = {path};
    EXPECT_FALSE(import.ImportData(false).loaded);
    EXPECT_TRUE(toolkit.fileRequests.empty());
    EXPECT_EQ(
        toolkit.ShownTexts(),
        std::vector<std::string>{"No loading fluorescence data when temp cycle in progress!"});

    run.CycleCount = 0;
    toolkit.chosenFiles = {path + ".missing"};
    const auto outcome = import.ImportData(false);
    EXPECT_FALSE(outcome.loaded);
    EXPECT_EQ(outcome.chosenPath, path + ".missing");
    EXPECT_EQ(toolkit.ShownTexts().back(), "File open failure.");
    EXPECT_TRUE(wells.Values(1, 0).empty()) << "cleared before the file was opened";

    // The one queued path was used up by the call before, so this request gets no file.
    EXPECT_FALSE(import.ImportData(false).chosenPath) << "cancelled";
}

} // namespace
} // namespace tavrion
