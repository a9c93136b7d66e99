/*
 * Turns the records of a samples file into sample rows and dye targets. SampleColumns holds the
 * order of the columns, either the default one or the one FromHeader reads from a header, and Read
 * walks a record's fields in that order. ReadTargetLine handles the lines that name a channel's
 * target instead. They all check field texts through a FieldReader, which throws an error with the
 * source and the record's line at the first problem. Wells and channels count from 1 in the text
 * and from 0 in the results.
 */
#include "exchange/SampleRow.h"

#include <algorithm>
#include <array>

#include "analysis/curves/CurveStyle.h"
#include "common/AsciiCase.h"
#include "common/NumberText.h"
#include "plate/SamplesText.h"
#include "plate/WellSeries.h"

namespace tavrion {

namespace {

// The order matters: the first five are the default columns of a file without a header. "target"
// is a second name for the channel column and has to stay behind them.
constexpr std::array<std::pair<SampleColumn, const char*>, 6> ColumnNames = {{
    {SampleColumn::Well, "well"},
    {SampleColumn::Sample, "sample"},
    {SampleColumn::Type, "type"},
    {SampleColumn::Quantity, "quantity"},
    {SampleColumn::Channel, "channel"},
    {SampleColumn::Channel, "target"},
}};
constexpr std::size_t UnnamedColumns = 5; // a file without a header has no "target"

bool Required(SampleColumn column) {
    return column == SampleColumn::Well || column == SampleColumn::Sample ||
           column == SampleColumn::Type;
}

std::optional<SampleColumn> ColumnNamed(const std::string& text) {
    for (const auto& [column, name] : ColumnNames)
        if (SameIgnoringCase(text, name))
            return column;
    return std::nullopt;
}

// Fields up to the last that is not empty: spreadsheets end lines with empty cells of columns
// that other lines use.
std::size_t FilledFields(const CsvRecord& record) {
    // Searches from the end: for "a", "", "b", "", "" it stops at "b" and the distance is 3. If
    // all fields are empty the result is 0.
    const auto last = std::find_if(record.fields.rbegin(), record.fields.rend(),
                                   [](const std::string& field) { return !field.empty(); });
    return static_cast<std::size_t>(record.fields.rend() - last);
}

std::string ChannelChoices() {
    std::string choices = "1-4";
    for (int channel = 0; channel < WellSeries::Channels; ++channel)
        choices += std::string(channel == 0 ? " or " : ", ") + DyeName(channel);
    return choices;
}

// Digits have to match exactly, so "1" gives 0 but "01" is no channel; dye names match in any
// case.
std::optional<int> ChannelNamed(const std::string& text) {
    for (int channel = 0; channel < WellSeries::Channels; ++channel)
        if (text == std::to_string(channel + 1) || SameIgnoringCase(text, DyeName(channel)))
            return channel;
    return std::nullopt;
}

// Keeps references to the record and the source, so it must not outlive either.
class FieldReader {
  public:
    FieldReader(const CsvRecord& record, const std::string& source)
        : record_(record), source_(source) {}

    // Being noreturn, it lets the methods below use a value right after its check.
    [[noreturn]] void Fail(const std::string& problem) const {
        throw LineError(source_, record_.line, problem);
    }

    int Well(const std::string& text) const {
        const auto well = DigitsNumber(text);
        // The range is checked before the cast to int, so a huge number is refused and not cut
        // down to a valid well.
        if (!well || *well < 1 || *well > WellSeries::Wells)
            Fail("well \"" + text + "\" is not a number from 1 to 16");
        return static_cast<int>(*well) - 1;
    }

    std::string Name(const std::string& text) const {
        if (text.empty())
            Fail("the sample has no name");
        return text;
    }

    SampleType Type(const std::string& text) const {
        const auto type = SampleTypeOf(text);
        if (!type)
            Fail("type \"" + text + "\" is not one of unkn, ntc, nac, std, ntp, nrt, pos, opt");
        return *type;
    }

    std::optional<double> Quantity(const std::string& text) const {
        // No quantity is fine at this point; whether the type demands one is checked in Read,
        // which knows both.
        if (text.empty())
            return std::nullopt;
        const auto quantity = WholeNumber(text);
        if (!quantity || *quantity <= 0)
            Fail("quantity \"" + text + "\" is not a positive number");
        return quantity;
    }

    bool Used(const std::string& text) const {
        // An empty text counts as used, so a dye line may leave its last field out.
        if (text.empty() || SameIgnoringCase(text, "used"))
            return true;
        if (!SameIgnoringCase(text, UnusedTarget))
            Fail("\"" + text + "\" is not used or unused");
        return false;
    }

