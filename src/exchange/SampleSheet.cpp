/*
 * Turns the text of a samples file into a table of sample lines by well and channel, and answers
 * what a well holds on a channel. Read loads the file for Parse, which checks the text, splits it
 * into records and puts each into the well table or the channel targets. A clash within one well
 * or channel stops at the line that causes it; clashes between wells or between targets are looked
 * for once every record is in. Lookups go through LineOf, which needs a well with at least one
 * line, so its callers test AnyGiven first.
 */
#include "exchange/SampleSheet.h"

#include <algorithm>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

#include "analysis/curves/CurveStyle.h"
#include "common/CsvRecords.h"
#include "common/RegularFile.h"
#include "common/TextFormat.h"
#include "common/Utf8Text.h"

namespace tavrion {

namespace {

constexpr std::size_t LargestSheetBytes = 1 << 20;
// Control characters other than tab and the line ends: a binary file, or text no XML can hold.
std::optional<std::size_t> FirstControl(std::string_view text) {
    // The cast matters where char is signed: bytes from 0x80 up, the parts of multi-byte UTF-8
    // characters, would be negative and count as control characters.
    const auto found = std::find_if(text.begin(), text.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r';
    });
    if (found == text.end())
        return std::nullopt;
    return static_cast<std::size_t>(found - text.begin());
}

void CheckText(std::string_view text, const std::string& source) {
    if (const auto bad = FirstInvalidUtf8(text))
        throw LineError(source, LineAt(text, *bad), "is not UTF-8 text (save the file as UTF-8)");
    if (const auto control = FirstControl(text))
        throw LineError(source, LineAt(text, *control),
                        Format("holds control character 0x%02X: this is no text file",
                               static_cast<unsigned>(text[*control])));
}

std::vector<CsvRecord> RecordsOf(std::string_view text, const std::string& source) {
    try {
        return SplitCsv(text, SeparatorOf(text));
    } catch (const CsvSyntaxError& error) {
        throw LineError(source, error.line, error.what());
    }
}

// A blank line, or a row of empty cells as spreadsheets save one.
bool Blank(const CsvRecord& record) {
    return std::all_of(record.fields.begin(), record.fields.end(),
                       [](const std::string& field) { return field.empty(); });
}

template <typename Rows> bool AnyGiven(const Rows& rows) {
    return std::any_of(rows.begin(), rows.end(), [](const auto& row) { return row.has_value(); });
}

std::string OnChannel(const std::optional<int>& channel) {
    return channel ? std::string(" for ") + DyeName(*channel) : std::string();
}

} // namespace

SampleSheet SampleSheet::Read(const std::filesystem::path& path) {
    const LimitedFileText file = ReadRegularFile(path, LargestSheetBytes);
    if (file.problem == FileProblem::TooLong)
        throw SampleSheetError(path.string() + ": is too large for a samples file");
    if (!file.Read())
        throw SampleSheetError(path.string() + ": cannot be read");
    return Parse(file.text, path.string());
}

SampleSheet SampleSheet::Parse(const std::string& text, const std::string& source) {
    const std::string_view body = WithoutByteOrderMark(text);
    CheckText(body, source);
    SampleSheet sheet;
    std::optional<SampleColumns> columns;
    for (const CsvRecord& record : RecordsOf(body, source)) {
        if (Blank(record))
            continue;
        int channel = 0;
        if (ChannelTarget target; ReadTargetLine(record, source, channel, target)) {
            sheet.AddTarget(record, channel, std::move(target), source);
            continue;
        }
        // Only the first record that is neither blank nor a dye line can be a header. Once columns
        // is set the test is skipped, and a later header line is read as sample data.
        if (!columns && (columns = SampleColumns::FromHeader(record, source)))
            continue;
        // Without a header the default order applies, and this record is itself read as data
        // below.
        if (!columns)
            columns.emplace();
        sheet.Add(columns->Read(record, source), source);
    }
    // Both checks wait for the last record. Two dye lines that swap the names of channels 1 and 2
    // clash after the first but not after the second, and a later line for one channel can change
    // what a well holds there.
    sheet.CheckOneSamplePerName(source);
    sheet.CheckOneChannelPerTarget(source);
    return sheet;
}

void SampleSheet::Add(SampleRow row, const std::string& source) {
    WellRows& rows = wells_.at(static_cast<std::size_t>(row.well));
    auto& slot = rows.at(row.channel ? static_cast<std::size_t>(*row.channel) : EveryChannel);
    if (slot)
        throw LineError(source, row.line,
                        "well " + std::to_string(row.well + 1) + " is named twice" +
                            OnChannel(row.channel));
    // The slot is still empty here, so a hit is an earlier line of the same well. Comparing with
    // one is enough, since each line passed this test before it was stored.
    const auto held =
        std::find_if(rows.begin(), rows.end(), [](const auto& r) { return r.has_value(); });
    if (held != rows.end() && (*held)->sample.name != row.sample.name)
        throw LineError(source, row.line,
                        "well " + std::to_string(row.well + 1) + " holds sample \"" +
                            (*held)->sample.name + "\" on line " + std::to_string((*held)->line) +
                            ": a well holds one sample");
    // The name is copied before row is moved from; DefaultName looks it up to keep its own names
    // distinct.
    names_.insert(row.sample.name);
    slot = std::move(row);
}

