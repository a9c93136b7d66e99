/*
 * Tests the simulated imaging board from the packet to the well value. The fixture sets a plate
 * scenario, sends capture commands, corrects the returned byte pairs with the trim data and sums
 * the cells of each well, so a value set on the plate should come back nearly unchanged. Time is a
 * plain counter that only NextCapturePoint moves, which makes runs repeatable. Chip settings, the
 * plate and the cycler state live in the one Firmware of the fixture, so the order of packets
 * within a test matters. The last test checks the pixel encoder by itself.
 */
#include "sim/ImagingBoard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <vector>

#include "acquisition/frames/PixelCorrection.h"
#include "acquisition/wells/WellSums.h"
#include "link/Commands.h"
#include "sensor/FlashImage.h"
#include "sim/Firmware.h"
#include "sim/FirmwareError.h"

namespace tavrion::sim {
namespace {

using Build = std::function<void(TxPacket&)>;

// Where the correction cannot believe a fine byte, a pixel reads the nearest coarse value, at
// most 8 away; the well's other pixels make up for it but the last one's.
constexpr double OnePixelsStep = 8;

// Sets the baseline alone and leaves the other fields at their defaults, so the tests can expect
// the same value at each capture, in a run or a melt.
WellCurve Flat(double baseline) {
    WellCurve curve;
    curve.baseline = baseline;
    return curve;
}

// The firmware with the factory calibration in its flash, on a manual clock. Frames are read
// back as the program reads them: corrected with the shipped trim file, summed over the cells
// of the flash's data positions.
class ImagingBoardTest : public ::testing::Test {
  protected:
    // The flash must be programmed before its pages are decoded, since the well positions come
    // from there. The trim decoded along with them is dropped: correction uses the trim file,
    // which has to be loaded before its blocks are parsed.
    ImagingBoardTest() {
        firmware.Flash().UseFile({}, firmware.Imaging().Factory());
        TrimSet flashTrim;
        DecodeFlashImage(firmware.Flash().Pages(), positions, flashTrim);
        trim.LoadTrimFile(std::filesystem::path(TAVRION_ASSETS_DIR) / "Trim/trim.dat");
        trim.ParseTrimBlocks(0);
        SetPlate({});
        // Outside a run the plate reads its values at the reference exposure.
        for (int chip = 0; chip < 4; ++chip)
            ForChip(chip, [](TxPacket& tx) {
                commands::IntegrationTime(tx, ImagingBoard::OutsideRunExposureMs);
            });
    }

    std::vector<PacketBytes> Send(const Build& build) {
        TxPacket tx;
        build(tx);
        return firmware.Receive(tx.Bytes);
    }

    // The channel index counts from 0, unlike the channel numbers SetPlate takes. The result holds
    // one reply per row.
    std::vector<PacketBytes> Capture(int channelIndex, std::uint8_t kind = commands::Frame12,
                                     std::uint8_t row = commands::WholeFrame) {
        return Send([&](TxPacket& tx) {
            commands::Capture(tx, static_cast<std::uint8_t>(channelIndex), kind, row);
        });
    }

    // Channels and wells count from 1, so {1, 16, curve} lands in wells[0][15]. The scenario is
    // built anew each time: wells from an earlier call are gone, and a well listed twice keeps its
    // last curve. The fixed seed makes noise repeatable.
    void SetPlate(const std::vector<std::tuple<int, int, WellCurve>>& wells, double noise = 0.0) {
        PlateScenario plate;
        plate.noise = noise;
        plate.seed = 11;
        for (const auto& [channel, well, curve] : wells)
            plate.wells[static_cast<std::size_t>(channel - 1)][static_cast<std::size_t>(well - 1)] =
                curve;
        firmware.Imaging().SetScenario(plate);
    }

    // The chip is selected first because the commands built here, such as an integration time or a
    // register write, take no chip of their own.
    void ForChip(int chip, const Build& build) {
        Send([&](TxPacket& tx) { commands::ChipSelection(tx, static_cast<std::uint8_t>(chip)); });
        Send(build);
    }

