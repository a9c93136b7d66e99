/*
 * Converts data positions and chip trim values to the pages of the instrument's flash and back,
 * and those pages to and from hex text. The position image comes first and is followed by a fixed
 * number of pages for each channel's chip. `table.pageCount` ties the two parts together: encoding
 * or decoding the positions sets it, and the chip pages are found by counting from it. Each page
 * carries data bytes with their parity in its last byte. Input that is too large or too short is
 * cut to what fits, and most such cuts are reported as problem texts.
 */
#include "sensor/FlashImage.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "common/TextConversion.h"
#include "common/TextFormat.h"

namespace tavrion {

namespace {

constexpr std::string_view ImageSeparators = ", \t\r\n";
constexpr std::size_t ModelTextSize = 32;
constexpr std::size_t MarkedHeaderSize = 44;
constexpr std::size_t OldHeaderSize = 6;

// Chip image offsets.
constexpr std::size_t KbAt = 3;
// From offset 3 to here there are 144 bytes, room for 72 two-byte values; from here to the
// registers there are 48, room for 12 pairs of low and high gain values.
constexpr std::size_t FpnAt = 147;
constexpr std::size_t RegistersAt = 195;
constexpr std::size_t TempCalibAt = 200;
constexpr std::uint16_t TempCalibWord = 3776; // 29.5 degC in 1/128
constexpr double TempCalibScale = 128.0;

constexpr int Int16Min = std::numeric_limits<std::int16_t>::min();
constexpr int Int16Max = std::numeric_limits<std::int16_t>::max();

bool FitsInt16(int value) {
    return value >= Int16Min && value <= Int16Max;
}

// Values outside 16 bits are stored as the nearest limit instead of wrapping: 40000 becomes 32767.
// The high byte goes first.
void PutSigned16(ChipImage& image, std::size_t at, int value) {
    PutBE16(std::span(image).subspan(at, 2),
            static_cast<std::uint16_t>(std::clamp(value, Int16Min, Int16Max)));
}

// The cast to 16 bits restores the sign: bytes FF FB join to 65531, which becomes -5.
int GetSigned16(std::span<const std::uint8_t> image, std::size_t at) {
    return static_cast<std::int16_t>(image[at] << 8 | image[at + 1]);
}

// Every integer-form value of a chip in the order the image stores them.
template <typename Visit> void ForEachIntegerValue(const TrimChip& chip, Visit visit) {
    // Encoding and the range count both use this walk, so they cover the same values.
    // `DecodeChipImage` repeats the layout by hand and must be changed along with it.
    std::size_t at = KbAt;
    for (const auto& row : chip.KbInt)
        for (const int value : row) {
            visit(at, value);
            at += 2;
        }
    // The two gains alternate: each column takes four bytes, low gain first and high gain two
    // bytes after it.
    at = FpnAt;
    for (std::size_t k = 0; k < TrimColumns; ++k) {
        visit(at, chip.FpnLgInt[k]);
        visit(at + 2, chip.FpnHgInt[k]);
        at += 4;
    }
}

struct ChipLabel {
    std::uint16_t number = 0;
    char letter = 0;
};

// Reduces a chip name to what the image can hold: its last letter and its last run of digits.
// "Chip12B" gives letter B and number 12. A name without digits gets number 0, and one without
// letters gets letter 0.
ChipLabel LabelOf(std::string_view name) {
    ChipLabel label;
    for (const char c : name)
        if (std::isalpha(static_cast<unsigned char>(c)))
            label.letter = c;
    constexpr std::string_view digits = "0123456789";
    const std::size_t last = name.find_last_of(digits);
    if (last == std::string_view::npos)
        return label;
    // Looks backwards from the last digit for the character that ends the run; if there is none,
    // the run starts at the front of the name.
    const std::size_t before = name.find_last_not_of(digits, last);
    const std::size_t first = before == std::string_view::npos ? 0 : before + 1;
    unsigned number = 0;
    for (const char c : name.substr(first, last + 1 - first))
        number = std::min(number * 10 + static_cast<unsigned>(c - '0'), 65535U);
    label.number = static_cast<std::uint16_t>(number);
    return label;
}

// Puts the letter before the number, so "Chip12B" comes back as "B12". A letter of 0 is left out.
std::string NameOf(const ChipLabel& label) {
    return (label.letter ? std::string(1, label.letter) : std::string()) +
           std::to_string(label.number);
}

// Reads an image front to back; past its end every byte reads 0 and the shortfall is noted.
class ImageReader {
  public:
    ImageReader(std::span<const std::uint8_t> bytes, std::size_t at) : bytes_(bytes), at_(at) {}

