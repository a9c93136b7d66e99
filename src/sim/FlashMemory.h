#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "link/Packet.h"
#include "sensor/FlashImage.h"
#include "sim/FactoryCalibration.h"

namespace tavrion::sim {

// The instrument's calibration flash: pages of 52 data bytes and a parity byte as the program
// writes them, and the page count of the last write. Erased bytes read 0xFF. Kept in a file,
// when given one, so that what was written is still there at the next start.
class FlashMemory {
  public:
    static constexpr std::size_t PageCapacity = 256; // every page index a packet can carry
    static constexpr std::uint8_t ErasedByte = 0xFF;

    // Erased, in memory only.
    FlashMemory();

    // From now on keeps the flash in `file` (none: in memory only): loads it when it can be
    // read, otherwise programs it with the image of the factory calibration.
    void UseFile(const std::filesystem::path& file, const FactoryCalibration& factory);

    // Erased and programmed with the image of `factory`, kept in the file if there is one.
    void ProgramFactoryImage(const FactoryCalibration& factory);

    // Erase (0x01/0x2D 00 01 E0), page write (0x01/0x2D, length 0x39) and read of all pages
    // (0x04/0x2D, one reply per page).
    std::vector<PacketBytes> Receive(const PacketBytes& packet);

    // Fault: while set, reads answer this page with a parity byte that does not match.
    void SetBadParityPage(std::optional<std::size_t> page) { badParityPage_ = page; }
    // Fault: while set, reads answer only this many pages; the others never come.
    void SetPagesAnswered(std::optional<std::size_t> count) { pagesAnswered_ = count; }

    // Every page as the flash holds it, parity included (faults aside).
    PageBuffer Pages() const;
    // Changes whenever the content does.
    std::uint64_t Generation() const { return generation_; }

  private:
    void Erase();
    void WritePage(const PacketBytes& packet);
    std::vector<PacketBytes> ReadAllPages() const;
    void Program(const FactoryCalibration& factory);
    void Save() const;
    std::uint8_t* Page(std::size_t index);
    const std::uint8_t* Page(std::size_t index) const;

    // The page count, then PageCapacity pages of data and parity.
    std::vector<std::uint8_t> cells_;
    std::filesystem::path file_;
    std::optional<std::size_t> badParityPage_;
    std::optional<std::size_t> pagesAnswered_;
    std::uint64_t generation_ = 0;
};

} // namespace tavrion::sim
