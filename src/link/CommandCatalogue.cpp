#include "link/CommandCatalogue.h"

#include <array>

namespace tavrion {

namespace {

using R = ReplyRoute;
using M = RelayMessage;

constexpr std::array Catalogue{
    CommandSpec{0x01, 0x01, 0x0A, 2, 0, M::Trim, 1, R::None, "sensor register write"},
    CommandSpec{0x01, 0x0F, 0x0F, 3, 0, M::Trim, 1, R::None, "sensor parameter reset"},
    CommandSpec{0x01, 0x20, 0x20, 5, 0, M::Trim, 2, R::None, "integration time"},
    CommandSpec{0x01, 0x21, 0x22, 5, 0, M::Cycler, 1, R::None, "LED value"},
    CommandSpec{0x01, 0x23, 0x23, 5, 0, M::Cycler, 1, R::None, "LED mask"},
    CommandSpec{0x01, 0x23, 0x23, 2, 0, M::Graphic, 1, R::None, "LED switch"},
    CommandSpec{0x01, 0x24, 0x24, 5, 0, M::Cycler, 3, R::None, "channel selection"},
    CommandSpec{0x01, 0x25, 0x25, 5, 0, M::Trim, 1, R::None, "frame size"},
    CommandSpec{0x01, 0x26, 0x26, 3, 0, M::Trim, 1, R::None, "chip selection"},
    CommandSpec{0x01, 0x28, 0x28, 2, 0, M::Graphic, 1, R::None, "auto snap"},
    CommandSpec{0x01, 0x2D, 0x2D, 0x39, 0, M::Trim, 1, R::None, "flash page write"},
    CommandSpec{0x01, 0x2D, 0x2D, 4, 0, M::Trim, 1, R::None, "flash erase"},
    CommandSpec{0x02, 0x00, 0xFF, 12, 0, M::Graphic, 1, R::ImageRows, "capture"},
    CommandSpec{0x04, 0x11, 0x12, 3, 0, M::Trim, 1, R::ImagerPage, "temperature read"},
    CommandSpec{0x04, 0x21, 0x22, 1, 5, M::Cycler, 1, R::CyclerPage, "LED read"},
    CommandSpec{0x04, 0x27, 0x27, 5, 0, M::Direct, 0, R::VersionText, "firmware version"},
    CommandSpec{0x04, 0x2D, 0x2D, 2, 0, M::Trim, 3, R::ImagerPage, "flash read"},
    CommandSpec{0x09, 0x01, 0x01, 2, 12, M::Cycler, 1, R::CyclerPage, "RAM data read"},
    CommandSpec{0x10, 0x00, 0x00, 5, 0, M::Cycler, 1, R::None, "cycler stop"},
    CommandSpec{0x10, 0x01, 0x01, 12, 0, M::Cycler, 1, R::None, "lid temperature"},
    CommandSpec{0x10, 0x03, 0x03, 5, 0, M::Cycler, 1, R::None, "fan"},
    CommandSpec{0x10, 0x04, 0x04, 5, 0, M::Cycler, 1, R::None, "close temperature"},
    CommandSpec{0x10, 0x05, 0x05, 5, 0, M::Cycler, 1, R::CyclerPage, "close temperature read"},
    CommandSpec{0x10, 0x0A, 0x0A, 12, 0, M::Cycler, 1, R::CyclerPage, "status poll"},
    CommandSpec{0x11, 0x01, 0x18, 5, 0, M::Cycler, 1, R::None, "PID setting"},
    CommandSpec{0x12, 0x01, 0x01, 5, 0, M::Cycler, 1, R::CyclerPage, "PID read"},
    CommandSpec{0x13, 0x03, 0x03, 0, 0, M::Cycler, 1, R::MainControl, "cycling stage"},
    CommandSpec{0x13, 0x09, 0x09, 0, 0, M::Cycler, 1, R::MainControl, "cycling stage, ramps"},
    CommandSpec{0x13, 0x04, 0x04, 16, 0, M::Cycler, 1, R::None, "run frame"},
    CommandSpec{0x13, 0x0B, 0x0B, 14, 0, M::Cycler, 3, R::MainControl, "melt stage"},
    CommandSpec{0x13, 0x08, 0x08, 18, 0, M::Cycler, 1, R::None, "overshoot"},
    CommandSpec{0x14, 0x01, 0x02, 12, 0, M::Cycler, 1, R::CyclerPage, "status request"},
    CommandSpec{0x14, 0x05, 0x06, 1, 5, M::Cycler, 1, R::CyclerPage, "overshoot read"},
    CommandSpec{0x14, 0x0D, 0x0D, 12, 0, M::Graphic, 1, R::MainControl, "run poll"},
    CommandSpec{0x14, 0x15, 0x15, 5, 0, M::Cycler, 1, R::CyclerState, "cycler state"},
    CommandSpec{0x15, 0x01, 0x01, 5, 0, M::Graphic, 1, R::CapturePoint, "capture point"},
    CommandSpec{0x17, 0x01, 0x01, 1, 0, M::Graphic, 1, R::MainControl, "lid and power poll"},
};

} // namespace

std::span<const CommandSpec> CommandCatalogue() {
    return Catalogue;
}

std::optional<CommandSpec> FindCommand(std::uint8_t command, std::uint8_t type,
                                       std::uint8_t length) {
    const CommandSpec* anyLength = nullptr;
    for (const auto& row : Catalogue) {
        if (row.command != command || type < row.firstType || type > row.lastType)
            continue;
        if (row.length == length)
            return row;
        if (row.length == 0 && !anyLength)
            anyLength = &row;
    }
    if (anyLength)
        return *anyLength;
    return std::nullopt;
}

std::size_t PacketLayoutLength(std::uint8_t command, std::uint8_t type, std::uint8_t length) {
    const auto row = FindCommand(command, type, length);
    return row && row->layoutLength > length ? row->layoutLength : length;
}

} // namespace tavrion