    std::uint8_t Next() {
        if (at_ < bytes_.size())
            return bytes_[at_++];
        // Set only by a read past the end, so an image whose last byte was just consumed does not
        // count as cut short.
        ranOut_ = true;
        return 0;
    }
    bool RanOut() const { return ranOut_; }

  private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_;
    bool ranOut_ = false;
};

struct CellListSize {
    std::size_t needed = 0; // bytes the whole image would take
    int wellsLeftOut = 0;
};

// Appends the wells' cell lists while they fit the flash; a well that does not fit is left
// out whole, and so is every well after it, so that the flash never holds half a well.
CellListSize AppendCellLists(std::vector<std::uint8_t>& bytes, const DataPositions& table,
                             int channels, int wells) {
    // Counting starts with the header already in `bytes`, because the limit applies to the whole
    // image.
    CellListSize size{bytes.size()};
    for (std::size_t c = 0; c < static_cast<std::size_t>(channels); ++c)
        for (std::size_t w = 0; w < static_cast<std::size_t>(wells); ++w) {
            const auto& cells = table.cells[c][w];
            const std::size_t count = std::min<std::size_t>(cells.size(), MaxCellsPerWell);
            // A well takes one count byte and two bytes per cell, so 3 cells take 7 bytes. Wells
            // left out are counted as well, which lets the message give the full size.
            size.needed += 1 + 2 * count;
            // The first test keeps a small well from slipping in after a larger one was left out,
            // which would shift the lists on reading.
            if (size.wellsLeftOut > 0 || size.needed > MaxPositionImageSize) {
                ++size.wellsLeftOut;
                continue;
            }
            bytes.push_back(static_cast<std::uint8_t>(count));
            for (std::size_t k = 0; k < count; ++k) {
                bytes.push_back(cells[k].row);
                bytes.push_back(cells[k].column);
            }
        }
    return size;
}

// Byte 2 stays 0 until `EncodePositionImage` knows the page count. The model text is cut to 32
// bytes; a shorter one is followed by zeros, which mark its end for `ReadMarkedHeader`.
std::vector<std::uint8_t> MarkedHeader(const DataPositions& t, int channels, int wells) {
    std::vector<std::uint8_t> header(MarkedHeaderSize, 0);
    header[0] = PositionImageMarker;
    header[1] = t.version;
    const std::size_t modelLength = std::min(t.modelText.size(), ModelTextSize);
    std::copy_n(t.modelText.begin(), modelLength, header.begin() + 3);
    const std::uint8_t rest[] = {t.sn1,
                                 t.sn2,
                                 static_cast<std::uint8_t>(channels),
                                 static_cast<std::uint8_t>(wells),
                                 t.wellformat,
                                 t.channelFormat,
                                 static_cast<std::uint8_t>(t.compensation95),
                                 static_cast<std::uint8_t>(t.compensation55)};
    // The eight bytes fill offsets 35 to 42 in the order `ReadMarkedHeader` reads them; offset 43
    // stays 0.
    std::copy(std::begin(rest), std::end(rest), header.begin() + 35);
    return header;
}

// This form has no place for the plate formats and compensations. The last byte is the page count,
// filled in by `EncodePositionImage`.
std::vector<std::uint8_t> OldHeader(const DataPositions& t, int channels, int wells) {
    return {static_cast<std::uint8_t>(t.model), t.sn1, t.sn2, static_cast<std::uint8_t>(channels),
            static_cast<std::uint8_t>(wells),   0};
}

void ReadMarkedHeader(std::span<const std::uint8_t> b, DataPositions& table) {
    table.version = b[1];
    const auto model = b.subspan(3, ModelTextSize);
    table.modelText.assign(model.begin(), std::find(model.begin(), model.end(), 0));
    table.model = table.modelText.empty() ? '\0' : table.modelText.front();
    table.sn1 = b[35];
    table.sn2 = b[36];
    table.nchannels = b[37];
    table.nwells = b[38];
    table.wellformat = b[39];
    table.channelFormat = b[40];
    // The cast brings back negative values: a stored byte of 224 is -32, or -0.5 degC in 1/64
    // steps.
    table.compensation95 = static_cast<std::int8_t>(b[41]);
    table.compensation55 = static_cast<std::int8_t>(b[42]);
}

void ReadOldHeader(std::span<const std::uint8_t> b, DataPositions& table) {
    table.version = 0;
    table.model = static_cast<char>(b[0]);
    table.sn1 = b[1];
    table.sn2 = b[2];
    table.nchannels = b[3];
    table.nwells = b[4];
}

// The counts the image declares, limited to the table; returns the declared well count, which
// the lists of each channel still follow.
int LimitCounts(DataPositions& table, std::vector<std::string>& problems) {
    // Taken before the limit below is applied, because the caller needs the declared count to step
    // through the lists.
    const int wells = table.nwells;
    if (table.nchannels > MaxChannels) {
        problems.push_back(
            Format("%d channels are listed; the first %d are used", table.nchannels, MaxChannels));
        table.nchannels = MaxChannels;
    }
    if (wells > MaxWells) {
        problems.push_back(
            Format("%d wells per channel are listed; the first %d are used", wells, MaxWells));
        table.nwells = MaxWells;
    }
    return wells;
}

struct CellListProblems {
    int crowdedWells = 0;
    int outsideCells = 0;
};

// A null `well` means the list is read past without being kept or reported.
void ReadWell(ImageReader& reader, std::vector<Cell>* well, CellListProblems& problems) {
    const int count = reader.Next();
    if (well && count > MaxCellsPerWell)
        ++problems.crowdedWells;
    for (int k = 0; k < count; ++k) {
        // Braces guarantee that the row is read before the column; as arguments of a function
        // call, the two reads could happen in either order. Unwanted cells are read too, so that
        // the next well's count byte is found.
        const Cell cell{reader.Next(), reader.Next()};
        if (!well || k >= MaxCellsPerWell || reader.RanOut()) // a cell cut by the end is no cell
            continue;
        if (cell.row > MaxCellCoordinate || cell.column > MaxCellCoordinate)
            ++problems.outsideCells;
        else
            well->push_back(cell);
    }
}

void ReadCellLists(ImageReader reader, int declaredWells, DataPositions& table,
                   std::vector<std::string>& problems) {
    // Every list is emptied, including those of channels the image does not declare, so no cells
    // of an earlier table remain.
    for (auto& channel : table.cells)
        for (auto& well : channel)
            well.clear();
    CellListProblems found;
    for (std::size_t c = 0; c < table.nchannels; ++c)
        for (int w = 0; w < declaredWells; ++w) {
            // Wells beyond the table are read past so that the next channel's lists line up.
            auto* well = w < MaxWells ? &table.cells[c][static_cast<std::size_t>(w)] : nullptr;
            ReadWell(reader, well, found);
        }
    if (found.crowdedWells)
        problems.push_back(Format("%d wells list more than %d cells; the first %d are used",
                                  found.crowdedWells, MaxCellsPerWell, MaxCellsPerWell));
    if (found.outsideCells)
        problems.push_back(
            Format("%d cells lie outside the frame and are left out", found.outsideCells));
    if (reader.RanOut())
        problems.push_back("the cell lists end early; the wells after the end have no cells");
}

// The page count of the position image as its header gives it, limited to what an image of
// at most 1024 bytes can take.
int PositionPageCount(std::span<const std::uint8_t> first, std::vector<std::string>& problems) {
    // The marker tells which header is present, and with it whether the count is in byte 2 or byte
    // 5.
    const int declared = first[0] == PositionImageMarker ? first[2] : first[5];
    // At least one page is used, since the header itself was read from page 0. A declared 0 is
    // therefore reported and read as 1.
    const int used = std::clamp(declared, 1, MaxPositionPages);
    if (used != declared)
        problems.push_back(
            Format("the position image claims %d pages; %d are read", declared, used));
    return used;
}

// Takes only the data part of the page, so that the parity bytes do not end up between the joined
// data.
template <typename Span> void AppendData(std::vector<std::uint8_t>& bytes, Span page) {
    bytes.insert(bytes.end(), page.begin(), page.begin() + FlashPageDataSize);
}

} // namespace

// The sum of the data bytes modulo 256: F0 and 20 add up to 110 hex and give 10 hex.
std::uint8_t PageParity(std::span<const std::uint8_t, FlashPageDataSize> data) {
    unsigned sum = 0;
    for (const std::uint8_t b : data)
        sum += b;
    return static_cast<std::uint8_t>(sum & 0xFF);
}

std::vector<FlashPage> SplitPages(std::span<const std::uint8_t> bytes, std::size_t pageCount) {
    std::vector<FlashPage> pages(pageCount);
    for (std::size_t p = 0; p < pageCount; ++p) {
        FlashPage& page = pages[p];
        // Limiting the start to the end of the data lets `pageCount` exceed what the bytes fill;
        // the remaining pages hold zeros and a parity of 0.
        const std::size_t from = std::min(bytes.size(), p * FlashPageDataSize);
        const std::size_t count = std::min(bytes.size() - from, FlashPageDataSize);
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(from), count, page.begin());
        page.back() = PageParity(std::span(page).first<FlashPageDataSize>());
    }
    return pages;
}

