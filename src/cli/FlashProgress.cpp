/*
 * Picks the flash pages out of the reports exchanged with the instrument and prints a progress
 * line for each on stderr. FlashPageOf decodes a report by its direction, and ShowFlashPage prints
 * what it finds, so reports of other kinds pass silently.
 */
#include "cli/FlashProgress.h"

#include <iostream>

#include "link/Packet.h"

namespace tavrion {

namespace {

constexpr std::uint8_t FlashWriteCommand = 0x01;
constexpr std::uint8_t FlashReadCommand = 0x04;
constexpr std::uint8_t FlashType = 0x2D;
// A page write has the longest length byte; an erase shares its command and type.
constexpr std::uint8_t PageWriteLength = MaxPacketLength;
// Counted from the start of the packet, while the read offsets below are handed to
// ReplyBuffer::Data.
constexpr std::size_t WrittenTotalOffset = 5;
constexpr std::size_t WrittenIndexOffset = 6;
constexpr std::size_t ReadTotalOffset = 6;
constexpr std::size_t ReadIndexOffset = 7;

} // namespace

std::optional<FlashPageReport> FlashPageOf(char direction, std::span<const std::uint8_t> report) {
    // The report id comes before the packet, so a report needs at least PacketSize + 1 bytes for
    // the subspan to stay in range.
    if (report.size() <= PacketSize)
        return std::nullopt;
    const auto packet = report.subspan(1, PacketSize); // after the report id
    if (direction == '>' && packet[1] == FlashWriteCommand && packet[2] == PageWriteLength &&
        packet[3] == FlashType)
        return FlashPageReport{packet[WrittenIndexOffset], packet[WrittenTotalOffset], true};
    ReplyBuffer reply;
    reply.Fill(packet);
    if (direction == '<' && reply.Command() == FlashReadCommand && reply.Type() == FlashType)
        return FlashPageReport{reply.Data(ReadIndexOffset), reply.Data(ReadTotalOffset), false};
    return std::nullopt;
}

void ShowFlashPage(char direction, std::span<const std::uint8_t> report) {
    // The index counts from 0: index 2 with a total of 28 prints as "page 3 of 28".
    if (const std::optional<FlashPageReport> page = FlashPageOf(direction, report))
        std::cerr << "page " << page->index + 1 << " of " << page->total << " "
                  << (page->written ? "written" : "read") << "\n";
}

} // namespace tavrion