    // Byte 5 of a reply is the row number and the pixel pairs start at byte 6, low byte first:
    // pixel 3 has its low byte at 12 and its high byte at 13. The gain is read from the sensor as
    // it is now, so correct a frame before switching the gain. Rows that were not sent stay zero.
    PixelFrame Correct(const std::vector<PacketBytes>& rows, int channelIndex, int frameSize) {
        const TrimChip& chip = trim.Chips[static_cast<std::size_t>(channelIndex)];
        const bool lowGain =
            firmware.Sensor().chips[static_cast<std::size_t>(channelIndex)].LowGain();
        PixelFrame frame{};
        for (const PacketBytes& reply : rows) {
            for (int k = 0; k < frameSize; ++k) {
                const auto at = static_cast<std::size_t>(6 + 2 * k);
                frame.at(reply[5])[static_cast<std::size_t>(k)] =
                    CorrectPixel(k, reply[at + 1], reply[at], frameSize, chip, lowGain).value;
            }
        }
        return frame;
    }

    // Each call captures a new frame, so it draws new noise and can release an open capture point.
    // Keep the result when several wells of the same frame are needed.
    std::array<double, MaxWells> Wells(int channelIndex) {
        const PixelFrame frame = Correct(Capture(channelIndex), channelIndex, 12);
        return SumWells(frame, positions.cells[static_cast<std::size_t>(channelIndex)], MaxWells,
                        ImagingBoard::DarkLevel)
            .sums;
    }

    // Each chip at the integration time a run's values hold for.
    void AtRunExposure() {
        for (int chip = 0; chip < 4; ++chip)
            ForChip(chip, [chip](TxPacket& tx) {
                commands::IntegrationTime(
                    tx, ImagingBoard::RunExposureMs[static_cast<std::size_t>(chip)]);
            });
    }

    // Lid at 105, a two-step cycle, 10 s initial denaturation, 5 s final hold.
    void StartRun(int cycles) {
        Send([](TxPacket& tx) { commands::LidTemperature(tx, 105.0F); });
        const std::vector<commands::CycleStep> steps{{95.0F, 2, 0.0F}, {60.0F, 3, 0.0F}};
        Send([&](TxPacket& tx) { commands::CyclingStage(tx, steps, false); });
        Send([&](TxPacket& tx) {
            commands::RunFrame(tx, {true, static_cast<std::uint8_t>(cycles), 95.0F, 10, 50.0F, 5});
        });
    }

    // Moves time on until the capture point opens; false when the run ends first.
    bool NextCapturePoint() {
        // An open point returns at once without moving time, so the caller must capture its frame
        // before asking for the next one. The limit of 100000 steps of 100 ms, or 10000 simulated
        // seconds, keeps a stuck run from hanging the test; it also returns false.
        for (int step = 0; step < 100000; ++step) {
            if (firmware.Thermal().CapturePointOpen())
                return true;
            if (firmware.Thermal().Phase() == CyclerPhase::Idle)
                return false;
            nowMs += 100;
        }
        return false;
    }

    // Declared before the firmware, whose clock reads it through this, so that it is initialized
    // first.
    long long nowMs = 0;
    Firmware firmware{[this] { return nowMs; }};
    DataPositions positions;
    TrimSet trim;
};

TEST_F(ImagingBoardTest, WellValuesComeBackThroughTheProgramsCorrection) {
    SetPlate({{1, 1, Flat(1000)},
              {1, 16, Flat(3000)},
              {2, 5, Flat(2222)},
              {3, 9, Flat(437)},
              {4, 14, Flat(9000)}});
    for (const bool lowGain : {false, true}) {
        SCOPED_TRACE(lowGain ? "low gain" : "high gain");
        for (int chip = 0; chip < 4; ++chip)
            ForChip(chip, [&](TxPacket& tx) {
                // Correct asks the simulated sensor for its gain, so this write changes both the
                // encoding and the correction.
                commands::RegisterWrite(tx, commands::SensorRegister::Switch, lowGain ? 1 : 0);
            });
        EXPECT_NEAR(Wells(0)[0], 1000, OnePixelsStep);
        EXPECT_NEAR(Wells(0)[15], 3000, OnePixelsStep);
        EXPECT_NEAR(Wells(1)[4], 2222, OnePixelsStep);
        EXPECT_NEAR(Wells(2)[8], 437, OnePixelsStep);
        EXPECT_NEAR(Wells(3)[13], 9000, OnePixelsStep);
    }
}

TEST_F(ImagingBoardTest, PixelsOutsideTheLitWellsReadDark) {
    SetPlate({{1, 6, Flat(2000)}});
    const PixelFrame frame = Correct(Capture(0), 0, 12);
    const auto& lit = positions.cells[0][5];
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x) {
            const Cell cell{static_cast<std::uint8_t>(y), static_cast<std::uint8_t>(x)};
            if (std::find(lit.begin(), lit.end(), cell) != lit.end())
                continue;
            // Exact, with no tolerance: a dark pixel must come back as precisely the dark level.
            EXPECT_EQ(frame[y][x], ImagingBoard::DarkLevel) << FormatCell(cell);
        }
    }
}