// Converts to 1/64 degC and cuts the fraction towards zero: 1.5 gives 96, and -0.3 gives -19.2,
// stored as -19.
std::int8_t CompensationByte(double celsius) {
    // Entries are range-checked by the page; anything else is kept to a defined conversion.
    const double scaled = std::trunc(std::clamp(celsius * 64.0, -1e6, 1e6));
    return static_cast<std::int8_t>(static_cast<std::uint8_t>(static_cast<int>(scaled) & 0xFF));
}

// Besides returning the image, this sets `table.pageCount`, which `BuildFlashImage` needs for
// splitting the bytes into pages.
PositionImage EncodePositionImage(DataPositions& table) {
    const int channels = std::min<int>(table.nchannels, MaxChannels);
    const int wells = std::min<int>(table.nwells, MaxWells);
    const bool old = table.version == 0;
    PositionImage image;
    image.bytes = old ? OldHeader(table, channels, wells) : MarkedHeader(table, channels, wells);
    const CellListSize size = AppendCellLists(image.bytes, table, channels, wells);
    if (size.wellsLeftOut > 0)
        image.problems.push_back(
            Format("the data positions take %d bytes and the flash holds %d: the last %d wells "
                   "are not written and will have no cells",
                   static_cast<int>(size.needed), static_cast<int>(MaxPositionImageSize),
                   size.wellsLeftOut));
    // Can be computed only once the cell lists are in place, and is then written into the header.
    // An image ending exactly on a page boundary still counts one more page, which `SplitPages`
    // leaves blank.
    table.pageCount = static_cast<std::uint8_t>(image.bytes.size() / FlashPageDataSize + 1);
    image.bytes[old ? 5 : 2] = table.pageCount;
    return image;
}

