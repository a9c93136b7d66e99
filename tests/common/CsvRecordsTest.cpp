/*
 * Checks that CSV text is split into records of fields, each record knowing the line it starts on.
 * SplitCsv is run on quoted, blank and malformed input, SeparatorOf picks the separator it may be
 * given, and CsvField writes fields that SplitCsv must read back unchanged.
 */
#include <gtest/gtest.h>

#include "common/CsvRecords.h"

namespace tavrion {
namespace {

using Fields = std::vector<std::string>;

TEST(CsvRecords, SplitsQuotedFieldsAndCountsTheLinesTheyStartOn) {
    const std::vector<CsvRecord> records =
        SplitCsv(" a , \"b, \"\"c\"\"\" ,\r\n\r\n\"two\nlines\",x\n\"\"\nlast");
    ASSERT_EQ(records.size(), 5U);
    EXPECT_EQ(records[0].fields, (Fields{"a", "b, \"c\"", ""}));
    EXPECT_EQ(records[1].fields, Fields{""}) << "a blank line";
    EXPECT_EQ(records[2].fields, (Fields{"two\nlines", "x"}));
    EXPECT_EQ(records[3].fields, Fields{""});
    EXPECT_EQ(records[4].fields, Fields{"last"});
    const int lines[] = {1, 2, 3, 5, 6};
    for (std::size_t i = 0; i < records.size(); ++i)
        EXPECT_EQ(records[i].line, lines[i]) << i;
}

TEST(CsvRecords, TakesTheSeparatorTheFirstLineUsesMost) {
    // The third text has three semicolons outside quotes against two commas. The fourth begins
    // with a blank line, so the tabs of the line after it decide.
    const std::pair<const char*, char> cases[] = {
        {"a,b,c\n", ','},
        {"well;sample;type\n1;A,B;unkn", ';'},
        {"1;Std, \"x;y;z\";std;0,5", ';'}, // quoted separators do not count
        {"\n\"a,b\"\tc\td\n", '\t'},
        {"a;b,c\n", ','}, // a tie: comma
        {"plain\n", ','},
    };
    for (const auto& [text, separator] : cases)
        EXPECT_EQ(SeparatorOf(text), separator) << text;
    const std::vector<CsvRecord> records = SplitCsv("a\t b c \t\t\"d\te\"\n", '\t');
    ASSERT_EQ(records.size(), 1U);
    EXPECT_EQ(records[0].fields, (Fields{"a", "b c", "", "d\te"})) << "tabs are no blanks here";
}

TEST(CsvRecords, RefusesAnOpenQuoteAndTextAfterAClosingOne) {
    const std::pair<const char*, int> cases[] = {
        {"a\n\"b,\nc\n", 2}, {"a\n\"b\"c,d", 2}, {"\"a\nb\" c", 2}, {"\"", 1}};
    for (const auto& [text, line] : cases) {
        try {
            SplitCsv(text);
            ADD_FAILURE() << text;
        } catch (const CsvSyntaxError& error) {
            EXPECT_EQ(error.line, line) << text;
        }
    }
}

TEST(CsvRecords, AFieldWrittenReadsBackAsItWas) {
    // The padded text must come out quoted, since SplitCsv trims blanks around unquoted fields.
    const std::string texts[] = {"", "plain", "a,b", "say \"hi\"", "two\r\nlines", " padded\t"};
    for (const std::string& text : texts) {
        const std::vector<CsvRecord> records = SplitCsv(CsvField(text) + "," + CsvField(text));
        ASSERT_EQ(records.size(), 1U) << text;
        EXPECT_EQ(records[0].fields, (Fields{text, text}));
    }
    EXPECT_EQ(CsvField("plain"), "plain") << "quoted only when it must be";
}

} // namespace
} // namespace tavrion
