#include "sim/ImagingBoard.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "link/Commands.h"
#include "sim/Reply.h"

namespace tavrion::sim {

namespace {

constexpr std::uint8_t CaptureCommand = 0x02;

// Pixels per row of a capture mode; nothing for a mode the sensor does not have.
std::optional<int> FrameSizeOf(std::uint8_t mode) {
    switch (mode) {
    case commands::Row12:
    case commands::Frame12:
        return 12;
    case commands::Row24:
    case commands::Frame24:
        return 24;
    default:
        return std::nullopt;
    }
}

bool IsWholeFrame(std::uint8_t mode) {
    return mode == commands::Frame12 || mode == commands::Frame24;
}

// The frame pixels a cell of the data positions covers: itself in a 12 x 12 frame, its 2 x 2
// block in a 24 x 24 frame, where every pixel is half as wide. Cells outside the frame cover
// nothing.
void AddCoveredPixels(const Cell& cell, int frameSize, std::vector<Cell>& pixels) {
    constexpr int CellFrameSize = 12;
    if (cell.row >= CellFrameSize || cell.column >= CellFrameSize)
        return;
    const int scale = frameSize / CellFrameSize;
    for (int dy = 0; dy < scale; ++dy)
        for (int dx = 0; dx < scale; ++dx)
            pixels.push_back({static_cast<std::uint8_t>(cell.row * scale + dy),
                              static_cast<std::uint8_t>(cell.column * scale + dx)});
}

// Spreads a well's whole-number total evenly over its pixels; the first pixels take what
// does not divide.
void Spread(long long total, const std::vector<Cell>& pixels, PixelFrame& frame) {
    const auto count = static_cast<long long>(pixels.size());
    if (count == 0)
        return;
    const long long share = total >= 0 ? total / count : -((-total + count - 1) / count);
    long long remainder = total - share * count;
    for (const Cell& pixel : pixels) {
        const long long extra = remainder-- > 0 ? 1 : 0;
        frame[pixel.row][pixel.column] += static_cast<std::int32_t>(share + extra);
    }
}

// Each pixel of a well takes the nearest value the program can read it at and passes on what
// that misses, so the well's sum reads back as planted within one pixel's step, where a
// fine byte the correction cannot believe would otherwise cost each pixel up to half a
// coarse step.
void SettleOnReadableValues(const std::vector<Cell>& pixels, PixelEncoder& encoder,
                            PixelFrame& frame) {
    long long carried = 0;
    for (const Cell& pixel : pixels) {
        std::int32_t& value = frame[pixel.row][pixel.column];
        const long long wanted = value + carried;
        value = encoder.Reads(pixel.column, static_cast<int>(std::clamp<long long>(
                                                wanted, 0, ImagingBoard::FullScale)));
        carried = wanted - value;
    }
}

} // namespace

ImagingBoard::ImagingBoard(const SensorEmulation& sensor, ThermalBoard& thermal)
    : sensor_(sensor), thermal_(thermal), scenario_(), random_(scenario_.seed),
      factory_(BuiltInFactoryCalibration()) {}

void ImagingBoard::SetFactory(const FactoryCalibration& factory) {
    factory_ = factory;
    encoders_.clear();
}

void ImagingBoard::SetScenario(const PlateScenario& scenario) {
    scenario_ = scenario;
    random_.seed(scenario_.seed);
}

void ImagingBoard::StartRun() {
    random_.seed(scenario_.seed);
}

std::vector<PacketBytes> ImagingBoard::Capture(const PacketBytes& packet) {
    const std::uint8_t type = packet[3];
    const std::uint8_t requestedRow = packet[4];
    const int channelIndex = type >> 4;
    const std::uint8_t mode = type & 0x0F;
    const auto frameSize = FrameSizeOf(mode);
    const bool wholeFrame = IsWholeFrame(mode);
    if (channelIndex >= SensorChips || !frameSize ||
        (wholeFrame ? requestedRow != commands::WholeFrame : requestedRow >= *frameSize))
        return {BuildReply(FirmwareError::BadPayload, CaptureCommand, type)};

    const PixelFrame wanted = WantedFrame(channelIndex, *frameSize);
    if (!wholeFrame)
        return {RowReply(type, requestedRow, wanted[requestedRow], *frameSize)};
    const int rows =
        std::clamp(std::exchange(rowsSent_, std::nullopt).value_or(*frameSize), 0, *frameSize);
    std::vector<PacketBytes> replies;
    for (int row = 0; row < rows; ++row)
        replies.push_back(RowReply(type, row, wanted[static_cast<std::size_t>(row)], *frameSize));
    // The capture point waits for the channel until its whole frame went out.
    if (rows == *frameSize)
        thermal_.OnCapture(channelIndex);
    return replies;
}

PacketBytes ImagingBoard::RowReply(std::uint8_t type, int row, const PixelRow& wanted,
                                   int frameSize) {
    PixelEncoder& encoder = Encoder(type >> 4, frameSize);
    std::array<std::uint8_t, 1 + 2 * FrameWidth> data{};
    data[0] = std::exchange(samplingFault_, false) ? SamplingFault : static_cast<std::uint8_t>(row);
    for (int k = 0; k < frameSize; ++k) {
        const PixelBytes bytes = encoder.Encode(k, wanted[static_cast<std::size_t>(k)]);
        data[1 + 2 * static_cast<std::size_t>(k)] = bytes.lo;
        data[2 + 2 * static_cast<std::size_t>(k)] = bytes.hi;
    }
    return BuildReply(FirmwareError::None, CaptureCommand, type,
                      std::span(data).first(1 + 2 * static_cast<std::size_t>(frameSize)));
}

// The chip's gain now selects the fixed-pattern offsets the program corrects with.
PixelEncoder& ImagingBoard::Encoder(int channelIndex, int frameSize) {
    const bool lowGain = sensor_.State().chips[static_cast<std::size_t>(channelIndex)].LowGain();
    const auto key = std::make_tuple(channelIndex, lowGain, frameSize);
    auto found = encoders_.find(key);
    if (found == encoders_.end()) {
        const TrimChip& chip = factory_.trim.Chips[static_cast<std::size_t>(channelIndex)];
        found = encoders_.emplace(key, PixelEncoder(chip, lowGain, frameSize)).first;
    }
    return found->second;
}

// Outside a run a capture counts as the first.
PlateMoment ImagingBoard::Moment() const {
    switch (thermal_.Phase()) {
    case CyclerPhase::Idle:
        return {};
    case CyclerPhase::Melt:
        return {1, thermal_.BlockCelsius()};
    default:
        return {thermal_.Cycle() + 1, std::nullopt};
    }
}

// The optics answer the exposure itself: a run started at half the reference time reads half,
// and a calibration of the integration time outside a run converges.
double ImagingBoard::IntegrationFactor(int channelIndex) const {
    const auto chip = static_cast<std::size_t>(channelIndex);
    const float now = sensor_.State().chips[chip].integrationTimeMs;
    const float reference =
        thermal_.Phase() == CyclerPhase::Idle ? OutsideRunExposureMs : RunExposureMs[chip];
    const double factor = static_cast<double>(now) / reference;
    return std::isfinite(factor) && factor >= 0.0 ? factor : 1.0;
}

std::array<double, MaxWells> ImagingBoard::WellValues(int channelIndex) {
    const PlateMoment moment = Moment();
    const double factor = IntegrationFactor(channelIndex);
    std::normal_distribution<double> noise(0.0, scenario_.noise > 0.0 ? scenario_.noise : 1.0);
    std::array<double, MaxWells> values{};
    for (int well = 0; well < MaxWells; ++well) {
        double value = scenario_.Signal(channelIndex + 1, well + 1, moment);
        if (scenario_.noise > 0.0)
            value += noise(random_);
        values[static_cast<std::size_t>(well)] = value * factor;
    }
    return values;
}

PixelFrame ImagingBoard::WantedFrame(int channelIndex, int frameSize) {
    const auto values = WellValues(channelIndex);
    const auto& cells = factory_.positions.cells[static_cast<std::size_t>(channelIndex)];
    PixelFrame frame;
    for (PixelRow& row : frame)
        row.fill(DarkLevel);
    for (std::size_t well = 0; well < cells.size(); ++well) {
        std::vector<Cell> pixels;
        for (const Cell& cell : cells[well])
            AddCoveredPixels(cell, frameSize, pixels);
        const double limit = static_cast<double>(pixels.size()) * FullScale;
        const double value = std::isnan(values[well]) ? 0.0 : values[well];
        Spread(std::llround(std::clamp(value, -limit, limit)), pixels, frame);
        SettleOnReadableValues(pixels, Encoder(channelIndex, frameSize), frame);
    }
    return frame;
}

} // namespace tavrion::sim
