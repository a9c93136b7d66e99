/*
 * Exercises the marker tools that show, shift and save the cells each well is read from. The
 * fixture fills the main position table, the page's handlers change or draw it, and the tests look
 * at the table, the recording canvas and the saved file. Two settings steer the handlers: the test
 * checkbox decides whether arrows move anything, and the checked channel decides which cells move.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "FramePageFixture.h"

namespace tavrion::testing {
namespace {

using ::testing::ElementsAre;
using Kind = RecordingCanvas::Kind;

class PositionToolsTest : public FramePageTest {
  protected:
    void SetUp() override {
        // The base set-up has to run first: it connects the router and the canvas that the drawing
        // checks rely on.
        FramePageTest::SetUp();
        imager.ChanChecked = {false, true, false, false}; // channel 2
        calibration.positionValues.NWells = 16;
        DataPositions& table = calibration.mainPositions;
        table.nwells = 16;
        table.nchannels = 2;
        for (std::size_t c = 0; c < 2; ++c)
            for (std::size_t w = 0; w < 16; ++w) {
                // Wells 0-7 start at frame row 0 and wells 8-15 at row 2, each taking two stacked
                // cells. Well 9, for example, gets {2, 1} and {3, 1}.
                const auto row = static_cast<std::uint8_t>(w / 8 * 2);
                const auto column = static_cast<std::uint8_t>(w % 8);
                table.cells[c][w] = {{row, column}, {static_cast<std::uint8_t>(row + 1), column}};
            }
    }

    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& d : canvas.OfKind(Kind::Text))
            texts.push_back(d.text);
        return texts;
    }
    // The markers of the last well drawn: its top cell, then the cell below.
    std::vector<std::string> LastWellTexts() const {
        // Needs at least two texts on the canvas, and a last well of exactly two cells, since one
        // text is drawn per cell.
        const std::vector<std::string> texts = Texts();
        return {texts.end() - 2, texts.end()};
    }

    static std::string Read(const std::string& path) {
        // Binary mode keeps the \r\n pairs intact on platforms that translate line ends, so the
        // comparison sees the bytes as written.
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(PositionToolsTest, MarkersRedrawTheFramesAndMoveOnlyWhileTesting) {
    const auto before = calibration.mainPositions.cells;
    // With the checkbox off, an arrow still repaints the frame but neither shifts cells nor draws
    // markers.
    page.OnMarkerLeft();
    EXPECT_EQ(calibration.mainPositions.cells, before);
    EXPECT_EQ(canvas.OfKind(Kind::Fill).size(), 144U); // channel 2's 12 x 12 frame
    EXPECT_EQ(canvas.OfKind(Kind::Fill).front().square, (CanvasSquare{192, 0, 16}));
    EXPECT_TRUE(Texts().empty());
    EXPECT_EQ(canvas.refreshes, 1);

    page.TestDataPositionChecked = true;
    page.OnTestDataPosition();
    EXPECT_EQ(calibration.mainPositions.cells, before);
    // 16 wells: plate row "a" is wells 0-7, "b" the rest; the top cell names the row.
    const std::vector<std::string> texts = Texts();
    EXPECT_THAT(std::vector<std::string>(texts.begin(), texts.begin() + 4),
                ElementsAre("a", "1", "a", "2"));
    EXPECT_THAT(LastWellTexts(), ElementsAre("b", "8"));

    canvas.drawn.clear();
    page.OnMarkerDown();
    page.OnMarkerRight();
    // Down adds one to each row and right one to each column, taking {0, 0} and {1, 0} to {1, 1}
    // and {2, 1}.
    EXPECT_EQ(calibration.mainPositions.cells[1][0], (std::vector<Cell>{{1, 1}, {2, 1}}));
    EXPECT_EQ(calibration.mainPositions.cells[0][0], before[0][0]); // channel 1 not selected
    page.OnMarkerLeft();
    page.OnMarkerLeft();
    page.OnMarkerUp();
    // Two steps left from column 1 pass 0 and wrap the unsigned byte to 255. The move is not
    // stopped at the frame's edge; saving is what rejects such a cell.
    EXPECT_EQ(calibration.mainPositions.cells[1][0], (std::vector<Cell>{{0, 255}, {1, 255}}));
}

TEST_F(PositionToolsTest, MarkerTextsByPlateSize) {
    struct Case {
        int nwells;
        int well;
        std::vector<std::string> texts; // top cell, then the cell below
    };
    // The number restarts on plate row "b" for 8 wells (after 4) and 16 wells (after 8), but runs
    // on to 10 in the 12-well case. With 4 wells both cells carry the number.
    const Case cases[] = {
        {8, 3, {"a", "4"}},  {8, 4, {"b", "1"}}, {16, 7, {"a", "8"}},
        {16, 9, {"b", "2"}}, {4, 2, {"3", "3"}}, {12, 9, {"b", "10"}},
    };
    page.TestDataPositionChecked = true;
    for (const Case& c : cases) {
        calibration.mainPositions.nwells = static_cast<std::uint8_t>(c.nwells);
        // The table's nwells picks the naming scheme while NWells limits how many wells are drawn,
        // so the well under test becomes the last one.
        calibration.positionValues.NWells = c.well + 1;
        canvas.drawn.clear();
        page.OnTestDataPosition();
        EXPECT_EQ(LastWellTexts(), c.texts) << c.nwells << " wells, well " << c.well;
    }
}

TEST_F(PositionToolsTest, SaveDpFileWritesTheMovedPositions) {
    calibration.mainPositions.nwells = 2;
    calibration.mainPositions.nchannels = 1;
    calibration.mainPositions.model = 'B';
    calibration.positionValues.model = 'B';
    calibration.positionValues.sn1 = 12;
    calibration.positionValues.sn2 = 34;
    // In the file a column becomes a letter and a row stays a number, so {7, 5} is F7. A plus
    // joins the cells of one well and a comma starts the next well.
    calibration.mainPositions.cells[0][0] = {{7, 5}, {7, 6}};
    calibration.mainPositions.cells[0][1] = {{7, 7}};
    toolkit.chosenFiles = {std::nullopt, "saved.ini"};

    page.OnSaveDpFile(); // cancelled
    EXPECT_FALSE(std::filesystem::exists("saved.ini"));
    page.OnSaveDpFile();
    EXPECT_EQ(Read("saved.ini"), "[DATA POSITION]\r\nCHIP1=F7+G7,H7\r\n[PLATE CONFIG]\r\n"
                                 "NWELLS=2\r\nNCHANNELS=1\r\n[SYSTEM ID]\r\nMODEL=B\r\n"
                                 "SN1=12\r\nSN2=34\r\n");
    const FileChooserRequest& request = toolkit.fileRequests.back();
    EXPECT_TRUE(request.save);
    EXPECT_TRUE(request.overwritePrompt);
    EXPECT_EQ(request.defaultExtension, ".ini");
    EXPECT_EQ(request.filter, "Text(*.txt)|*.txt|INI(*.ini)|*.ini|All Files(*.*)|*.*||");
}

TEST_F(PositionToolsTest, SaveDpFileRefusesPositionsItCouldNotReadBack) {
    calibration.mainPositions.cells[1][3].clear();
    page.OnSaveDpFile();
    // Column 255 is what a marker moved left past column 0 leaves behind.
    calibration.mainPositions.cells[1][3] = {{0, 255}};
    page.OnSaveDpFile();
    EXPECT_THAT(toolkit.ShownTexts(),
                ElementsAre("Well 4 of channel 2 has no data position. The data positions were "
                            "not saved.",
                            "Well 4 of channel 2 lies outside the frame. The data positions were "
                            "not saved."));
    // Both refusals come before the chooser opens, so no path is ever asked for.
    EXPECT_TRUE(toolkit.fileRequests.empty());
}

} // namespace
} // namespace tavrion::testing