struct CaptureCase {
    const char* name;
    std::uint8_t type;
    std::uint8_t row;
    std::vector<int> rows; // empty: an error reply
};

// The high half of the type is the channel index from 0 and the low half the mode: 0x38 is index
// 3, channel 4, in mode 8. So 0x42 asks for index 4, one past the last chip.
const CaptureCase CaptureCases[] = {
    {"12 x 12 frame of channel 2", 0x12, 0xFF, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
    {"24 x 24 frame of channel 4", 0x38, 0xFF, {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                                                12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23}},
    {"one 12-pixel row", 0x01, 11, {11}},
    {"one 24-pixel row", 0x27, 17, {17}},
    {"channel index beyond the four chips", 0x42, 0xFF, {}},
    {"mode the sensor does not have", 0x03, 0xFF, {}},
    {"row beyond a 12-pixel frame", 0x01, 12, {}},
    {"whole frame without its 0xFF", 0x02, 0, {}},
};

TEST_F(ImagingBoardTest, AnswersEachCaptureModeRowByRowAndRefusesWhatTheSensorLacks) {
    for (const auto& c : CaptureCases) {
        SCOPED_TRACE(c.name);
        const auto replies = Capture(c.type >> 4, c.type & 0x0F, c.row);
        if (c.rows.empty()) {
            ASSERT_EQ(replies.size(), 1u);
            EXPECT_EQ(replies[0][1], static_cast<std::uint8_t>(FirmwareError::BadPayload));
            continue;
        }
        // Two bytes per pixel give 24 for a 12-pixel row and 48 for a 24-pixel row, so the length
        // byte checked below is 26 or 50.
        const std::size_t rowBytes = (c.type & 0x0F) < 7 ? 24 : 48;
        ASSERT_EQ(replies.size(), c.rows.size());
        for (std::size_t i = 0; i < replies.size(); ++i) {
            EXPECT_EQ(replies[i][1], 0);
            EXPECT_EQ(replies[i][2], 0x02);
            EXPECT_EQ(replies[i][3], rowBytes + 2) << "type, row byte and the pixel pairs";
            EXPECT_EQ(replies[i][4], c.type);
            EXPECT_EQ(replies[i][5], c.rows[i]);
        }
    }
}

TEST_F(ImagingBoardTest, A24By24FrameSpreadsEachCellOverItsFourPixels) {
    SetPlate({{2, 3, Flat(1600)}});
    const PixelFrame frame = Correct(Capture(1, commands::Frame24), 1, 24);
    double sum = 0;
    // Cell positions are on the 12 x 12 grid, so each covers two rows and two columns here: row 3,
    // column 5 becomes rows 6 and 7, columns 10 and 11. The dark level of 100 comes off each
    // pixel, and the exact sum shows that the spreading loses nothing.
    for (const Cell& cell : positions.cells[1][2])
        for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx)
                sum += frame[2 * cell.row + dy][2 * cell.column + dx] - 100;
    EXPECT_EQ(sum, 1600);
}

