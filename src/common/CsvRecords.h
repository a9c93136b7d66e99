#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tavrion {

struct CsvRecord {
    int line = 0; // where the record starts, from 1
    std::vector<std::string> fields;
};

// Text that cannot be split into records, at the line named.
class CsvSyntaxError : public std::runtime_error {
  public:
    CsvSyntaxError(int line, const std::string& problem)
        : std::runtime_error(problem), line(line) {}
    int line;
};

// Records as spreadsheets write them: a record ends at LF or CRLF; a field in double quotes may
// hold separators, line breaks and quotes (doubled). Blanks around a field are dropped, a quoted
// field's own are kept; a blank line is a record of one empty field. Throws CsvSyntaxError for a
// quote never closed or text after a closing quote.
std::vector<CsvRecord> SplitCsv(std::string_view text, char separator = ',');

// The separator a spreadsheet saved the text with: of comma, semicolon (comma-decimal locales)
// and tab, the one that the first line holding any of them outside quotes holds most; comma on
// a tie or when no line holds one.
char SeparatorOf(std::string_view text);

// The field as SplitCsv reads it back: in double quotes, its own doubled, when it holds a
// separator, a quote, a line end or blanks at either end.
std::string CsvField(std::string_view text);

} // namespace tavrion
