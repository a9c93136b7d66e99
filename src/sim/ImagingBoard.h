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
#include "sim/FactoryCalibration.h"
#include "sim/PixelEncoder.h"
#include "sim/PlateScenario.h"
#include "sim/SensorEmulation.h"
#include "sim/ThermalBoard.h"

namespace tavrion::sim {

// The imaging board's answer to capture commands (0x02): one image reply per row, synthesised
// from the plate scenario at the moment the thermal board is in and encoded as the chips answer:
// the program's pixel correction, with the factory's trim and the chip's gain, reads back the
// intended values. Each well's value is spread evenly over its cells in the factory's data
// positions; every other pixel reads dark (100). What the flash holds later changes none of it.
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

    ImagingBoard(const SensorEmulation& sensor, ThermalBoard& thermal);

    // The replies to a well-framed capture command, or one error reply for a channel index,
    // mode or row the sensor does not have.
    std::vector<PacketBytes> Capture(const PacketBytes& packet);

    // A run starts: the noise starts again from its seed.
    void StartRun();

    void SetScenario(const PlateScenario& scenario);

    // The chips and optics the board answers by; the built-in ones until replaced.
    const FactoryCalibration& Factory() const { return factory_; }
    void SetFactory(const FactoryCalibration& factory);

    // Faults: the next image reply carries the chip sampling fault in its row byte; the next
    // whole frame stops after `rowsSent` rows, the rest never come.
    void FailNextChipSampling() { samplingFault_ = true; }
    void CutNextFrame(int rowsSent) { rowsSent_ = rowsSent; }

  private:
    PixelEncoder& Encoder(int channelIndex, int frameSize);
    PlateMoment Moment() const;
    double IntegrationFactor(int channelIndex) const;
    std::array<double, MaxWells> WellValues(int channelIndex);
    PixelFrame WantedFrame(int channelIndex, int frameSize);
    PacketBytes RowReply(std::uint8_t type, int row, const PixelRow& wanted, int frameSize);

    const SensorEmulation& sensor_;
    ThermalBoard& thermal_;
    PlateScenario scenario_;
    std::mt19937 random_;
    FactoryCalibration factory_;
    std::map<std::tuple<int, bool, int>, PixelEncoder> encoders_; // channel, low gain, size
    bool samplingFault_ = false;
    std::optional<int> rowsSent_;
};

} // namespace tavrion::sim
