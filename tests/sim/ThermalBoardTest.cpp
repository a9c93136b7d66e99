/*
 * Runs the emulated thermal board through whole protocols in a moment, on a clock that the tests
 * move by hand. Packets set up and start a run, the clock is moved on in small steps, and the
 * board is asked for its stage, its temperatures or a status reply. At a capture point the board
 * waits until the point is acknowledged, the selected channels are captured or, with no channel
 * selected, the point is read. A test that wants to get past one therefore has to do one of these.
 */
#include "sim/ThermalBoard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <span>
#include <tuple>
#include <vector>

#include "link/Commands.h"
#include "sim/Firmware.h"
#include "sim/FirmwareError.h"

namespace tavrion::sim {
namespace {

using Build = std::function<void(TxPacket&)>;

// Needs four bytes from the given position on, as subspan does not check the length.
float FloatAt(const PacketBytes& reply, std::size_t at) {
    return GetFloat32(std::span(reply).subspan(at, 4));
}

// High byte first, so 0x09 0xC4 gives 9 * 256 + 196 = 2500.
int BE16At(const PacketBytes& reply, std::size_t at) {
    return reply[at] << 8 | reply[at + 1];
}

// A stage of the run as the status reports it.
using Stage = std::tuple<CyclerPhase, int, int>;

// The firmware on a manual clock: the board moves only when the test moves time.
class ThermalBoardTest : public ::testing::Test {
  protected:
    // Receive answers directly and the clock stands still meanwhile, so a reply can be compared
    // with the board's state read just after it.
    PacketBytes Send(const Build& build) {
        TxPacket tx;
        build(tx);
        const auto replies = firmware.Receive(tx.Bytes);
        EXPECT_EQ(replies.size(), 1u);
        return replies.empty() ? PacketBytes{} : replies.front();
    }

    // Rounds instead of cutting off, as a product just below a whole number would lose a
    // millisecond. Nothing else is called to move the board: it has caught up with the clock by
    // the time it is asked.
    void Advance(double seconds) { nowMs += std::llround(seconds * 1000.0); }
    ThermalBoard& Board() { return firmware.Thermal(); }
    Stage StageNow() { return {Board().Phase(), Board().Cycle(), Board().Segment()}; }

    // Lid at 105, a two-step cycle (95 °C for 2 s, 60 °C for 3 s), 30 s initial denaturation
    // at 95 °C, 10 s final hold at 50 °C.
    void StartShortRun(int cycles, bool withRampRates = false, float annealingRamp = 0.0F) {
        // The lid temperature and the steps go out first, because the run frame with its start
        // flag set begins the run.
        Send([](TxPacket& tx) { commands::LidTemperature(tx, 105.0F); });
        // Each step is temperature, seconds and ramp rate in °C/s; a test can choose the rate of
        // the 60 °C step.
        const std::vector<commands::CycleStep> steps{{95.0F, 2, 0.0F}, {60.0F, 3, annealingRamp}};
        Send([&](TxPacket& tx) { commands::CyclingStage(tx, steps, withRampRates); });
        Send([&](TxPacket& tx) {
            commands::RunFrame(tx, {true, static_cast<std::uint8_t>(cycles), 95.0F, 30, 50.0F, 10});
        });
    }

    // Moves time on in 100 ms until `done` holds; false when it does not within `seconds`.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        // The condition is checked before each step, so no time passes if it already holds. It
        // runs every 100 ms of board time, which lets callers collect values or acknowledge
        // capture points inside it.
        for (double t = 0; t < seconds; t += 0.1) {
            if (done())
                return true;
            Advance(0.1);
        }
        // Looks once more, since the last step moved the clock after the last check.
        return done();
    }

    // As RunUntil, capturing every capture point on the way.
    bool RunUntilStage(const Stage& stage, double seconds) {
        return RunUntil(
            [&] {
                // Without this the run would wait at the first capture point and never reach a
                // later cycle. Once the wanted stage is found nobody acknowledges any more, so the
                // board stays in a step with a capture point for as long as the test needs.
                Board().AcknowledgeCapturePoint();
                return StageNow() == stage;
            },
            seconds);
    }

