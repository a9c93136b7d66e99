#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "FramePageFixture.h"

namespace tavrion::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::SizeIs;

std::vector<std::int32_t> Ramp(int first, int count) {
    std::vector<std::int32_t> values;
    for (int k = 0; k < count; ++k)
        values.push_back(first + k);
    return values;
}

TEST_F(FramePageTest, ChannelAndFrameSizeComeFromTheTypeByte) {
    RouteRow(0x22, 3, Ramp(200, 12)); // channel 3, 12 x 12
    EXPECT_EQ(page.Frames.ChannelFrames[2][3][11], 211);
    EXPECT_EQ(page.Frames.Latest[3][0], 200);
    EXPECT_EQ(page.Frames.CurrentRow[0], 200);

    // A type of 0x40 or more keeps the channel of the reply before; mode 8 has 24 pixels.
    RouteRow(0x58, 4, Ramp(300, 24));
    EXPECT_EQ(page.Frames.FrameSize, 24);
    EXPECT_EQ(page.Frames.ChannelFrames[2][4][23], 323);
    EXPECT_EQ(page.Frames.ChannelFrames[1][4][23], 0);

    // Mode 4 names no frame size: the 24 stays.
    RouteRow(0x14, 5, Ramp(400, 24));
    EXPECT_EQ(page.Frames.FrameSize, 24);
    EXPECT_EQ(page.Frames.ChannelFrames[2][5][23], 423);
}

TEST_F(FramePageTest, EachChannelIsCorrectedWithItsChipAndTheGainInForce) {
    calibration.mainTrim.Chips[1].Fpn_hg.fill(7);
    calibration.mainTrim.Chips[1].Fpn_lg.fill(3);
    RouteRow(0x12, 0, Ramp(500, 12));
    EXPECT_EQ(page.Frames.ChannelFrames[1][0][0], 493);
    imager.Sensor.LowGainFlag = 1;
    RouteRow(0x12, 0, Ramp(500, 12));
    EXPECT_EQ(page.Frames.ChannelFrames[1][0][0], 497);
    RouteRow(0x02, 0, Ramp(500, 12)); // chip 1 has no offsets
    EXPECT_EQ(page.Frames.ChannelFrames[0][0][0], 500);

    calibration.currentTrim = nullptr;
    RouteRow(0x02, 1, Ramp(500, 12));
    EXPECT_THAT(page.PixelOutputText, ::testing::EndsWith("0 0 0 0 0 0 0 0 0 0 0 0  1\r\n"));
}

TEST_F(FramePageTest, RowsThatCannotBeStoredChangeNothing) {
    RouteRow(0x02, 2, Ramp(150, 12));
    const FrameStores before = page.Frames;
    const std::string text = page.PixelOutputText;
    canvas.drawn.clear();

    RouteRow(0x02, 24, Ramp(600, 12));
    RouteRow(0x02, 0xF0, Ramp(600, 12));
    auto truncated = ImageRow(0x02, 3, Ramp(600, 12));
    truncated.resize(29); // report id, then 28 of the 30 bytes a 12-pixel row needs
    router.Route(truncated);
    router.CurrentChannel = 0; // what a capture leaves; a type of 0x40 or more keeps it
    RouteRow(0x42, 3, Ramp(600, 12));

    EXPECT_EQ(page.Frames.ChannelFrames, before.ChannelFrames);
    EXPECT_EQ(page.Frames.Latest, before.Latest);
    EXPECT_EQ(page.PixelOutputText, text);
    EXPECT_TRUE(canvas.drawn.empty());
    EXPECT_THAT(page.DebugLog, ::testing::StartsWith("Image row 24 ignored"));
    EXPECT_THAT(page.DebugLog, ::testing::Not(::testing::HasSubstr("Image row 240")));

    // A new frame reports again.
    RouteRow(0x02, 0, Ramp(150, 12));
    router.Route(truncated);
    EXPECT_THAT(page.DebugLog, ::testing::HasSubstr("the reply ends after 28 of 30 bytes"));
}

TEST_F(FramePageTest, RowLinesOfThePixelOutput) {
    RouteRow(0x02, 0, Ramp(101, 12));
    RouteRow(0x02, 1, Ramp(1000, 12));
    RouteRow(0x22, 0, Ramp(4000, 12));
    EXPECT_EQ(page.PixelOutputText,
              "\r\nChip#1\r\n101 102 103 104 105 106 107 108 109 110 111 112  0\r\n"
              "1000 1001 1002 1003 1004 1005 1006 1007 1008 1009 1010 1011  1\r\n"
              "Chip#3\r\n4000 4001 4002 4003 4004 4005 4006 4007 4008 4009 4010 4011  0\r\n");
}

TEST_F(FramePageTest, TheRowIsPaintedIntoItsChannelsQuadrant) {
    page.OnContrast(ContrastMove::Step, 100); // divisor 2
    RouteRow(0x32, 1, Ramp(300, 12));         // channel 4: bottom right
    const auto fills = canvas.OfKind(RecordingCanvas::Kind::Fill);
    ASSERT_THAT(fills, SizeIs(12));
    // 96 dots per inch: 16-pixel squares, quadrants of 192.
    EXPECT_EQ(fills[0].square, (CanvasSquare{192, 192 + 16, 16}));
    EXPECT_EQ(fills[11].square, (CanvasSquare{192 + 11 * 16, 192 + 16, 16}));
    EXPECT_EQ(fills[11].colour, (CanvasColour{155, 155, 155}));

    canvas.drawn.clear();
    RouteRow(0x18, 23, Ramp(300, 24)); // channel 2: top right, 8-pixel squares
    EXPECT_EQ(canvas.drawn.back().square, (CanvasSquare{192 + 23 * 8, 23 * 8, 8}));
}

} // namespace
} // namespace tavrion::testing