TEST_F(ImagingBoardTest, ValuesScaleWithTheIntegrationTimeAndClipAtTheTwelveBitLimit) {
    SetPlate({{1, 1, Flat(2000)}});
    const auto integrationTime = [&](double ms) {
        ForChip(0, [&](TxPacket& tx) { commands::IntegrationTime(tx, ms); });
    };
    // Half of the 10 ms at which a well reads its plate value outside a run, so 2000 becomes 1000.
    integrationTime(5);
    EXPECT_NEAR(Wells(0)[0], 1000, OnePixelsStep) << "outside a run the exposure itself counts";
    integrationTime(15);
    EXPECT_NEAR(Wells(0)[0], 3000, OnePixelsStep);
    // Against the 10 ms reference this would read ten times the plate value. Once the run starts,
    // the reference for this channel is 200 ms, so 2000 reads 1000.
    integrationTime(100);
    StartRun(3);
    EXPECT_NEAR(Wells(0)[0], 1000, OnePixelsStep)
        << "a run reads against the channel's reference time: half of FAM's reads half";
    integrationTime(400);
    EXPECT_NEAR(Wells(0)[0], 4000, OnePixelsStep);
    // Sixteen times the reference asks for 32000 counts over the well's cells, more than they can
    // hold.
    integrationTime(3200);
    const auto cells = static_cast<double>(positions.cells[0][0].size());
    // Clipped cells cannot make up for each other.
    EXPECT_NEAR(Wells(0)[0], cells * (ImagingBoard::FullScale - 100), cells * OnePixelsStep)
        << "every cell at 4095";
}

TEST_F(ImagingBoardTest, AmplificationFollowsTheRunsCyclesAndMeltTheBlockTemperature) {
    WellCurve amplifying;
    amplifying.baseline = 300;
    amplifying.amplitude = 4000;
    amplifying.midpoint = 2.0;
    amplifying.slope = 1.5;
    amplifying.tm = 61.0;
    amplifying.meltWidth = 0.8;
    SetPlate({{1, 2, amplifying}, {1, 3, Flat(700)}});
    // With only channel 1 selected, its frame alone releases each capture point in the loops
    // below.
    Send([](TxPacket& tx) { commands::ChannelSelection(tx, 0x01); });
    EXPECT_EQ(Wells(0)[1], std::round(CurveValue(amplifying, {1, std::nullopt})))
        << "a manual capture counts as the first";

    // Without this the chips would keep the short exposure from the fixture, and the run's values
    // would come back scaled down.
    AtRunExposure();
    StartRun(4);
    int capture = 0;
    while (NextCapturePoint()) {
        // Counted before the frame is read, because the curve numbers its captures from 1.
        ++capture;
        EXPECT_NEAR(Wells(0)[1], CurveValue(amplifying, {capture, std::nullopt}), OnePixelsStep)
            << capture;
        EXPECT_FALSE(firmware.Thermal().CapturePointOpen()) << "its frame released the point";
    }
    EXPECT_EQ(capture, 4);

    Send([](TxPacket& tx) { commands::MeltStage(tx, 58.0F, 64.0F); });
    int points = 0;
    while (NextCapturePoint()) {
        ++points;
        // Read before the capture, while the point still holds the block at the temperature the
        // frame belongs to.
        const double celsius = firmware.Thermal().BlockCelsius();
        const auto wells = Wells(0);
        // The melt value depends on the temperature with the capture number held at 1, so the
        // cycles already run do not add to it.
        EXPECT_NEAR(wells[1], CurveValue(amplifying, {1, celsius}), OnePixelsStep) << celsius;
        EXPECT_EQ(wells[2], 700) << "a well without a melt temperature keeps its baseline";
    }
    // One point per degree from 58 to 64, with both ends counted, makes 7.
    EXPECT_EQ(points, 7);
}