    // Declared before the firmware, which gets a clock that reads it, so it has its value before
    // the firmware is constructed.
    long long nowMs = 0;
    Firmware firmware{[this] { return nowMs; }};
};

TEST_F(ThermalBoardTest, RunsTheProtocolStageByStageWithOneCapturePointPerCycle) {
    StartShortRun(3);
    // Starts with the present stage, so back() is valid from the first comparison on.
    std::vector<Stage> stages{StageNow()};
    std::vector<Stage> capturePoints;
    ASSERT_TRUE(RunUntil(
        [&] {
            if (Board().CapturePointOpen()) {
                capturePoints.push_back(StageNow());
                // The point must not open while the block is still cooling down from 95 °C.
                EXPECT_NEAR(Board().BlockCelsius(), 60.0, 0.5);
                Board().AcknowledgeCapturePoint();
            }
            // Adds a stage when it changes, so the list does not depend on how long a stage lasts.
            if (StageNow() != stages.back())
                stages.push_back(StageNow());
            return Board().Phase() == CyclerPhase::Idle;
        },
        600));
    using enum CyclerPhase;
    // Cycles and segments count from 0, so three cycles of two steps give six entries between the
    // two stages before and the two after. The final hold and the idle state keep the last cycle,
    // 2, while the segment returns to 0.
    const std::vector<Stage> expected{{LidHeating, 0, 0}, {InitialDenaturation, 0, 0},
                                      {Cycling, 0, 0},    {Cycling, 0, 1},
                                      {Cycling, 1, 0},    {Cycling, 1, 1},
                                      {Cycling, 2, 0},    {Cycling, 2, 1},
                                      {FinalHold, 2, 0},  {Idle, 2, 0}};
    EXPECT_EQ(stages, expected);
    // One point per cycle, in segment 1, the last step.
    EXPECT_EQ(capturePoints,
              (std::vector<Stage>{{Cycling, 0, 1}, {Cycling, 1, 1}, {Cycling, 2, 1}}));
}

TEST_F(ThermalBoardTest, HoldsTheCapturePointUntilEverySelectedChannelWasCaptured) {
    // Bit 0 stands for channel 1, so 0x05 selects channels 1 and 3.
    Send([](TxPacket& tx) { commands::ChannelSelection(tx, 0x05); });
    StartShortRun(2);
    const auto capturePoint = [&] { return Send(commands::CapturePointQuery)[5]; };
    EXPECT_EQ(capturePoint(), 0);
    ASSERT_TRUE(RunUntil([&] { return Board().CapturePointOpen(); }, 300));
    EXPECT_EQ(capturePoint(), 0x05);

    Advance(60); // far beyond the 3 s hold
    EXPECT_EQ(StageNow(), Stage(CyclerPhase::Cycling, 0, 1));
    // The upper four bits hold the Peltier's state: 1 while ramping, 3 while holding, 4 when the
    // hold is over.
    EXPECT_EQ(Send([](TxPacket& tx) { commands::StatusRequest(tx, 0x02); })[6] >> 4, 4)
        << "the Peltier's hold has counted out";
    // Goes round Send, which insists on exactly one reply, so the number of packets a capture
    // answers with is not checked here.
    const auto capture = [&](std::uint8_t channelIndex, std::uint8_t kind, std::uint8_t row) {
        TxPacket tx;
        commands::Capture(tx, channelIndex, kind, row);
        firmware.Receive(tx.Bytes);
    };
    capture(0, commands::Frame12, commands::WholeFrame);
    // Channel 2 is not selected, so capturing it brings the point no nearer to its end.
    capture(1, commands::Frame12, commands::WholeFrame);
    // The reply shows the whole selection for as long as the point is open. Channel 1 is done by
    // now, yet its bit is still set.
    EXPECT_EQ(capturePoint(), 0x05) << "channel 3 is still to come";
    capture(2, commands::Row12, 0);
    EXPECT_EQ(capturePoint(), 0x05) << "a single row is no capture of the channel";
    capture(2, commands::Frame24, commands::WholeFrame);
    EXPECT_EQ(capturePoint(), 0);
    // The 3 s hold ran out long ago, so the run moves on at the next step of the clock.
    Advance(0.1);
    EXPECT_EQ(StageNow(), Stage(CyclerPhase::Cycling, 1, 0));
}

TEST_F(ThermalBoardTest, EmptyChannelSelectionPassesTheCapturePointOnceItWasRead) {
    Send([](TxPacket& tx) { commands::ChannelSelection(tx, 0x00); });
    StartShortRun(1);
    ASSERT_TRUE(RunUntil([&] { return Board().CapturePointOpen(); }, 300));
    // With no channel selected, no capture could ever close the point. The query therefore answers
    // with all four channel bits and closes the point itself, which is why the same query gives 0
    // right after.
    EXPECT_EQ(Send(commands::CapturePointQuery)[5], 0x0F);
    EXPECT_EQ(Send(commands::CapturePointQuery)[5], 0);
}

TEST_F(ThermalBoardTest, StatusRepliesCarryTemperaturesStateCycleAndSegment) {
    StartShortRun(3);
    ASSERT_TRUE(RunUntilStage({CyclerPhase::Cycling, 1, 1}, 300));
    const PacketBytes status = Send(commands::RunPoll);
    EXPECT_EQ(status[2], 0x14);
    // The length counts from the type in byte 4 to the last data byte. Here that is bytes 4 to 24,
    // or 21; the short status below ends at byte 20, which gives 17, as it lacks the four bytes of
    // the auxiliary temperature.
    EXPECT_EQ(status[3], 21);
    EXPECT_EQ(status[4], 0x0D);
    // The board keeps doubles and the reply carries floats, so the expected value is narrowed in
    // the same way.
    EXPECT_FLOAT_EQ(FloatAt(status, 5), static_cast<float>(Board().LidCelsius()));
    EXPECT_FLOAT_EQ(FloatAt(status, 9), static_cast<float>(Board().BlockCelsius()));
    EXPECT_NEAR(FloatAt(status, 5), 105.0, 1.0);
    EXPECT_EQ(status[18], 3);
    EXPECT_EQ(status[19], 1);
    EXPECT_EQ(status[20], 1);
    EXPECT_GT(FloatAt(status, 21), 30.0F) << "the auxiliary heater warms during the run";

    TxPacket shortStatus;
    shortStatus.Build(0x10, 0x02, {});
    const PacketBytes lidAndBlock = firmware.Receive(shortStatus.Bytes).front();
    EXPECT_EQ(lidAndBlock[3], 17);
    EXPECT_EQ(lidAndBlock[18], 3);

    const PacketBytes cycle = Send([](TxPacket& tx) { commands::StatusRequest(tx, 0x01); });
    EXPECT_EQ(cycle[5], 1) << "stage";
    EXPECT_EQ(cycle[6], 1) << "cycle, counted from 0";
    EXPECT_EQ(Send(commands::CyclerStateQuery)[5], 3);
}

TEST_F(ThermalBoardTest, StopEndsTheRunAndTheLidCoolsDown) {
    const std::pair<const char*, Build> stops[] = {
        {"stop packet", commands::CyclerStop},
        {"run frame with stop",
         [](TxPacket& tx) {
             // Holds the same protocol as the start, so the cleared first flag alone makes it a
             // stop.
             commands::RunFrame(tx, {false, 3, 95.0F, 30, 50.0F, 10});
         }},
    };
    for (const auto& [name, stop] : stops) {
        SCOPED_TRACE(name);
        // The second pass starts on the board that the first one stopped, so a stop must leave it
        // ready for a new run.
        StartShortRun(3);
        ASSERT_TRUE(RunUntil([&] { return Board().Phase() == CyclerPhase::Cycling; }, 300));
        Send(stop);
        EXPECT_EQ(Board().Phase(), CyclerPhase::Idle);
        EXPECT_EQ(Send(commands::CyclerStateQuery)[5], 0);
        EXPECT_TRUE(RunUntil([&] { return Board().LidCelsius() < 70.0; }, 60));
    }
}

TEST_F(ThermalBoardTest, MeltRunStopsAtEachDegreeUpToTheEnd) {
    // The melt packet starts its run by itself; no run frame follows.
    Send([](TxPacket& tx) { commands::MeltStage(tx, 60.0F, 63.5F); });
    EXPECT_EQ(Board().Phase(), CyclerPhase::LidHeating);
    std::vector<double> points;
    ASSERT_TRUE(RunUntil(
        [&] {
            if (Board().CapturePointOpen()) {
                points.push_back(Board().BlockCelsius());
                Board().AcknowledgeCapturePoint();
            }
            return Board().Phase() == CyclerPhase::Idle;
        },
        600));
    // The steps are 1 °C. After 63 the next would be 64, beyond the end, so the last point is at
    // 63.5 itself.
    const std::vector<double> expected{60.0, 61.0, 62.0, 63.0, 63.5};
    // Ends the test on a wrong count, because the loop uses the same index for both lists.
    ASSERT_EQ(points.size(), expected.size());
    for (std::size_t i = 0; i < points.size(); ++i)
        EXPECT_NEAR(points[i], expected[i], 0.5) << i;
}

// The steepest rise over 12 status samples of 500 ms, in °C/s.
double SteepestRise(const std::vector<double>& samples) {
    double steepest = 0.0;
    // Twelve intervals of 0.5 s make the 6 s of the divisor. Fewer than 13 samples give 0, and so
    // does a curve that never rises.
    for (std::size_t i = 12; i < samples.size(); ++i)
        steepest = std::max(steepest, (samples[i] - samples[i - 12]) / 6.0);
    return steepest;
}

TEST_F(ThermalBoardTest, BlockRampsAtItsMaximumRateOrAtTheStepsRampRate) {
    StartShortRun(2, true, 2.0F);
    std::vector<double> heating;
    ASSERT_TRUE(RunUntil([&] { return Board().Phase() == CyclerPhase::InitialDenaturation; }, 120));
    // Takes the sample first and then moves the clock, so the 55 samples cover 0 to 27 s of the
    // stage.
    for (int i = 0; i < 55; ++i, Advance(0.5))
        heating.push_back(Board().BlockCelsius());
    // At 5.5 °C/s the block has to gain more than 33 °C within some 6 s.
    EXPECT_GT(SteepestRise(heating), 5.5) << "fast enough for the factory's thermal test";
    double squares = 0.0;
    // From 25 to 95 °C takes under 13 s at that rate. Samples 30 to 54, from 15 to 27 s, are thus
    // past the ramp, and their root mean square distance from 95 °C is taken.
    for (std::size_t i = 30; i < 55; ++i)
        squares += std::pow(heating[i] - 95.0, 2);
    EXPECT_LT(std::sqrt(squares / 25), 0.1) << "and settled during the denaturation";

    ASSERT_TRUE(RunUntilStage({CyclerPhase::Cycling, 0, 1}, 120));
    // Skips the start of the ramp. At 2 °C/s the way from 95 to 60 °C takes 17.5 s, so the stretch
    // from 4 to 10 s lies wholly within it.
    Advance(4);
    const double before = Board().BlockCelsius();
    Advance(6);
    EXPECT_NEAR((before - Board().BlockCelsius()) / 6.0, 2.0, 0.05) << "the annealing ramp";
}

TEST_F(ThermalBoardTest, ControllerStatusFollowsTheBlockAndTheLid) {
    const auto controller = [&] {
        return Send([](TxPacket& tx) { commands::StatusRequest(tx, 0x02); });
    };
    const PacketBytes idle = controller();
    EXPECT_EQ(idle[6], 0x00);
    StartShortRun(2);
    Advance(5);
    const PacketBytes lidHeating = controller();
    EXPECT_EQ(lidHeating[6], 0x01) << "Peltier idle, lid heater ramping";
    EXPECT_GT(BE16At(lidHeating, 9), BE16At(idle, 9));

    ASSERT_TRUE(RunUntilStage({CyclerPhase::Cycling, 0, 1}, 300));
    Advance(1);
    const PacketBytes cooling = controller();
    // Byte 6 packs three things, here 0x1B: bit 3 for cooling, the upper four bits for the
    // Peltier's state and the lowest bits for the lid, 1 while heating and 3 at temperature.
    EXPECT_EQ(cooling[6], 0x08 | 0x10 | 0x03) << "cooling, Peltier ramping, lid at temperature";
    // The capture point is left open, so the board cannot leave this step while the test looks at
    // it.
    Advance(8);
    const PacketBytes holding = controller();
    // The cooling bit is masked out, as holding a temperature may need either direction at the
    // moment of the reading.
    EXPECT_EQ(holding[6] & ~0x08, 0x30 | 0x03) << "Peltier counting the hold";
    EXPECT_LT(BE16At(holding, 7), BE16At(cooling, 7)) << "less drive once at temperature";
}

TEST_F(ThermalBoardTest, SettingsReadBackAsWritten) {
    struct Case {
        const char* name;
        Build write;
        Build read;
        float expected;
    };
    // One overshoot packet writes four values, and types 0x05 and 0x06 read back the third and the
    // fourth. All four differ, so a mix-up shows.
    const Case cases[] = {
        {"LED setup time", [](TxPacket& tx) { commands::LedValue(tx, 0x21, 12.5F); },
         [](TxPacket& tx) { commands::LedRead(tx, 0x21); }, 12.5F},
        {"LED hold time", [](TxPacket& tx) { commands::LedValue(tx, 0x22, 7.0F); },
         [](TxPacket& tx) { commands::LedRead(tx, 0x22); }, 7.0F},
        {"close temperature", [](TxPacket& tx) { commands::CloseTemperature(tx, 41.5F); },
         commands::CloseTemperatureRead, 41.5F},
        {"overshoot cooling time",
         [](TxPacket& tx) { commands::Overshoot(tx, 1.0F, 2.0F, 3.0F, 4.5F); },
         [](TxPacket& tx) { commands::OvershootRead(tx, 0x05); }, 3.0F},
        {"overshoot cooling temperature",
         [](TxPacket& tx) { commands::Overshoot(tx, 1.0F, 2.0F, 3.0F, 4.5F); },
         [](TxPacket& tx) { commands::OvershootRead(tx, 0x06); }, 4.5F},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Send(c.write)[1], 0);
        EXPECT_FLOAT_EQ(FloatAt(Send(c.read), 5), c.expected);
    }
}

