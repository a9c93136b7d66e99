/*
 * Reads and writes a plate's pixel positions as INI text. ReadDataPositions() collects the raw
 * values, one text per well, and puts only WELLFORMAT and VERSION straight into the table;
 * BuildDataPositions() must follow, as it copies the rest and has ParseChannelCells() turn the
 * well texts into cells. FormatDataPositions() writes a table out as text. Excess does not stop a
 * load: numbers above their limit are capped, pixels a well cannot take are left out, and both are
 * told in the returned problems.
 */
#include "plate/DataPositions.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "common/IniFile.h"
#include "common/RegularFile.h"
#include "common/TextConversion.h"
#include "common/TextFormat.h"

namespace tavrion {

namespace {

// Far more than any position file; what lies beyond is not read.
constexpr std::size_t MaxFileBytes = 1 << 20;

// Letters, digits and '+', looked up once per character: values run to a megabyte.
constexpr std::array<bool, 256> RunCharacters = [] {
    std::array<bool, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[static_cast<std::size_t>(c)] =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+';
    return table;
}();

bool IsRunCharacter(char c) {
    // The cast matters where char is signed: a byte above 127 would otherwise be a negative index.
    return RunCharacters[static_cast<unsigned char>(c)];
}

// Hands each run of letters, digits and '+' in a value to `use`, left to right, in place.
template <typename Use> void ForEachRun(std::string_view text, Use&& use) {
    // "A1+B2, C3" gives the runs "A1+B2" and "C3". Each is a view into the text and lives no
    // longer than it.
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && !IsRunCharacter(text[i]))
            ++i;
        const std::size_t start = i;
        while (i < text.size() && IsRunCharacter(text[i]))
            ++i;
        if (i > start)
            use(text.substr(start, i - start));
    }
}

// The first run of a value; empty when it has none.
std::string_view FirstRun(std::string_view text) {
    const auto start = std::find_if(text.begin(), text.end(), IsRunCharacter);
    const auto end = std::find_if_not(start, text.end(), IsRunCharacter);
    return {start, end};
}

class FileReader {
  public:
    FileReader(const IniFile& ini, std::vector<std::string>& problems)
        : ini_(ini), problems_(problems) {}

    // A numeric key: its first run as a decimal integer, kept within [0, limit].
    template <typename T> void Number(const char* section, const char* key, T& target, int limit) {
        const std::string text = ini_.Value(section, key);
        const std::string run(FirstRun(text));
        // A value without a run leaves the target at what it held. A minus sign is not a run
        // character, so "-5" reads as 5.
        if (run.empty())
            return;
        const long long value = ParseInteger(run);
        if (value > limit)
            problems_.push_back(
                Format("%s=%s is above %d; %d is used", key, run.c_str(), limit, limit));
        target = static_cast<T>(value > limit ? limit : value);
    }

    void Model(PositionFileValues& values) {
        const std::string text = ini_.Value("SYSTEM ID", "MODEL");
        if (FirstRun(text).empty())
            return;
        values.model = text.front();
        values.modelText = text;
    }

    void Chips(PositionFileValues& values) {
        // The CHIP keys of all channels are read, whatever NCHANNELS says. Runs are copied and
        // added to those already in the values, so a second read into the same values lengthens
        // the lists.
        for (int channel = 0; channel < MaxChannels; ++channel) {
            const std::string key = Format("CHIP%d", channel + 1);
            auto& texts = values.wellTexts[static_cast<std::size_t>(channel)];
            ForEachRun(ini_.Value("DATA POSITION", key),
                       [&](std::string_view run) { texts.emplace_back(run); });
        }
    }

  private:
    const IniFile& ini_;
    std::vector<std::string>& problems_;
};

// No model is written as nothing, which reads back as no model.
std::string ModelLetter(char model) {
    return model == '\0' ? std::string() : std::string(1, model);
}

// The pixels of a well that the table cannot hold.
struct LeftOut {
    int outside = 0; // beyond the frame
    int surplus = 0; // beyond the most a well can have
};