    std::optional<int> Channel(const std::string& text) const {
        // Empty means that no channel was given, which ReadTargetLine refuses and Read passes on
        // in the row.
        if (text.empty())
            return std::nullopt;
        const auto channel = ChannelNamed(text);
        if (!channel)
            Fail("channel \"" + text + "\" is not " + ChannelChoices());
        return channel;
    }

  private:
    const CsvRecord& record_;
    const std::string& source_;
};

} // namespace

SampleColumns::SampleColumns()
    : SampleColumns(Named(ColumnNames.begin(), ColumnNames.begin() + UnnamedColumns)) {}

SampleColumns::SampleColumns(Named named) : named_(std::move(named)) {
    // Ends as the number of fields a record needs to reach its last required column: 3 in the
    // default order, 4 for "type,quantity,well,sample".
    for (std::size_t i = 0; i < named_.size(); ++i)
        if (Required(named_[i].first))
            required_ = i + 1;
}

std::optional<SampleColumns> SampleColumns::FromHeader(const CsvRecord& record,
                                                       const std::string& source) {
    // The first field alone decides, so the record must have one. Once it names a column the
    // record is a header, and whatever is wrong with the rest throws.
    if (!ColumnNamed(record.fields.front()))
        return std::nullopt;
    const FieldReader reader(record, source);
    Named named;
    const auto isNamed = [&](SampleColumn column) {
        return std::any_of(named.begin(), named.end(),
                           [&](const auto& given) { return given.first == column; });
    };
    // Empty cells at the end are skipped, but one between two names is an unknown column and
    // fails.
    for (std::size_t i = 0; i < FilledFields(record); ++i) {
        const std::string& field = record.fields[i];
        const auto column = ColumnNamed(field);
        if (!column)
            reader.Fail("column \"" + field +
                        "\" is not one of well, sample, type, quantity, channel (or target)");
        // Compares columns and not texts, so "channel" beside "target" counts as naming one twice.
        if (isNamed(*column))
            reader.Fail("column \"" + field + "\" is named twice");
        // Keeps the file's own word, so that the message in Read lists the columns as the header
        // named them.
        named.emplace_back(*column, AsciiLower(field));
    }
    for (const auto& [column, name] : ColumnNames)
        if (Required(column) && !isNamed(column))
            reader.Fail(std::string("the header has no column \"") + name + "\"");
    return SampleColumns(std::move(named));
}

SampleRow SampleColumns::Read(const CsvRecord& record, const std::string& source) const {
    const FieldReader reader(record, source);
    // The lower bound counts all fields, so "1,,unkn" passes and gets the more exact message about
    // the missing name. The upper bound counts filled ones, so extra empty cells do no harm.
    if (record.fields.size() < required_ || FilledFields(record) > named_.size()) {
        std::string expected;
        for (const auto& [column, name] : named_)
            expected += (expected.empty() ? "" : ",") + name;
        reader.Fail("expected " + expected);
    }
    SampleRow row;
    row.line = record.line;
    // A record may be shorter than the columns when optional ones are left out, or longer by empty
    // cells. Columns it does not reach keep the defaults of SampleRow.
    for (std::size_t i = 0; i < std::min(record.fields.size(), named_.size()); ++i) {
        const std::string& field = record.fields[i];
        switch (named_[i].first) {
        case SampleColumn::Well:
            row.well = reader.Well(field);
            break;
        case SampleColumn::Sample:
            row.sample.name = reader.Name(field);
            break;
        case SampleColumn::Type:
            row.sample.type = reader.Type(field);
            break;
        case SampleColumn::Quantity:
            row.sample.quantity = reader.Quantity(field);
            break;
        case SampleColumn::Channel:
            row.channel = reader.Channel(field);
            break;
        }
    }
    // Has to wait for the whole record, since a header may put the quantity before or after the
    // type.
    if (row.sample.type == SampleType::Standard && !row.sample.quantity)
        reader.Fail("a standard needs its quantity");
    return row;
}

// Returns false, with `channel` and `target` untouched, for a record that is no target line. If it
// throws, they may be partly filled.
bool ReadTargetLine(const CsvRecord& record, const std::string& source, int& channel,
                    ChannelTarget& target) {
    if (!SameIgnoringCase(record.fields.front(), TargetLineKey))
        return false;
    const FieldReader reader(record, source);
    const std::size_t fields = FilledFields(record);
    // Counts up to the last filled field, so empty cells after the target are allowed. An empty
    // target followed by "unused" still counts as four and is caught by the name check below.
    if (fields < 3 || fields > 4)
        reader.Fail("expected dye,channel,target[,unused]");
    const auto named = reader.Channel(record.fields[1]);
    if (!named)
        reader.Fail("the dye line names no channel");
    channel = *named;
    target.name = record.fields[2];
    if (target.name.empty())
        reader.Fail("the target has no name");
    target.used = reader.Used(fields == 4 ? record.fields[3] : std::string());
    return true;
}

} // namespace tavrion