TEST_F(ThermalBoardTest, PidReplyHoldsTheZoneSettingThenBothZones) {
    const auto pid = [&] { return Send(commands::PidRead); };
    const std::vector<float> factory{10.0F, 50.0F, 0.5F, 30.0F, 0.5F, 50.0F, 0.75F, 50.0F, 1.2F};
    // In the order of the reply: the zone setting, four values of the first zone, then the same
    // four with 0x10 added for the second.
    const std::uint8_t types[] = {0x09, 0x01, 0x02, 0x04, 0x08, 0x11, 0x12, 0x14, 0x18};
    PacketBytes reply = pid();
    for (std::size_t i = 0; i < 9; ++i)
        EXPECT_FLOAT_EQ(FloatAt(reply, 6 + 4 * i), factory[i]) << i;
    // Writes 100 to 108, a different value for each type, so two swapped fields cannot go
    // unnoticed.
    for (std::size_t i = 0; i < 9; ++i)
        Send([&](TxPacket& tx) { commands::PidSetting(tx, types[i], 100.0F + i); });
    reply = pid();
    for (std::size_t i = 0; i < 9; ++i)
        EXPECT_FLOAT_EQ(FloatAt(reply, 6 + 4 * i), 100.0F + i) << i;
}

TEST_F(ThermalBoardTest, FanStatusFollowsTheFanSwitch) {
    const auto fan = [&] { return Send(commands::StatusPoll)[5]; };
    EXPECT_EQ(fan(), 0);
    Send([](TxPacket& tx) { commands::Fan(tx, true); });
    EXPECT_EQ(fan(), 1);
    Send([](TxPacket& tx) { commands::Fan(tx, false); });
    EXPECT_EQ(fan(), 0);
}

