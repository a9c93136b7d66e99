#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tavrion {

inline constexpr int MaxChannels = 4;
inline constexpr int MaxWells = 16;
inline constexpr int MaxCellsPerWell = 10;
inline constexpr int MaxCellCoordinate = 23;

// One pixel of a well: row and column in the channel's frame.
struct Cell {
    std::uint8_t row = 0;
    std::uint8_t column = 0;
    bool operator==(const Cell&) const = default;
};

// Which pixels form which well, per channel, and the instrument's identity.
struct DataPositions {
    std::uint8_t version = 0;
    char model = 0;
    std::uint8_t sn1 = 0;
    std::uint8_t sn2 = 0;
    std::uint8_t nwells = 4;
    std::uint8_t nchannels = 1;
    std::uint8_t wellformat = 0;
    std::string modelText;
    std::array<std::array<std::vector<Cell>, MaxWells>, MaxChannels> cells;
    // Kept for the instrument's flash only.
    std::uint8_t channelFormat = 0;
    std::int8_t compensation95 = 0; // 1/64 degC
    std::int8_t compensation55 = 0;
    std::uint8_t pageCount = 1;
};

// What the data-position file sets besides the table: the counts every per-well loop runs
// over, the identity as read, and the well texts of each channel.
struct PositionFileValues {
    int NWells = 16;
    int NChannels = 4;
    char model = 0;
    std::string modelText;
    int sn1 = 0;
    int sn2 = 0;
    std::array<std::vector<std::string>, MaxChannels> wellTexts;
};

// Reads a data-position file. A missing file or key, or a path that is no readable file, leaves the
// values as they were. Returns what in the file lies outside what the instrument can have (the
// valid part is used).
std::vector<std::string> LoadDataPositions(const std::filesystem::path& path,
                                           PositionFileValues& values, DataPositions& table);
// Reads the text of a data-position file, as LoadDataPositions reads the file.
std::vector<std::string> ReadDataPositions(std::string_view text, PositionFileValues& values,
                                           DataPositions& table);
// Parses the well texts of a channel (0-3) into its cells, wells 0 to NWells - 1. Returns what
// was outside the model and left out.
std::vector<std::string> ParseChannelCells(int channel, const PositionFileValues& values,
                                           DataPositions& table);
// Fills a table from what its file gave: counts, identity and the cells of every channel.
// Returns what was outside the model and left out.
std::vector<std::string> BuildDataPositions(const PositionFileValues& values, DataPositions& table);
// The file text of a table.
std::string FormatDataPositions(const DataPositions& table, const PositionFileValues& values);

// Cell notation: column letter and row, "F7".
std::string FormatCell(const Cell& cell);

} // namespace tavrion
