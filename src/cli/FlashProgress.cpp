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
constexpr std::size_t WrittenTotalOffset = 5;
constexpr std::size_t WrittenIndexOffset = 6;
constexpr std::size_t ReadTotalOffset = 6;
constexpr std::size_t ReadIndexOffset = 7;

void Show(int page, int total, const char* done) {
    std::cerr << "page " << page + 1 << " of " << total << " " << done << "\n";
}

} // namespace

void ShowFlashPage(char direction, std::span<const std::uint8_t> report) {
    if (report.size() <= PacketSize)
        return;
    const auto packet = report.subspan(1, PacketSize); // after the report id
    if (direction == '>' && packet[1] == FlashWriteCommand && packet[2] == PageWriteLength &&
        packet[3] == FlashType)
        Show(packet[WrittenIndexOffset], packet[WrittenTotalOffset], "written");
    ReplyBuffer reply;
    reply.Fill(packet);
    if (direction == '<' && reply.Command() == FlashReadCommand && reply.Type() == FlashType)
        Show(reply.Data(ReadIndexOffset), reply.Data(ReadTotalOffset), "read");
}

} // namespace tavrion