ChipImage EncodeChipImage(const TrimChip& chip) {
    ChipImage image{};
    const ChipLabel label = LabelOf(chip.Name);
    // The chip number is stored low byte first, unlike the trim values: 258 is written as 2, 1.
    image[0] = static_cast<std::uint8_t>(label.number & 0xFF);
    image[1] = static_cast<std::uint8_t>(label.number >> 8);
    image[2] = static_cast<std::uint8_t>(label.letter);
    ForEachIntegerValue(chip, [&](std::size_t at, int value) { PutSigned16(image, at, value); });
    const std::int32_t registers[] = {chip.Rampgen, chip.Range, chip.AutoV20_lg, chip.AutoV20_hg,
                                      chip.AutoV15};
    // Each register keeps only its low 8 bits. The order of the list fixes the offsets, and
    // `DecodeChipImage` must list the registers in the same order.
    for (std::size_t i = 0; i < std::size(registers); ++i)
        image[RegistersAt + i] = static_cast<std::uint8_t>(registers[i] & 0xFF);
    PutBE16(std::span(image).subspan(TempCalibAt, 2), TempCalibWord);
    return image;
}

// Counts exactly the values that `PutSigned16` will replace by a limit.
int ValuesBeyondFlashRange(const TrimChip& chip) {
    int count = 0;
    ForEachIntegerValue(chip, [&](std::size_t, int value) { count += FitsInt16(value) ? 0 : 1; });
    return count;
}

