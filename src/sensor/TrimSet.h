#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tavrion {

inline constexpr int TrimColumns = 12;   // sensor columns, one coefficient row each
inline constexpr int KbCoefficients = 6; // per row
inline constexpr int TrimSlots = 4;      // one chip per dye channel
inline constexpr std::size_t MaxTrimTokens = 640;
// Only the beginning of a trim file is read: a real one of four chips takes about 12 kB, and
// its first 640 tokens are all that is used.
inline constexpr std::size_t MaxTrimFileBytes = 1024 * 1024;

// Integer scales of the six coefficients of a Kb row, as the flash image stores them.
inline constexpr std::array<double, KbCoefficients> KbScales{32767, 128, 32767, 128, 128, 128};

// The calibration of one sensor chip.
struct TrimChip {
    using KbRows = std::array<std::array<double, KbCoefficients>, TrimColumns>;
    using KbIntRows = std::array<std::array<int, KbCoefficients>, TrimColumns>;

    KbRows Kb = DefaultKb();
    std::array<double, TrimColumns> Fpn_lg{};
    std::array<double, TrimColumns> Fpn_hg{};
    std::int32_t Rampgen = 0x88;
    std::int32_t Range = 0x0F;
    std::int32_t AutoV20_lg = 8;
    std::int32_t AutoV20_hg = 0x0A;
    std::int32_t AutoV15 = 8;
    // 2: six floating-point coefficients; 3: integer form read from flash; else four.
    std::int32_t Version = 0;
    std::array<double, TrimColumns> Temp_calib{1.0};
    KbIntRows KbInt{};
    std::array<int, TrimColumns> FpnLgInt{};
    std::array<int, TrimColumns> FpnHgInt{};
    std::string Name;

    static KbRows DefaultKb();
};

// A complete trim data set: four chip slots and the tokens of the last trim file read.
class TrimSet {
  public:
    std::array<TrimChip, TrimSlots> Chips;

    // Reads and tokenises a file, rewinding the token cursor; false when it is no regular file
    // or cannot be read (the tokens are then kept as they were, and the next parse finds no
    // block).
    bool LoadTrimFile(const std::filesystem::path& path);
    // Replaces the tokens as a file with this text would.
    void LoadTrimText(std::string_view text);
    // Parses blocks from the cursor on; the first goes to `firstSlot`, each further block to
    // the next slot. Blocks beyond the last slot are ignored.
    void ParseTrimBlocks(int firstSlot);
    // Derives the integer form of a slot from its floating-point coefficients.
    void ToIntegerForm(int slot);

    const std::vector<std::string>& Tokens() const { return tokens_; }

  private:
    class BlockParser;
    std::vector<std::string> tokens_;
    std::size_t cursor_ = 0;
};

} // namespace tavrion
