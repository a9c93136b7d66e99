/*
 * Keeps a run's temperatures as one flat byte list and cuts it into blocks only on reading. Record
 * appends until the capacity is reached, NextBlock moves a cursor that wraps, and Clear resets
 * both.
 */
#include "sim/RamLog.h"

#include <algorithm>
#include <cmath>

#include "sim/Reply.h"

namespace tavrion::sim {

namespace {

constexpr std::size_t SampleSize = 6;
constexpr std::size_t BlockSize = RamLog::SamplesPerBlock * SampleSize;
constexpr std::size_t Capacity = RamLog::Blocks * BlockSize;
static_assert(2 + BlockSize <= MaxReplyData);

void AppendHundredths(std::vector<std::uint8_t>& bytes, double celsius) {
    // 95.5 degrees becomes 9550, sent as 0x25 0x4E; the clamp keeps negative temperatures at 0
    // instead of wrapping.
    const auto count =
        static_cast<std::uint16_t>(std::clamp(std::lround(celsius * 100.0), 0L, 0xFFFFL));
    bytes.push_back(static_cast<std::uint8_t>(count >> 8));
    bytes.push_back(static_cast<std::uint8_t>(count & 0xFF));
}

} // namespace

void RamLog::Clear() {
    bytes_.clear();
    nextBlock_ = 0;
}

void RamLog::Record(double blockCelsius, double lidCelsius, double auxCelsius) {
    // Capacity is a whole number of samples, so this test before appending never leaves a partial
    // one.
    if (bytes_.size() >= Capacity)
        return;
    AppendHundredths(bytes_, blockCelsius);
    AppendHundredths(bytes_, lidCelsius);
    AppendHundredths(bytes_, auxCelsius);
}

PacketBytes RamLog::NextBlock() {
    // Rounds up: 60 bytes count as 2 blocks, the second holding 6 bytes.
    const std::size_t validBlocks = (bytes_.size() + BlockSize - 1) / BlockSize;
    // Past the recorded data begin and end meet, and the reply carries no samples.
    const std::size_t begin = std::min(nextBlock_ * BlockSize, bytes_.size());
    const std::size_t end = std::min(begin + BlockSize, bytes_.size());
    std::vector<std::uint8_t> data{static_cast<std::uint8_t>(validBlocks),
                                   static_cast<std::uint8_t>(nextBlock_ + 1)};
    data.insert(data.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(begin),
                bytes_.begin() + static_cast<std::ptrdiff_t>(end));
    nextBlock_ = (nextBlock_ + 1) % Blocks;
    return BuildReply(FirmwareError::None, 0x09, 0x01, data);
}

} // namespace tavrion::sim