void SampleSheet::AddTarget(const CsvRecord& record, int channel, ChannelTarget target,
                            const std::string& source) {
    const auto slot = static_cast<std::size_t>(channel);
    if (targetLines_[slot] != 0)
        throw LineError(source, record.line,
                        std::string("the target of ") + DyeName(channel) + " is named twice");
    targetLines_[slot] = record.line;
    targets_[slot] = std::move(target);
}

// Each channel measures a target of its own, once every line has named its own.
void SampleSheet::CheckOneChannelPerTarget(const std::string& source) const {
    for (std::size_t channel = 0; channel < targets_.size(); ++channel)
        for (std::size_t other = 0; other < channel; ++other)
            if (targets_[other].name == targets_[channel].name)
                throw LineError(source, std::max(targetLines_[channel], targetLines_[other]),
                                "target \"" + targets_[channel].name + "\" is measured by " +
                                    DyeName(static_cast<int>(other)) + " and " +
                                    DyeName(static_cast<int>(channel)) +
                                    ": each channel needs a target of its own");
}

// The line that gives the well's sample on the channel: a well named only for other channels
// holds its sample there as unkn, by its first line.
const SampleRow& SampleSheet::LineOf(int well, int channel) const {
    const WellRows& rows = wells_.at(static_cast<std::size_t>(well));
    if (const auto& own = rows.at(static_cast<std::size_t>(channel)))
        return *own;
    if (const auto& every = rows[EveryChannel])
        return *every;
    return **std::min_element(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        return a && (!b || a->line < b->line);
    });
}

void SampleSheet::CheckOneSamplePerName(const std::string& source) const {
    std::map<std::pair<std::string, int>, const SampleRow*> seen;
    for (int well = 0; well < WellSeries::Wells; ++well) {
        if (!AnyGiven(wells_[static_cast<std::size_t>(well)]))
            continue;
        for (int channel = 0; channel < WellSeries::Channels; ++channel) {
            const SampleRow& line = LineOf(well, channel);
            const Sample sample = Of(well, channel);
            const auto [first, added] = seen.emplace(std::pair{sample.name, channel}, &line);
            const SampleRow& other = *first->second;
            if (added || SameTypeAndQuantity(Of(other.well, channel), sample))
                continue;
            const bool perChannel = line.channel || other.channel;
            throw LineError(source, std::max(line.line, other.line),
                            "sample \"" + sample.name + "\" has another type or quantity" +
                                OnChannel(perChannel ? std::optional(channel) : std::nullopt) +
                                " on line " + std::to_string(std::min(line.line, other.line)));
        }
    }
}

Sample SampleSheet::Of(int well, int channel) const {
    if (!AnyGiven(wells_.at(static_cast<std::size_t>(well))))
        return {DefaultName(well), SampleType::Unknown, std::nullopt};
    const SampleRow& line = LineOf(well, channel);
    if (line.channel && *line.channel != channel)
        return {line.sample.name, SampleType::Unknown, std::nullopt};
    return line.sample;
}

bool SampleSheet::Holds(int well) const {
    return AnyGiven(wells_.at(static_cast<std::size_t>(well)));
}

void SampleSheet::CheckWellsOnPlate(int nWells, const std::string& source) const {
    // A negative count is taken as zero to keep the index in range. With nWells 8, indexes 8 to 15
    // are searched, and a line for index 8 is reported as well 9.
    for (int well = std::max(nWells, 0); well < WellSeries::Wells; ++well) {
        const WellRows& rows = wells_[static_cast<std::size_t>(well)];
        if (!AnyGiven(rows))
            continue;
        const int line = LineOf(well, 0).line;
        throw LineError(source, line,
                        Format("well %d is not on the plate: it has %d wells", well + 1, nWells));
    }
}

const ChannelTarget& SampleSheet::Target(int channel) const {
    return targets_.at(static_cast<std::size_t>(channel));
}

std::string SampleSheet::DefaultName(int well) const {
    const std::string plain = "Well " + std::to_string(well + 1);
    std::string name = plain;
    // The loop ends because names_ is finite. If the sheet names samples Well 3 and Well 3 #2, a
    // left-out well 3 becomes Well 3 #3.
    for (int n = 2; names_.count(name) != 0; ++n)
        name = plain + " #" + std::to_string(n);
    return name;
}

} // namespace tavrion