TEST_F(ThermalBoardTest, RamDumpReturnsTheRunLogIn112NumberedBlocks) {
    StartShortRun(2);
    ASSERT_TRUE(RunUntil([&] { return Board().CapturePointOpen(); }, 300));
    const double runSeconds = nowMs / 1000.0; // the log samples every 2 s
    // A block holds nine samples, or 18 s of the run. After 100 s there are 50 samples, which fill
    // five blocks and part of a sixth. The clock started at 0 together with the run, so it gives
    // the run's length.
    const std::size_t validBlocks = static_cast<std::size_t>(std::ceil(runSeconds / 2.0 / 9.0));
    for (std::size_t number = 1; number <= 112; ++number) {
        SCOPED_TRACE(number);
        const PacketBytes block = Send(commands::RamDataRead);
        EXPECT_EQ(block[5], validBlocks);
        EXPECT_EQ(block[6], number);
        // A full block has 57 bytes: 3 for type, block count and number, and 54 for nine samples
        // of 6 bytes. Blocks beyond the log have just the 3. The last valid block may be partly
        // filled, so it is compared with itself, which leaves its length open.
        EXPECT_EQ(block[3], number < validBlocks ? 57 : number > validBlocks ? 3 : block[3]);
        if (number == 1) {
            // Temperatures are logged in hundredths of a degree.
            EXPECT_EQ(BE16At(block, 7), 2500) << "block at 25.00 °C when the run began";
            EXPECT_EQ(BE16At(block, 9), 2500) << "and the lid too";
        }
    }
    // The 113th read begins again at block 1.
    EXPECT_EQ(Send(commands::RamDataRead)[6], 1) << "the read-out starts again";
}