// A cell outside the frame counts as outside even when the well is already full, so no pixel is
// counted twice.
void TakeCell(std::vector<Cell>& well, const Cell& cell, LeftOut& leftOut) {
    if (cell.row > MaxCellCoordinate || cell.column > MaxCellCoordinate)
        ++leftOut.outside;
    else if (well.size() >= MaxCellsPerWell)
        ++leftOut.surplus;
    else
        well.push_back(cell);
}

// The cells of one well text, as far as the well has room for them; coordinates keep their
// low 8 bits. They go straight into the well: a text can name many thousands.
LeftOut AppendWellText(std::vector<Cell>& well, std::string_view text) {
    well.reserve(MaxCellsPerWell); // the most it takes, in one allocation
    LeftOut leftOut;
    Cell cell;
    // Wider than the 8 bits it keeps, so row * 10 + 9 cannot overflow before the mask: the digits
    // of 300 give 3, 30, then 300 & 0xFF = 44.
    unsigned row = 0;
    // "C5+D12" sets column 2 and row 5, stores them at the '+', then sets column 3 and row 12.
    // Lowercase letters match no branch and are skipped.
    for (const char c : text) {
        if (c >= 'A' && c <= 'Z')
            cell.column = static_cast<std::uint8_t>(c - 'A');
        else if (c >= '0' && c <= '9')
            row = (row * 10 + static_cast<unsigned>(c - '0')) & 0xFF;
        else if (c == '+') {
            cell.row = static_cast<std::uint8_t>(row);
            // The exchange hands over the finished cell and starts a fresh one, so a column letter
            // does not carry over to the next cell.
            TakeCell(well, std::exchange(cell, Cell{}), leftOut);
            row = 0;
        }
    }
    // No '+' follows the last cell, so it is stored here.
    cell.row = static_cast<std::uint8_t>(row);
    TakeCell(well, cell, leftOut);
    return leftOut;
}

std::string Pixels(int count) {
    return Format(count == 1 ? "%d pixel" : "%d pixels", count);
}

// Expects at least one count above zero. Counts of 2 and 1 give "2 pixels outside the frame and 1
// pixel beyond the first ..."; the verb is singular only when the total is 1.
std::string Describe(const LeftOut& leftOut) {
    std::string text;
    if (leftOut.outside > 0)
        text = Pixels(leftOut.outside) + " outside the frame";
    if (leftOut.surplus > 0)
        text += (text.empty() ? "" : " and ") + Pixels(leftOut.surplus) +
                Format(" beyond the first %d", MaxCellsPerWell);
    return text + (leftOut.outside + leftOut.surplus == 1 ? " is left out" : " are left out");
}

// Cells are written straight into the file text: a table holds hundreds of them.
void AppendCell(std::string& text, const Cell& cell) {
    // Column 2, row 5 becomes "C5"; a column above 25 would run past 'Z'.
    text += static_cast<char>('A' + cell.column);
    text += std::to_string(cell.row);
}

void AppendWell(std::string& text, const std::vector<Cell>& cells) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0)
            text += '+';
        AppendCell(text, cells[i]);
    }
}

} // namespace

std::string FormatCell(const Cell& cell) {
    std::string text;
    AppendCell(text, cell);
    return text;
}

std::vector<std::string> LoadDataPositions(const std::filesystem::path& path,
                                           PositionFileValues& values, DataPositions& table) {
    const LimitedFileText file = ReadRegularFile(path, MaxFileBytes);
    // An unreadable file leaves values and table untouched and returns the same empty list as a
    // file without problems.
    if (!file.Read())
        return {};
    std::vector<std::string> problems;
    if (file.problem == FileProblem::TooLong)
        problems.push_back("the file is longer than 1 MiB; the rest is not read");
    for (auto& problem : ReadDataPositions(file.text, values, table))
        problems.push_back(std::move(problem));
    return problems;
}

