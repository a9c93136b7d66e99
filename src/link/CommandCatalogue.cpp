#include "link/CommandCatalogue.h"

#include <array>

namespace tavrion {

namespace {

constexpr std::array Catalogue{
    CatalogueRow{0x01, 0x01, 0x0A, 2, 0},    // sensor register write
    CatalogueRow{0x01, 0x0F, 0x0F, 3, 0},    // sensor parameter reset
    CatalogueRow{0x01, 0x20, 0x20, 5, 0},    // integration time
    CatalogueRow{0x01, 0x21, 0x22, 5, 0},    // LED value
    CatalogueRow{0x01, 0x23, 0x23, 5, 0},    // LED mask
    CatalogueRow{0x01, 0x23, 0x23, 2, 0},    // LED switch
    CatalogueRow{0x01, 0x24, 0x24, 5, 0},    // channel selection
    CatalogueRow{0x01, 0x25, 0x25, 5, 0},    // frame size
    CatalogueRow{0x01, 0x26, 0x26, 3, 0},    // chip selection
    CatalogueRow{0x01, 0x28, 0x28, 2, 0},    // auto snap
    CatalogueRow{0x01, 0x2D, 0x2D, 0x39, 0}, // flash page write
    CatalogueRow{0x01, 0x2D, 0x2D, 4, 0},    // flash erase
    CatalogueRow{0x02, 0x00, 0xFF, 12, 0},   // capture
    CatalogueRow{0x04, 0x11, 0x12, 3, 0},    // temperature read
    CatalogueRow{0x04, 0x21, 0x22, 1, 5},    // LED read
    CatalogueRow{0x04, 0x27, 0x27, 5, 0},    // firmware version
    CatalogueRow{0x04, 0x2D, 0x2D, 2, 0},    // flash read
    CatalogueRow{0x09, 0x01, 0x01, 2, 12},   // RAM data read
    CatalogueRow{0x10, 0x00, 0x00, 5, 0},    // cycler stop
    CatalogueRow{0x10, 0x01, 0x01, 12, 0},   // lid temperature
    CatalogueRow{0x10, 0x03, 0x03, 5, 0},    // fan
    CatalogueRow{0x10, 0x04, 0x04, 5, 0},    // close temperature
    CatalogueRow{0x10, 0x05, 0x05, 5, 0},    // close temperature read
    CatalogueRow{0x10, 0x0A, 0x0A, 12, 0},   // status poll
    CatalogueRow{0x11, 0x01, 0x18, 5, 0},    // PID setting
    CatalogueRow{0x12, 0x01, 0x01, 5, 0},    // PID read
    CatalogueRow{0x13, 0x03, 0x03, 0, 0},    // cycling stage
    CatalogueRow{0x13, 0x09, 0x09, 0, 0},    // cycling stage, ramps
    CatalogueRow{0x13, 0x04, 0x04, 16, 0},   // run frame
    CatalogueRow{0x13, 0x0B, 0x0B, 14, 0},   // melt stage
    CatalogueRow{0x13, 0x08, 0x08, 18, 0},   // overshoot
    CatalogueRow{0x14, 0x01, 0x02, 12, 0},   // status request
    CatalogueRow{0x14, 0x05, 0x06, 1, 5},    // overshoot read
    CatalogueRow{0x14, 0x0D, 0x0D, 12, 0},   // run poll
    CatalogueRow{0x14, 0x15, 0x15, 5, 0},    // cycler state
    CatalogueRow{0x15, 0x01, 0x01, 5, 0},    // capture point
    CatalogueRow{0x17, 0x01, 0x01, 1, 0},    // lid and power poll
};

} // namespace

std::optional<CatalogueRow> FindCommand(std::uint8_t command, std::uint8_t type,
                                        std::uint8_t length) {
    const CatalogueRow* anyLength = nullptr;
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
