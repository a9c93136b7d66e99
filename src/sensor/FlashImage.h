#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "link/Commands.h"
#include "plate/DataPositions.h"
#include "sensor/TrimSet.h"

// The calibration as the instrument's flash keeps it: the data positions and identity, then
// each chip's trim, in 52-byte pages that each carry a parity byte. Pure byte work; the
// imager page's flash operations (TrimFlash) do the talking and the showing.
namespace tavrion {

using commands::FlashPageDataSize;
inline constexpr std::size_t FlashPageSize = FlashPageDataSize + 1; // data, then parity
inline constexpr std::size_t MaxPositionImageSize = 1024;
inline constexpr int MaxPositionPages = MaxPositionImageSize / FlashPageDataSize + 1;
inline constexpr int ChipImagePages = 4;
inline constexpr std::size_t ChipImageSize = ChipImagePages * FlashPageDataSize;
inline constexpr std::size_t MaxFlashImageTokens = 2000;
// Only the beginning of an image file is read: 2000 tokens of a real one take 6 kB.
inline constexpr std::size_t MaxFlashImageFileBytes = 1024 * 1024;
inline constexpr std::uint8_t PositionImageMarker = 0xA5;

// One page as the wire and the image file carry it: 52 data bytes and their parity.
using FlashPage = std::array<std::uint8_t, FlashPageSize>;
using ChipImage = std::array<std::uint8_t, ChipImageSize>;

// Sum of the data bytes, modulo 256.
std::uint8_t PageParity(std::span<const std::uint8_t, FlashPageDataSize> data);
// `pageCount` pages of `bytes`, zero-padded, each with its parity; bytes beyond are not taken.
std::vector<FlashPage> SplitPages(std::span<const std::uint8_t> bytes, std::size_t pageCount);

// Well temperature compensation as the flash keeps it, in 1/64 degC: degC x 64, truncated
// towards zero, kept to 8 bits (so +2.0 wraps to -128 and reads back as -2.0).
std::int8_t CompensationByte(double celsius);

struct PositionImage {
    std::vector<std::uint8_t> bytes;   // unpadded
    std::vector<std::string> problems; // what the flash cannot hold and was left out
};
// The position image of a table: version 0 gives the old header, any other version the
// marked one with all its fields (versions 2 and up too), so that every table reads back
// whole. At most 1024 bytes: wells that do not fit are left out whole and reported. Stores
// the page count in the table and in the header.
PositionImage EncodePositionImage(DataPositions& table);

// The trim of one chip from its integer form. 16-bit values beyond the signed range are
// limited to it (see ValuesBeyondFlashRange). The three name bytes hold the last number of the
// name (low byte first, at most 65535) and its last letter: "KVT88-2307A" -> 2307, 'A'.
ChipImage EncodeChipImage(const TrimChip& chip);
// How many integer-form values of a chip do not fit the image's signed 16 bits.
int ValuesBeyondFlashRange(const TrimChip& chip);
// Fills the integer form, the registers, Temp_calib[0..1] and the name (letter then number,
// "A2307"); the floating-point coefficients and Version stay as they are.
void DecodeChipImage(std::span<const std::uint8_t, ChipImageSize> image, TrimChip& chip);

// A whole flash image in flash order: the position pages, then four pages per chip of the
// table's channels. Derives the integer form of every chip written whose Version is not 3.
struct FlashImage {
    std::vector<FlashPage> pages;
    std::vector<std::string> problems;
};
FlashImage BuildFlashImage(DataPositions& table, TrimSet& trim);
// The image as a flash image file holds it: always the marked version 1 form, the only one the
// file reader takes, so that every saved image can be restored. A version 0 table's identity
// ("%s-%d-%d" of model letter, sn1 and sn2) becomes the model text, so it reads back the same;
// the table itself is left as it is.
FlashImage BuildFlashImageFile(const DataPositions& table, TrimSet& trim);

// The pages read from the flash or an image file, each at 53 x its page index.
class PageBuffer {
  public:
    static constexpr std::size_t Capacity = 256; // every index one byte can carry

    void Clear() { bytes_.fill(0); }
    // A page beyond the capacity is not stored.
    void Store(std::size_t index, std::span<const std::uint8_t, FlashPageSize> page);
    // Zeros for a page beyond the capacity.
    std::span<const std::uint8_t, FlashPageSize> Page(std::size_t index) const;

  private:
    std::array<std::uint8_t, Capacity * FlashPageSize> bytes_{};
};

// Decodes the position image of the pages into the table; its cell lists replace the table's.
// Counts, cells and coordinates beyond what the table can hold are left out and reported.
std::vector<std::string> DecodePositionImage(const PageBuffer& pages, DataPositions& table);
// The position image, then each chip of the table's channels into its trim slot (Version 3).
std::vector<std::string> DecodeFlashImage(const PageBuffer& pages, DataPositions& table,
                                          TrimSet& trim);
// The pages a decoded table's image spans: its position pages, then four per chip.
std::size_t FlashImagePageCount(const DataPositions& table);
// The instrument's identity: the model text, or "%s-%d-%d" of model letter, sn1 and sn2 for
// a version 0 table.
std::string SystemIdentification(const DataPositions& table);

// A chip's id as the flash keeps it: the last letter of its name, then the last number in it.
std::string ChipIdOf(const TrimChip& chip);

// The debug-log line of a page: its data bytes, then the parity as "..(P)".
std::string PageLogLine(std::span<const std::uint8_t, FlashPageSize> page);

// The flash image file: every byte as "%02x " on one line.
std::string FormatFlashImageText(std::span<const FlashPage> pages);

struct FlashImageFile {
    enum class Status { Read, WrongFormat, Corrupted };
    Status status = Status::WrongFormat;
    std::vector<FlashPage> pages; // as the header announces them, parity as in the file
    bool valuesDropped = false;   // more values than any image holds; the rest was not read
};
// Tokens as a trim file's, each a hexadecimal byte. Only marked images of version 1 are read.
FlashImageFile ParseFlashImageText(std::string_view text);

} // namespace tavrion