// Fills the integer-form fields only and leaves `chip.Version` to the caller.
void DecodeChipImage(std::span<const std::uint8_t, ChipImageSize> image, TrimChip& chip) {
    std::size_t at = KbAt;
    for (auto& row : chip.KbInt)
        for (int& value : row) {
            value = GetSigned16(image, at);
            at += 2;
        }
    for (std::size_t k = 0; k < TrimColumns; ++k) {
        chip.FpnLgInt[k] = GetSigned16(image, FpnAt + 4 * k);
        chip.FpnHgInt[k] = GetSigned16(image, FpnAt + 4 * k + 2);
    }
    std::int32_t* registers[] = {&chip.Rampgen, &chip.Range, &chip.AutoV20_lg, &chip.AutoV20_hg,
                                 &chip.AutoV15};
    // Registers are read as unsigned bytes, so they come back as 0 to 255.
    for (std::size_t i = 0; i < std::size(registers); ++i)
        *registers[i] = image[RegistersAt + i];
    chip.Temp_calib[0] = GetSigned16(image, TempCalibAt) / TempCalibScale;
    chip.Temp_calib[1] = GetSigned16(image, TempCalibAt + 2) / TempCalibScale;
    chip.Name =
        NameOf({static_cast<std::uint16_t>(image[0] | image[1] << 8), static_cast<char>(image[2])});
}

// Gives the name as it would read after a trip through the flash, so a chip from a trim file can
// be compared with one decoded from an image.
std::string ChipIdOf(const TrimChip& chip) {
    return NameOf(LabelOf(chip.Name));
}

// Changes both arguments: `table` gets its page count, and chips not yet in integer form are
// converted in `trim`.
FlashImage BuildFlashImage(DataPositions& table, TrimSet& trim) {
    PositionImage positions = EncodePositionImage(table);
    FlashImage image{SplitPages(positions.bytes, table.pageCount), std::move(positions.problems)};
    const int channels = std::min<int>(table.nchannels, MaxChannels);
    for (int c = 0; c < channels; ++c) {
        TrimChip& chip = trim.Chips[static_cast<std::size_t>(c)];
        // Version 3 marks a chip already in integer form. The conversion must come before the
        // count and the encoding below, as both read the integer fields.
        if (chip.Version != 3)
            trim.ToIntegerForm(c);
        if (const int beyond = ValuesBeyondFlashRange(chip))
            image.problems.push_back(
                Format("chip %d (%s): %d trim values lie beyond the flash's 16-bit range and are "
                       "stored as the nearest value it holds",
                       c + 1, chip.Name.c_str(), beyond));
        const ChipImage chipImage = EncodeChipImage(chip);
        const auto chipPages = SplitPages(chipImage, ChipImagePages);
        image.pages.insert(image.pages.end(), chipPages.begin(), chipPages.end());
    }
    return image;
}

FlashImage BuildFlashImageFile(const DataPositions& table, TrimSet& trim) {
    // Works on a copy, so the version and page count of the caller's table stay as they are;
    // `trim` may still be converted.
    DataPositions fileTable = table;
    // The identity has to be built while the version is still 0, because `SystemIdentification`
    // returns `modelText` for any other version.
    if (table.version == 0)
        fileTable.modelText = SystemIdentification(table);
    // `ParseFlashImageText` accepts only a marked image of version 1, so the file takes that form
    // even when the table uses the old one.
    fileTable.version = 1;
    return BuildFlashImage(fileTable, trim);
}

void PageBuffer::Store(std::size_t index, std::span<const std::uint8_t, FlashPageSize> page) {
    // Pages beyond the capacity are dropped without notice.
    if (index < Capacity)
        std::copy(page.begin(), page.end(), bytes_.begin() + index * FlashPageSize);
}

std::span<const std::uint8_t, FlashPageSize> PageBuffer::Page(std::size_t index) const {
    // Static because the returned span must stay valid after the call. Pages outside the buffer
    // read as zeros.
    static constexpr FlashPage Blank{};
    if (index >= Capacity)
        return Blank;
    return std::span(bytes_).subspan(index * FlashPageSize).first<FlashPageSize>();
}

