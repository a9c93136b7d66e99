/*
 * Keeps the flash as one byte vector: the page count in cell 0, then 256 pages of fixed size.
 * Erasing, page writes and factory programming change the vector and raise the generation; reads
 * build their replies from it, and planted faults touch only those replies. Once a file is set,
 * Erase, WritePage and ProgramFactoryImage store the whole region in it.
 */
#include "sim/FlashMemory.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <system_error>

#include "common/RegularFile.h"
#include "plate/DataPositions.h"
#include "sensor/FlashImage.h"
#include "sensor/TrimSet.h"
#include "sim/Reply.h"

namespace tavrion::sim {

namespace {

constexpr std::uint8_t ReadCommand = 0x04;
constexpr std::uint8_t FlashType = 0x2D;
constexpr std::uint8_t PageWriteLength = 0x39;
constexpr std::size_t RegionSize = 1 + FlashMemory::PageCapacity * FlashPageSize;

// Packet offsets of a page write: total page count, page index, then data and parity.
constexpr std::size_t WriteTotalAt = 5;
constexpr std::size_t WriteIndexAt = 6;
constexpr std::size_t WritePageAt = 7;

bool IsErase(const PacketBytes& packet) {
    return packet[2] == 4 && packet[4] == 0x00 && packet[5] == 0x01 && packet[6] == 0xE0;
}

} // namespace

FlashMemory::FlashMemory() : cells_(RegionSize, ErasedByte) {}

void FlashMemory::UseFile(const std::filesystem::path& file, const FactoryCalibration& factory) {
    file_ = file;
    const LimitedFileText kept = ReadRegularFile(file, cells_.size());
    // The image programmed here stays in memory; the file is not written until the next erase,
    // page write or ProgramFactoryImage.
    if (!kept.Read()) {
        Program(factory);
        return;
    }
    // A short file leaves the rest of the flash as it was.
    std::copy(kept.text.begin(), kept.text.end(), cells_.begin());
    ++generation_;
}

std::vector<PacketBytes> FlashMemory::Receive(const PacketBytes& packet) {
    if (packet[1] == ReadCommand)
        return ReadAllPages();
    if (IsErase(packet))
        Erase();
    else if (packet[2] == PageWriteLength)
        WritePage(packet);
    // A packet that is neither a read, an erase nor a full-length page write changes nothing and
    // still gets this acknowledgement.
    return {BuildReply(FirmwareError::None, packet[1], packet[3])};
}

void FlashMemory::Erase() {
    std::fill(cells_.begin(), cells_.end(), ErasedByte);
    ++generation_;
    Save();
}

void FlashMemory::WritePage(const PacketBytes& packet) {
    // Each page write carries the total, so the last one received decides how many pages a read
    // announces.
    cells_[0] = packet[WriteTotalAt];
    // The index is one byte, 0 to 255, and there are 256 pages, so the copy stays inside cells_.
    // The parity byte is stored as it came.
    std::copy_n(packet.begin() + WritePageAt, FlashPageSize, Page(packet[WriteIndexAt]));
    ++generation_;
    Save();
}

std::vector<PacketBytes> FlashMemory::ReadAllPages() const {
    // Nothing programmed: the count reads erased, and the firmware sends its first page.
    const std::size_t count = cells_[0] == ErasedByte || cells_[0] == 0 ? 1 : cells_[0];
    // The fault cuts the replies but not the announced count: with 5 pages and a limit of 2, two
    // replies go out, each still stating 5.
    const std::size_t answered = std::min(count, pagesAnswered_.value_or(count));
    std::vector<PacketBytes> replies;
    for (std::size_t index = 0; index < answered; ++index) {
        std::array<std::uint8_t, 3 + FlashPageSize> data{};
        data[1] = static_cast<std::uint8_t>(count);
        data[2] = static_cast<std::uint8_t>(index);
        std::copy_n(Page(index), FlashPageSize, data.begin() + 3);
        // An unset fault equals no index. Adding 1 alters the last byte, the parity, whatever its
        // value, since 0xFF wraps to 0x00.
        if (badParityPage_ == index)
            ++data.back();
        replies.push_back(BuildReply(FirmwareError::None, ReadCommand, FlashType, data));
    }
    return replies;
}

void FlashMemory::ProgramFactoryImage(const FactoryCalibration& factory) {
    std::fill(cells_.begin(), cells_.end(), ErasedByte);
    Program(factory);
    Save();
}

// Writes just the count and the image's pages. Cells past them keep their content, which is why
// ProgramFactoryImage erases first, and saving is left to the caller.
void FlashMemory::Program(const FactoryCalibration& factory) {
    TrimSet trim = factory.trim;
    DataPositions table = factory.positions;
    const FlashImage image = BuildFlashImage(table, trim);
    cells_[0] = static_cast<std::uint8_t>(image.pages.size());
    for (std::size_t index = 0; index < image.pages.size(); ++index)
        std::copy(image.pages[index].begin(), image.pages[index].end(), Page(index));
    ++generation_;
}

PageBuffer FlashMemory::Pages() const {
    PageBuffer pages;
    for (std::size_t index = 0; index < PageCapacity; ++index)
        pages.Store(index,
                    std::span<const std::uint8_t, FlashPageSize>(Page(index), FlashPageSize));
    return pages;
}

void FlashMemory::Save() const {
    if (file_.empty())
        return;
    // Written beside and renamed over, so that a crash never leaves half a flash. Should the
    // folder refuse the file, the flash goes on in memory.
    std::filesystem::path temporary = file_;
    temporary += ".tmp";
    {
        // The enclosing block closes the stream before the rename; a failed write returns early
        // and leaves the previous file in place.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(cells_.data()),
                  static_cast<std::streamsize>(cells_.size()));
        if (!out.flush())
            return;
    }
    std::error_code error;
    std::filesystem::rename(temporary, file_, error);
}

std::uint8_t* FlashMemory::Page(std::size_t index) {
    // The 1 skips the count byte: with pages of 53 bytes, page 2 starts at cell 107.
    return cells_.data() + 1 + index * FlashPageSize;
}

const std::uint8_t* FlashMemory::Page(std::size_t index) const {
    return cells_.data() + 1 + index * FlashPageSize;
}

} // namespace tavrion::sim