TEST_F(ImagingBoardTest, NoiseRepeatsFromTheSeedAtEachRunStart) {
    SetPlate({{1, 1, Flat(1000)}}, 3.0);
    AtRunExposure();
    // Nothing moves the clock here, so the second call starts its run while the first is still at
    // its beginning; the noise must restart even then.
    const auto firstCaptures = [&] {
        StartRun(5);
        return std::vector<double>{Wells(0)[0], Wells(0)[0], Wells(0)[0]};
    };
    const auto once = firstCaptures();
    EXPECT_EQ(firstCaptures(), once);
    // Without this check, noise that never changed between captures would pass the comparison
    // above.
    EXPECT_NE(once[0], once[1]);
    for (const double value : once)
        EXPECT_NEAR(value, 1000, 15);
}

TEST_F(ImagingBoardTest, ChipSamplingFaultMarksTheNextImageReplyOnly) {
    firmware.Imaging().FailNextChipSampling();
    const auto faulty = Capture(0);
    ASSERT_EQ(faulty.size(), 12u);
    // The fault code takes the place of the row number in the first reply only; the second reply
    // still says row 1, and the next frame starts with row 0 again.
    EXPECT_EQ(faulty[0][5], ImagingBoard::SamplingFault);
    EXPECT_EQ(faulty[1][5], 1);
    EXPECT_EQ(Capture(0)[0][5], 0);
}

TEST_F(ImagingBoardTest, CutFrameSendsItsFirstRowsOnlyAndKeepsTheCapturePointWaiting) {
    Send([](TxPacket& tx) { commands::ChannelSelection(tx, 0x01); });
    StartRun(2);
    ASSERT_TRUE(NextCapturePoint());
    firmware.Imaging().CutNextFrame(5);
    EXPECT_EQ(Capture(0).size(), 5u);
    EXPECT_TRUE(firmware.Thermal().CapturePointOpen());
    // The cut applied to one frame only. This complete one is what releases the point.
    EXPECT_EQ(Capture(0).size(), 12u);
    EXPECT_FALSE(firmware.Thermal().CapturePointOpen());
}

// The board encodes with the trim file's floating-point form; the program corrects with that or
// with the integer form the flash holds. Either reads every value back within the coarse step,
// where a pair on the edge of a rule that rejects the fine byte would read 50 to 100 counts away.
TEST(PixelEncoderTest, ReadsBackWithinTheCoarseStepThroughEitherFormOfTheTrim) {
    // A coarse value lies at most 8 from the wanted one when the nearest is chosen; a single pixel
    // is allowed the full step of 16 here.
    constexpr int CoarseStep = 16;
    TrimSet file;
    ASSERT_TRUE(file.LoadTrimFile(std::filesystem::path(TAVRION_ASSETS_DIR) / "Trim/trim.dat"));
    file.ParseTrimBlocks(0);
    // Copied after parsing, so that the original keeps the floating-point form for the encoder and
    // for the second correction.
    TrimSet flash = file;
    for (int slot = 0; slot < TrimSlots; ++slot) {
        flash.ToIntegerForm(slot);
        flash.Chips[static_cast<std::size_t>(slot)].Version = 3;
    }
    for (const bool lowGain : {false, true}) {
        for (std::size_t chip = 0; chip < TrimSlots; ++chip) {
            SCOPED_TRACE(::testing::Message() << "chip " << chip << (lowGain ? " low" : " high"));
            PixelEncoder encoder(file.Chips[chip], lowGain, 12);
            for (int k = 0; k < 12; ++k) {
                for (int wanted = ImagingBoard::DarkLevel; wanted <= 3900; ++wanted) {
                    // Encoded once from the file's form and then read back through both, since the
                    // board does not know which form the program will use.
                    const PixelBytes bytes = encoder.Encode(k, wanted);
                    for (const TrimSet* trim : {&flash, &file}) {
                        const CorrectedPixel pixel =
                            CorrectPixel(k, bytes.hi, bytes.lo, 12, trim->Chips[chip], lowGain);
                        // Stops at the first miss; the loops cover thousands of values for each
                        // pixel, and a wrong rule would otherwise flood the output.
                        ASSERT_LE(std::abs(pixel.value - wanted), CoarseStep)
                            << "pixel " << k << " value " << wanted;
                    }
                }
            }
        }
    }
}

} // namespace
} // namespace tavrion::sim