std::vector<std::string> DecodePositionImage(const PageBuffer& pages, DataPositions& table) {
    std::vector<std::string> problems;
    // The page count is read from page 0 alone, before the pages are joined.
    const int pageCount = PositionPageCount(pages.Page(0), problems);
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(pageCount) * FlashPageDataSize);
    for (int p = 0; p < pageCount; ++p)
        AppendData(bytes, pages.Page(static_cast<std::size_t>(p)));
    const bool marked = bytes[0] == PositionImageMarker;
    if (marked)
        ReadMarkedHeader(bytes, table);
    else
        ReadOldHeader(bytes, table);
    // Keeps the count actually used, not the declared one, since `DecodeFlashImage` starts the
    // chip pages right after it.
    table.pageCount = static_cast<std::uint8_t>(pageCount);
    const int declaredWells = LimitCounts(table, problems);
    ReadCellLists(ImageReader(bytes, marked ? MarkedHeaderSize : OldHeaderSize), declaredWells,
                  table, problems);
    return problems;
}

std::vector<std::string> DecodeFlashImage(const PageBuffer& pages, DataPositions& table,
                                          TrimSet& trim) {
    std::vector<std::string> problems = DecodePositionImage(pages, table);
    // `DecodePositionImage` has already limited the channel count, so an excessive count in the
    // image does not run past the chips.
    for (std::size_t c = 0; c < table.nchannels; ++c) {
        std::vector<std::uint8_t> image;
        for (std::size_t p = 0; p < ChipImagePages; ++p)
            AppendData(image, pages.Page(table.pageCount + ChipImagePages * c + p));
        TrimChip& chip = trim.Chips[c];
        DecodeChipImage(std::span(image).first<ChipImageSize>(), chip);
        // Marks the chip as being in integer form, so that `BuildFlashImage` does not convert it
        // again.
        chip.Version = 3;
    }
    return problems;
}

// Relies on `table.pageCount`, so it is meaningful once the table has been encoded or decoded.
std::size_t FlashImagePageCount(const DataPositions& table) {
    return table.pageCount + ChipImagePages * std::size_t{table.nchannels};
}

std::string SystemIdentification(const DataPositions& table) {
    if (table.version != 0)
        return table.modelText;
    // Model K with serial numbers 3 and 7 gives "K-3-7".
    return Format("%s-%d-%d", std::string(1, table.model).c_str(), table.sn1, table.sn2);
}

std::string PageLogLine(std::span<const std::uint8_t, FlashPageSize> page) {
    std::string line;
    for (const std::uint8_t b : page.first<FlashPageDataSize>())
        line += Format("%0.2x", b);
    return line + Format("%0.2x(P)", page.back());
}

// Writes whole pages, parity included, because `ParseFlashImageText` splits the values by full
// page size.
std::string FormatFlashImageText(std::span<const FlashPage> pages) {
    std::string text;
    for (const FlashPage& page : pages)
        for (const std::uint8_t b : page)
            text += Format("%02x ", b);
    return text;
}

FlashImageFile ParseFlashImageText(std::string_view text) {
    FlashImageFile file;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(MaxFlashImageTokens);
    // Asks for one token more than is kept; that extra one is not stored and only shows that the
    // text was too long.
    const std::size_t tokens =
        ForEachToken(text, ImageSeparators, MaxFlashImageTokens + 1, [&](std::string_view token) {
            if (bytes.size() < MaxFlashImageTokens)
                bytes.push_back(static_cast<std::uint8_t>(ParseHex(token) & 0xFF));
        });
    file.valuesDropped = tokens > MaxFlashImageTokens;
    // Text that does not start with the marker and version 1 returns with the status
    // `FlashImageFile` starts with and no pages.
    if (bytes.size() < 2 || bytes[0] != PositionImageMarker || bytes[1] != 1)
        return file;
    // The header page itself must be whole before its counts are read.
    const std::size_t expected =
        bytes.size() < FlashPageSize ? 0 : std::max(bytes[2] + 4U * bytes[37], 1U);
    // The header gives the length: 3 position pages and 2 channels need 3 + 4 * 2 = 11 pages.
    // Fewer bytes count as corrupted, while bytes after the last expected page are ignored.
    if (expected == 0 || bytes.size() < expected * FlashPageSize) {
        file.status = FlashImageFile::Status::Corrupted;
        return file;
    }
    file.pages.resize(expected);
    for (std::size_t p = 0; p < expected; ++p)
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(p * FlashPageSize), FlashPageSize,
                    file.pages[p].begin());
    file.status = FlashImageFile::Status::Read;
    return file;
}

} // namespace tavrion
