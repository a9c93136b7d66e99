/*
 * Reads and writes CSV text. Splitter walks the text once with a single position: Record collects
 * fields, and Field hands over to Quoted when a quote comes first. Each of them leaves the
 * position at the character that ended its part, which the caller then steps over. SeparatorOf can
 * choose the separator beforehand, and CsvField writes fields for the comma form.
 */
#include "common/CsvRecords.h"

#include <algorithm>
#include <array>

namespace tavrion {

namespace {

// Comma first: it wins a tie.
constexpr std::array<char, 3> Separators = {',', ';', '\t'};
constexpr char Quote = '"';
constexpr char LineEnd = '\n';
constexpr std::string_view Blanks = " \t\r";

std::string Trimmed(std::string_view text, std::string_view blanks = Blanks) {
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    return std::string(text.substr(first, text.find_last_not_of(blanks) - first + 1));
}

// Blanks around a field, but never the separator itself.
std::string BlanksBesides(char separator) {
    // With tab as the separator, skipping tabs as blanks would swallow empty fields: "a", two tabs
    // and "b" must give three fields.
    std::string blanks(Blanks);
    std::erase(blanks, separator);
    return blanks;
}

// Good for one pass: Records moves the collected records out, and the text must outlive the
// object, which only views it.
class Splitter {
  public:
    Splitter(std::string_view text, char separator)
        : text_(text), separator_(separator), blanks_(BlanksBesides(separator)) {}

    std::vector<CsvRecord> Records() {
        // A line end closes a record and does not open another, so "a\n" gives one record and
        // empty text gives none.
        while (!AtEnd())
            Record();
        return std::move(records_);
    }

  private:
    bool AtEnd() const { return at_ >= text_.size(); }
    bool AtFieldEnd() const { return AtEnd() || text_[at_] == separator_ || text_[at_] == LineEnd; }

    void Record() {
        // The line is noted before the fields are read, as a quoted field with line breaks
        // advances it.
        CsvRecord record{line_, {}};
        do
            record.fields.push_back(Field());
        while (!AtEnd() && text_[at_++] == separator_);
        ++line_;
        records_.push_back(std::move(record));
    }

    std::string Field() {
        SkipBlanks();
        if (!AtEnd() && text_[at_] == Quote)
            return Quoted();
        const std::size_t start = at_;
        while (!AtFieldEnd())
            ++at_;
        // Trimming also drops the CR of a CRLF line end.
        return Trimmed(text_.substr(start, at_ - start), blanks_);
    }

    std::string Quoted() {
        // Kept so that the error names the line of the opening quote; by the end of the text,
        // line_ may be far below it.
        const int opened = line_;
        std::string field;
        for (++at_;; ++at_) {
            if (AtEnd())
                throw CsvSyntaxError(opened, "a quoted field is never closed");
            // A quote closes the field unless another follows: in "a""b" the middle pair adds one
            // quote, and the last one ends the field as a"b.
            if (text_[at_] == Quote && (at_ + 1 == text_.size() || text_[at_ + 1] != Quote))
                break;
            if (text_[at_] == Quote)
                ++at_; // a doubled quote stands for one
            else if (text_[at_] == LineEnd)
                ++line_;
            field += text_[at_];
        }
        ++at_;
        SkipBlanks();
        if (!AtFieldEnd())
            throw CsvSyntaxError(line_, "text follows a closing quote");
        return field;
    }

    void SkipBlanks() {
        while (!AtEnd() && blanks_.find(text_[at_]) != std::string::npos)
            ++at_;
    }

    std::string_view text_;
    char separator_;
    std::string blanks_;
    std::size_t at_ = 0;
    int line_ = 1;
    std::vector<CsvRecord> records_;
};

} // namespace

std::vector<CsvRecord> SplitCsv(std::string_view text, char separator) {
    return Splitter(text, separator).Records();
}

char SeparatorOf(std::string_view text) {
    std::array<int, Separators.size()> counts{};
    bool quoted = false;
    for (const char c : text) {
        // A doubled quote flips the flag twice and so changes nothing.
        if (c == Quote)
            quoted = !quoted;
        if (quoted)
            continue;
        // Lines without a separator, such as a title, are passed over. For "a;b,c;d" the counts
        // are two semicolons and one comma, so semicolon wins.
        if (c == LineEnd && counts != decltype(counts){})
            break;
        for (std::size_t i = 0; i < Separators.size(); ++i)
            counts[i] += c == Separators[i] ? 1 : 0;
    }
    return Separators[static_cast<std::size_t>(std::max_element(counts.begin(), counts.end()) -
                                               counts.begin())];
}

// Only the comma counts as a separator here, so the text reads back with SplitCsv's default. A
// field of blanks alone is quoted too, since trimming shortens it.
std::string CsvField(std::string_view text) {
    const bool plain = text.find_first_of(",\"\n\r") == std::string_view::npos &&
                       (text.empty() || Trimmed(text).size() == text.size());
    if (plain)
        return std::string(text);
    std::string quoted(1, Quote);
    for (const char c : text) {
        quoted += c;
        if (c == Quote)
            quoted += Quote;
    }
    return quoted + Quote;
}

} // namespace tavrion
