/*
 * Drives the dialog's two text saves, the report and the pixel output, and compares what lands on
 * disk with the page's text. A test queues paths in the toolkit's chosenFiles, calls the page's
 * handler, then checks the recorded chooser requests, any messages shown and the file itself. The
 * paths are relative, so they resolve against the current directory; folder is declared first and
 * so outlives the dialog.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "shell/CTavrionDlg.h"
#include "support/FakeToolkit.h"
#include "support/ScriptedBackend.h"
#include "support/WorkingFolder.h"

namespace tavrion {
namespace {

class PageTextFileTest : public ::testing::Test {
  protected:
    testing::WorkingFolder folder;
    testing::FakeToolkit toolkit;
    testing::ScriptedBackend backend;
    CTavrionDlg dlg{toolkit, backend};
};

TEST_F(PageTextFileTest, ReportIsSuggestedUnderTheSystemIdAndReplacesTheFile) {
    dlg.Calibration.SystemIdText = "B-12-34";
    dlg.Gra.ReportText = "Optical system test pass!\r\n";
    // At 33 characters against the report's 27, a write that failed to truncate would leave a
    // tail. The temporary stream closes at the end of this statement, before OnReport opens the
    // file.
    std::ofstream("chosen.txt") << "an older and much longer report\r\n";
    toolkit.chosenFiles = {"chosen.txt"};
    dlg.Gra.OnReport();
    ASSERT_EQ(toolkit.fileRequests.size(), 1U);
    const FileChooserRequest& request = toolkit.fileRequests[0];
    EXPECT_TRUE(request.save);
    EXPECT_EQ(request.defaultName, "Report_B-12-34");
    EXPECT_EQ(request.defaultExtension, ".txt");
    EXPECT_EQ(request.filter, "Text(*.txt)|*.txt|Word doc(*.doc)|*.doc|All Files(*.*)|*.*||");
    EXPECT_TRUE(request.overwritePrompt);
    EXPECT_EQ(testing::FileText("chosen.txt"), "Optical system test pass!\r\n");
}

TEST_F(PageTextFileTest, SaveDataWritesThePixelOutputOrNothing) {
    dlg.Gra.PixelOutputText = "\r\nChip#1\r\n100 100  0\r\n";
    dlg.Gra.OnSaveData(); // cancelled
    // One answer is used per save, in order. The second lies in a folder that does not exist, so
    // opening it fails.
    toolkit.chosenFiles = {"pixels.txt", "missing/pixels.txt"};
    dlg.Gra.OnSaveData();
    EXPECT_EQ(testing::FileText("pixels.txt"), dlg.Gra.PixelOutputText);
    EXPECT_TRUE(toolkit.shown.empty());

    dlg.Gra.OnSaveData();
    EXPECT_EQ(toolkit.ShownTexts(), std::vector<std::string>{"Can't write missing/pixels.txt"});
    EXPECT_EQ(toolkit.fileRequests.size(), 3U);
    // A failed save that created its folder would make this 3.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."),
                            std::filesystem::directory_iterator()),
              2)
        << "ImgData and pixels.txt only";
}

} // namespace
} // namespace tavrion
