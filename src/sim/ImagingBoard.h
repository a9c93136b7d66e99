#pragma once

#include <array>
#include <map>
#include <optional>
#include <random>
#include <tuple>
#include <vector>

#include "acquisition/frames/PixelFrame.h"
#include "link/Packet.h"
#include "plate/DataPositions.h"
#include "sensor/TrimSet.h"
#include "sim/FlashMemory.h"
#include "sim/PixelEncoder.h"
#include "sim/PlateScenario.h"
#include "sim/SensorEmulation.h"
#include "sim/ThermalBoard.h"

namespace tavrion::sim {

// The imaging board's answer to capture commands (0x02): one image reply per row, synthesised
// from the plate scenario at the moment the thermal board is in and encoded so that the
// program's pixel correction, with the trim in the instrument's flash and the chip's gain,
// reads back the intended values. Each well's value is spread evenly over its cells in the
// flash's data positions; every other pixel reads dark (100).
class ImagingBoard {
  public:
    static constexpr std::int32_t DarkLevel = 100;
    static constexpr std::int32_t FullScale = 4095; // the 12-bit limit of a pixel
    static constexpr std::uint8_t SamplingFault = 0xF1;
    // Outside a run the plate reads its values at this integration time and in proportion to
    // it at any other.
    static constexpr float OutsideRunExposureMs = 10.0F;
    // In a run, channels 1-4 read them at these (the shipped configuration's), so that a run
    // started with another integration time reads in proportion.
    static constexpr std::array<float, SensorChips> RunExposureMs{200.0F, 200.0F, 300.0F, 400.0F};

    ImagingBoard(const SensorEmulation& sensor, ThermalBoard& thermal, const FlashMemory& flash);

    // The replies to a well-framed capture command, or one error reply for a channel index,
    // mode or row the sensor does not have.
    std::vector<PacketBytes> Capture(const PacketBytes& packet);

    // A run starts: the noise starts again from its seed.
    void StartRun();

    void SetScenario(const PlateScenario& scenario);

    // Faults: the next image reply carries the chip sampling fault in its row byte; the next
    // whole frame stops after `rowsSent` rows, the rest never come.
    void FailNextChipSampling() { samplingFault_ = true; }
    void CutNextFrame(int rowsSent) { rowsSent_ = rowsSent; }

  private:
    // What the flash holds, decoded, with the encoders made from it.
    struct Calibration {
        std::optional<std::uint64_t> generation;
        DataPositions positions;
        TrimSet trim;
        std::map<std::tuple<int, bool, int>, PixelEncoder> encoders; // channel, low gain, size
    };

    const Calibration& CurrentCalibration();
    PixelEncoder& Encoder(int channelIndex, int frameSize);
    PlateMoment Moment() const;
    double IntegrationFactor(int channelIndex) const;
    std::array<double, MaxWells> WellValues(int channelIndex);
    PixelFrame WantedFrame(int channelIndex, int frameSize);
    PacketBytes RowReply(std::uint8_t type, int row, const PixelRow& wanted, int frameSize);

    const SensorEmulation& sensor_;
    ThermalBoard& thermal_;
    const FlashMemory& flash_;
    PlateScenario scenario_;
    std::mt19937 random_;
    Calibration calibration_;
    bool samplingFault_ = false;
    std::optional<int> rowsSent_;
};

} // namespace tavrion::sim