TEST_F(ThermalBoardTest, RefusesProtocolPacketsThatDoNotHoldWhatTheyAnnounce) {
    // The float 0x7FC00000 with its lowest byte first, which is not a number. Comparisons such as
    // below or above are false for it, so a plain check of limits written that way does not catch
    // it.
    const std::uint8_t nan[4] = {0x00, 0x00, 0xC0, 0x7F};
    const std::pair<const char*, Build> cases[] = {
        {"three steps announced, two sent",
         [](TxPacket& tx) { tx.Build(0x13, 0x03, std::vector<std::uint8_t>(3 + 12, 0)); }},
        {"step temperature not a number",
         [&](TxPacket& tx) {
             std::vector<std::uint8_t> payload{3, 1, 1, nan[0], nan[1], nan[2], nan[3], 0, 5};
             tx.Build(0x13, 0x03, payload);
         }},
        {"lid temperature not a number",
         [&](TxPacket& tx) {
             std::vector<std::uint8_t> payload(11, 0);
             payload[0] = 1;
             std::copy(std::begin(nan), std::end(nan), payload.begin() + 1);
             tx.Build(0x10, 0x01, payload);
         }},
        {"melt without increment",
         [](TxPacket& tx) {
             // The increment stays 0, and steps of that size would never bring a melt to its end.
             std::vector<std::uint8_t> payload(13, 0);
             payload[0] = 1;
             tx.Build(0x13, 0x0B, payload);
         }},
    };
    for (const auto& [name, build] : cases) {
        SCOPED_TRACE(name);
        const PacketBytes reply = Send(build);
        EXPECT_EQ(reply[1], static_cast<std::uint8_t>(FirmwareError::BadPayload));
        // The cases share one firmware, so the board must still be idle after each refusal for the
        // next case to mean anything.
        EXPECT_EQ(Board().Phase(), CyclerPhase::Idle);
    }
}

} // namespace
} // namespace tavrion::sim
