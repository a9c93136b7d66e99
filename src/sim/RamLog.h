#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "link/Packet.h"

namespace tavrion::sim {

// The thermal board's RAM log of the last run: block, lid and auxiliary temperatures, sampled
// while the run goes on, read out by the program in 112 blocks (0x09/0x01), one per request.
class RamLog {
  public:
    static constexpr std::size_t Blocks = 112;
    static constexpr std::size_t SamplesPerBlock = 9;

    // Forgets the last run and starts the read-out again at the first block.
    void Clear();
    // Each temperature as a big-endian 16-bit count of hundredths of a degree. Once all
    // blocks are full the log keeps the start of the run.
    void Record(double blockCelsius, double lidCelsius, double auxCelsius);
    // The reply to a read: [5] number of blocks holding samples, [6] this block's number
    // (1-112), then its samples. The read-out starts again after the last block.
    PacketBytes NextBlock();

  private:
    std::vector<std::uint8_t> bytes_;
    std::size_t nextBlock_ = 0;
};

} // namespace tavrion::sim
