#include "common/CsvRecords.h"

namespace tavrion {

namespace {

constexpr char Separator = ',';
constexpr char Quote = '"';
constexpr char LineEnd = '\n';
constexpr std::string_view Blanks = " \t\r";

std::string Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(Blanks);
    if (first == std::string_view::npos)
        return {};
    return std::string(text.substr(first, text.find_last_not_of(Blanks) - first + 1));
}

class Splitter {
  public:
    explicit Splitter(std::string_view text) : text_(text) {}

    std::vector<CsvRecord> Records() {
        while (!AtEnd())
            Record();
        return std::move(records_);
    }

  private:
    bool AtEnd() const { return at_ >= text_.size(); }
    bool AtFieldEnd() const { return AtEnd() || text_[at_] == Separator || text_[at_] == LineEnd; }

    void Record() {
        CsvRecord record{line_, {}};
        do
            record.fields.push_back(Field());
        while (!AtEnd() && text_[at_++] == Separator);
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
        return Trimmed(text_.substr(start, at_ - start));
    }

    std::string Quoted() {
        const int opened = line_;
        std::string field;
        for (++at_;; ++at_) {
            if (AtEnd())
                throw CsvSyntaxError(opened, "a quoted field is never closed");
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
        while (!AtEnd() && Blanks.find(text_[at_]) != std::string_view::npos)
            ++at_;
    }

    std::string_view text_;
    std::size_t at_ = 0;
    int line_ = 1;
    std::vector<CsvRecord> records_;
};

} // namespace

std::vector<CsvRecord> SplitCsv(std::string_view text) {
    return Splitter(text).Records();
}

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