std::vector<std::string> ReadDataPositions(std::string_view text, PositionFileValues& values,
                                           DataPositions& table) {
    const IniFile ini = IniFile::Parse(text);
    std::vector<std::string> problems;
    FileReader reader(ini, problems);
    // The cap matters later: NWells bounds the index into the cell table in ParseChannelCells().
    reader.Number("PLATE CONFIG", "NWELLS", values.NWells, MaxWells);
    reader.Number("PLATE CONFIG", "WELLFORMAT", table.wellformat, 255);
    reader.Number("PLATE CONFIG", "NCHANNELS", values.NChannels, MaxChannels);
    reader.Number("SYSTEM ID", "SN1", values.sn1, 1 << 30);
    reader.Number("SYSTEM ID", "SN2", values.sn2, 1 << 30);
    reader.Model(values);
    reader.Number("SYSTEM ID", "VERSION", table.version, 255);
    reader.Chips(values);
    return problems;
}

std::vector<std::string> ParseChannelCells(int channel, const PositionFileValues& values,
                                           DataPositions& table) {
    if (channel < 0 || channel >= MaxChannels)
        return {};
    const auto& texts = values.wellTexts[static_cast<std::size_t>(channel)];
    std::vector<std::string> problems;
    if (texts.size() < static_cast<std::size_t>(values.NWells))
        problems.push_back(Format("CHIP%d lists %d wells of %d; the others have no pixels",
                                  channel + 1, static_cast<int>(texts.size()), values.NWells));
    // Both bounds are needed: a short list ends at its last text, and texts beyond NWells are
    // ignored.
    for (int w = 0; w < values.NWells && w < static_cast<int>(texts.size()); ++w) {
        auto& well = table.cells[static_cast<std::size_t>(channel)][static_cast<std::size_t>(w)];
        // Cells are appended, so a well that already holds some keeps them and has less room for
        // new ones.
        const LeftOut leftOut = AppendWellText(well, texts[static_cast<std::size_t>(w)]);
        if (leftOut.outside > 0 || leftOut.surplus > 0)
            problems.push_back(Format("CHIP%d well %d: ", channel + 1, w + 1) + Describe(leftOut));
    }
    return problems;
}

std::vector<std::string> BuildDataPositions(const PositionFileValues& values,
                                            DataPositions& table) {
    table.nwells = static_cast<std::uint8_t>(values.NWells);
    table.nchannels = static_cast<std::uint8_t>(values.NChannels);
    table.model = values.model;
    // Only the low 8 bits fit: 300 is kept as 44. The values keep the full number, which
    // FormatDataPositions() writes.
    table.sn1 = static_cast<std::uint8_t>(values.sn1);
    table.sn2 = static_cast<std::uint8_t>(values.sn2);
    table.modelText = values.modelText;
    std::vector<std::string> problems;
    for (int channel = 0; channel < table.nchannels; ++channel)
        for (auto& problem : ParseChannelCells(channel, values, table))
            problems.push_back(std::move(problem));
    return problems;
}

std::string FormatDataPositions(const DataPositions& table, const PositionFileValues& values) {
    std::string text = "[DATA POSITION]\r\n";
    // The limits keep both loops inside the cell array even if the table's own counts are larger.
    for (int c = 0; c < table.nchannels && c < MaxChannels; ++c) {
        text += Format("CHIP%d=", c + 1);
        for (int w = 0; w < table.nwells && w < MaxWells; ++w) {
            const auto& cells =
                table.cells[static_cast<std::size_t>(c)][static_cast<std::size_t>(w)];
            if (w > 0)
                text += ',';
            AppendWell(text, cells);
        }
        text += "\r\n";
    }
    text += Format("[PLATE CONFIG]\r\nNWELLS=%d\r\nNCHANNELS=%d\r\n[SYSTEM ID]\r\n", table.nwells,
                   table.nchannels);
    // Version 0 takes MODEL, SN1 and SN2 from the values; any other version takes MODEL from the
    // table and writes VERSION in place of the two SN keys.
    if (table.version == 0)
        return text + "MODEL=" + ModelLetter(values.model) +
               Format("\r\nSN1=%d\r\nSN2=%d\r\n", values.sn1, values.sn2);
    // front() on an empty string is undefined, so an empty model text becomes '\0', which
    // ModelLetter() writes as nothing.
    const char letter = table.modelText.empty() ? '\0' : table.modelText.front();
    return text + "MODEL=" + ModelLetter(letter) + Format("\r\nVERSION=%d\r\n", table.version);
}

} // namespace tavrion
