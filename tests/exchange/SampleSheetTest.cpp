/*
 * Checks how sample sheets are read: which sample each well and channel gets, what unlisted wells
 * default to, and which message refuses a bad sheet. Most tests hand text straight to Parse, with
 * a file name that serves only to begin the messages; the last one goes through Read with paths
 * that cannot be read. Sheets count wells and channels from 1, while Of and Holds count from 0, so
 * well 3 of a sheet is index 2 here. A refusal arrives as a SampleSheetError.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "exchange/SampleSheet.h"
#include "support/UnreadablePaths.h"
#include "support/WorkingFolder.h"

namespace tavrion {
namespace {

TEST(SampleSheet, NamesTheListedWellsAndDefaultsTheOthers) {
    // The text also covers spaces around a name, which are trimmed, a blank line, which is
    // skipped, and a last row that leaves out its quantity field altogether.
    const SampleSheet sheet = SampleSheet::Parse(
        "well,sample,type,quantity\r\n1, Std A ,std,1.5e3\r\n\r\n3,NTC,ntc,\r\n4,NTC,ntc\r\n",
        "samples.csv");
    for (int channel = 0; channel < WellSeries::Channels; ++channel) {
        const Sample first = sheet.Of(0, channel);
        EXPECT_EQ(first.name, "Std A");
        EXPECT_EQ(first.type, SampleType::Standard);
        EXPECT_EQ(first.quantity, 1500);
    }
    EXPECT_EQ(sheet.Of(3, 2).type, SampleType::NoTemplate);
    EXPECT_FALSE(sheet.Of(3, 2).quantity);
    // Index 1 is well 2, which the sheet leaves out: it still gets a sample, named after its
    // number counted from 1.
    const Sample unlisted = sheet.Of(1, 0);
    EXPECT_EQ(unlisted.name, "Well 2");
    EXPECT_EQ(unlisted.type, SampleType::Unknown);
    EXPECT_STREQ(SampleTypeCode(SampleType::MinusRt), "nrt");
}

// A spreadsheet's "CSV UTF-8": byte-order mark, CRLF, quoted fields, its own capitals and the
// empty cells of a column that only other lines fill.
TEST(SampleSheet, ReadsWhatSpreadsheetsWrite) {
    // Inside quotes a comma and a line break belong to the name, and a doubled quote stands for
    // one. The two empty cells that end the header add no columns, yet rows may be shorter or
    // longer than one another as long as the extra cells are empty.
    const SampleSheet sheet = SampleSheet::Parse("\xEF\xBB\xBFWell,Sample,Type,Quantity,,\r\n"
                                                 "1,\"Std 1e6, \"\"A\"\"\",STD,\"1000000\"\r\n"
                                                 "\"2\",\"Patient\r\nB\",Unkn,\r\n"
                                                 "3,Z\xC3\xBCrich \xE2\x84\x96 3,NTC,,,\r\n",
                                                 "samples.csv");
    EXPECT_EQ(sheet.Of(0, 0).name, "Std 1e6, \"A\"");
    EXPECT_EQ(sheet.Of(0, 0).type, SampleType::Standard);
    EXPECT_EQ(sheet.Of(0, 0).quantity, 1e6);
    EXPECT_EQ(sheet.Of(1, 0).name, "Patient\r\nB");
    EXPECT_EQ(sheet.Of(1, 0).type, SampleType::Unknown);
    EXPECT_EQ(sheet.Of(2, 0).name, "Z\xC3\xBCrich \xE2\x84\x96 3");
    EXPECT_EQ(sheet.Of(2, 0).type, SampleType::NoTemplate);
}

// Spreadsheets in comma-decimal locales separate fields with semicolons, and some save tabs; a
// row of empty cells is a blank line.
TEST(SampleSheet, ReadsSemicolonAndTabSeparatedSheetsAndSkipsEmptyRows) {
    // The three texts hold the same sheet. The name with the semicolon is quoted in each, while
    // "B, C" needs quotes only where the comma separates fields. The last text also has a row of
    // cells that hold just a space, which counts as empty too.
    const char* const texts[] = {
        "well;sample;type;quantity\r\n1;\"Std; A\";std;1000\r\n;;;\r\n2;B, C;ntc;\r\n",
        "well\tsample\ttype\tquantity\n1\t\"Std; A\"\tstd\t1000\n\t\t\t\n2\tB, C\tntc\t\n",
        "well,sample,type,quantity\n1,\"Std; A\",std,1000\n,,,\n , ,\n2,\"B, C\",ntc,\n",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const SampleSheet sheet = SampleSheet::Parse(text, "samples.csv");
        EXPECT_EQ(sheet.Of(0, 0).name, "Std; A");
        EXPECT_EQ(sheet.Of(0, 0).quantity, 1000);
        EXPECT_EQ(sheet.Of(1, 0).name, "B, C");
        EXPECT_EQ(sheet.Of(1, 0).type, SampleType::NoTemplate);
        // The empty row between wells 1 and 2 must not add a well, so index 2 remains unlisted.
        EXPECT_FALSE(sheet.Holds(2));
    }
}

// Channels are 0-3 here; the file names them 1-4 or by dye.
TEST(SampleSheet, ALineForAChannelOverridesTheWellsLineForEveryChannel) {
    // In the first sheet well 1 is a standard of 100 on every channel, except that its "hex" line
    // makes index 1 an unknown. The other two put the HEX line before the line for the whole well,
    // so the result must not depend on which comes first. Without a header the columns are taken
    // as well, sample, type, quantity, channel.
    const char* sheets[] = {
        "well,sample,type,quantity,channel\n"
        "1,Std A,std,100\n1,Std A,unkn,,hex\n2,Ref,pos,5,4\n3,Std B,std,10,FAM\n",
        // The same as the header names the columns in another order, and without a header.
        "Target,Well,Sample,Type,Quantity\n"
        "2,1,Std A,unkn,\n,1,Std A,std,100\nCy5,2,Ref,pos,5\n1,3,Std B,std,10\n",
        "1,Std A,unkn,,2\n1,Std A,std,100,\n2,Ref,pos,5,CY5\n3,Std B,std,10,1\n",
    };
    for (const char* text : sheets) {
        SCOPED_TRACE(text);
        const SampleSheet sheet = SampleSheet::Parse(text, "samples.csv");
        // Indices count from 0: {1, 3} is well 2 on CY5. Where a well is listed for another
        // channel only, as well 2 is on FAM, the type is unknown and there is no quantity.
        const struct {
            int well;
            int channel;
            SampleType type;
            std::optional<double> quantity;
        } expected[] = {
            {0, 0, SampleType::Standard, 100},         {0, 1, SampleType::Unknown, std::nullopt},
            {0, 3, SampleType::Standard, 100},         {1, 3, SampleType::Positive, 5},
            {1, 0, SampleType::Unknown, std::nullopt}, {2, 0, SampleType::Standard, 10},
            {2, 2, SampleType::Unknown, std::nullopt},
        };
        for (const auto& [well, channel, type, quantity] : expected) {
            EXPECT_EQ(sheet.Of(well, channel).type, type) << well << " " << channel;
            EXPECT_EQ(sheet.Of(well, channel).quantity, quantity) << well << " " << channel;
        }
        EXPECT_EQ(sheet.Of(1, 0).name, "Ref") << "a well holds its sample on every channel";
    }
}

TEST(SampleSheet, KeepsItsOwnSamplesApartFromTheDefaultsWhoseNamesTheyTake) {
    // Wells 5 and 6 take the names "Well 3" and "Well 3 #2", so the default for the unlisted well
    // 3 moves on to the first free one, "Well 3 #3". Sharing a name would make it the same sample
    // as a standard. Well 7 carries its own default name, which is no clash.
    const SampleSheet sheet =
        SampleSheet::Parse("5,Well 3,std,100\n6,Well 3 #2,std,10\n7,Well 7,unkn,\n", "s.csv");
    EXPECT_EQ(sheet.Of(4, 0).name, "Well 3");
    EXPECT_EQ(sheet.Of(2, 0).name, "Well 3 #3");
    EXPECT_EQ(sheet.Of(2, 0).type, SampleType::Unknown);
    EXPECT_EQ(sheet.Of(6, 0).name, "Well 7") << "the well it names is its own";
    EXPECT_EQ(sheet.Of(3, 0).name, "Well 4");
}

// One refused sheet. The name becomes part of the test's name, so it may hold only letters, digits
// and underscores and must differ from the others.
struct BadSheet {
    const char* name;
    const char* text;
    const char* problem; // the message's end
};

class BadSheets : public ::testing::TestWithParam<BadSheet> {};

TEST_P(BadSheets, AreRefusedNamingTheLine) {
    try {
        SampleSheet::Parse(GetParam().text, "samples.csv");
        // FAIL records the failure and returns from the test, so a sheet that is accepted does not
        // reach the handler below.
        FAIL() << "accepted";
    } catch (const SampleSheetError& error) {
        // The whole message is compared, from the file name onward, so a change of wording or of
        // line number in the parser has to be matched in the table.
        EXPECT_EQ(std::string(error.what()), GetParam().problem);
    }
}

const BadSheet badSheets[] = {
    {"WellOutOfRange", "17,A,unkn,",
     "samples.csv: line 1: well \"17\" is not a number from 1 to 16"},
    {"WellNotWhole", "1,A,unkn,\n2.5,B,unkn,",
     "samples.csv: line 2: well \"2.5\" is not a number from 1 to 16"},
    // A well is named in digits alone: "1.0", "+1" or "1e0" is a number, but no well's.
    {"WellWithDecimals", "1.0,A,unkn,",
     "samples.csv: line 1: well \"1.0\" is not a number from 1 to 16"},
    {"WellWithSign", "+1,A,unkn,", "samples.csv: line 1: well \"+1\" is not a number from 1 to 16"},
    {"WellInExponentForm", "1e0,A,unkn,",
     "samples.csv: line 1: well \"1e0\" is not a number from 1 to 16"},
    {"UnknownType", "1,A,sample,",
     "samples.csv: line 1: type \"sample\" is not one of unkn, ntc, "
     "nac, std, ntp, nrt, pos, opt"},
    {"StandardWithoutQuantity", "1,A,std,", "samples.csv: line 1: a standard needs its quantity"},
    {"QuantityNotANumber", "1,A,std,12 copies",
     "samples.csv: line 1: quantity \"12 copies\" is not a positive number"},
    {"NegativeQuantity", "1,A,std,-5",
     "samples.csv: line 1: quantity \"-5\" is not a positive number"},
    // Only decimal numbers are quantities: 0x10 is no 16.
    {"HexadecimalQuantity", "1,A,std,0x10",
     "samples.csv: line 1: quantity \"0x10\" is not a positive number"},
    {"WellTwice", "1,A,unkn,\n1,B,unkn,", "samples.csv: line 2: well 1 is named twice"},
    // One name is one sample, so it cannot change type between wells.
    {"SampleChangesType", "1,A,unkn,\n2,A,ntc,",
     "samples.csv: line 2: sample \"A\" has another type or quantity on line 1"},
    {"NoName", "1,,unkn,", "samples.csv: line 1: the sample has no name"},
    {"TooFewFields", "1,A", "samples.csv: line 1: expected well,sample,type,quantity,channel"},
    {"TooManyFields", "well,sample,type\n1,A,unkn,5",
     "samples.csv: line 2: expected well,sample,type"},
    {"Latin1", "1,A,unkn,\r\n2,Caf\xE9,unkn,",
     "samples.csv: line 2: is not UTF-8 text (save the file as UTF-8)"},
    {"Binary", "1,A,unkn,\n\n\x01\x02",
     "samples.csv: line 3: holds control character 0x01: "
     "this is no text file"},
    {"QuoteNeverClosed", "1,A,unkn,\n2,\"B,unkn,\n3,C,unkn,",
     "samples.csv: line 2: a quoted field is never closed"},
    {"TextAfterQuote", "1,\"A\"x,unkn,", "samples.csv: line 1: text follows a closing quote"},
    {"UnknownChannel", "1,A,unkn,,5",
     "samples.csv: line 1: channel \"5\" is not 1-4 or FAM, HEX, ROX, CY5"},
    {"WellTwiceOnAChannel", "1,A,unkn,,HEX\n1,A,unkn,\n1,A,ntc,,2",
     "samples.csv: line 3: well 1 is named twice for HEX"},
    {"WellHoldsTwoSamples", "1,A,unkn,,HEX\n1,B,unkn,,FAM",
     "samples.csv: line 2: well 1 holds sample \"A\" on line 1: a well holds one sample"},
    // A well named only for HEX holds its sample as unkn on FAM, where well 1 has it std.
    {"SampleChangesTypeOnAChannel", "2,A,unkn,,HEX\n1,A,std,10,",
     "samples.csv: line 2: sample \"A\" has another type or quantity for FAM on line 1"},
    {"UnknownColumn", "well,sample,type,dye\n",
     "samples.csv: line 1: column \"dye\" is not one of well, sample, type, quantity, channel "
     "(or target)"},
    {"ColumnTwice", "well,sample,type,target,channel\n",
     "samples.csv: line 1: column \"channel\" is named twice"},
    {"NoTypeColumn", "\n\nSample,Well,Quantity\n",
     "samples.csv: line 3: the header has no column \"type\""},
};

INSTANTIATE_TEST_SUITE_P(Lines, BadSheets, ::testing::ValuesIn(badSheets),
                         [](const auto& info) { return info.param.name; });

TEST(SampleSheet, APathThatIsNoReadableFileIsRefusedNamingIt) {
    testing::WorkingFolder folder;
    std::vector<testing::UnreadablePath> paths = testing::UnreadablePaths();
    paths.push_back({"oversize", testing::OversizeFile()});
    for (const auto& [kind, path] : paths) {
        SCOPED_TRACE(kind);
        try {
            SampleSheet::Read(path);
            // ADD_FAILURE does not return as FAIL would, so the remaining paths are still tried.
            ADD_FAILURE() << "read";
        } catch (const SampleSheetError& error) {
            // Searching backwards from position 0 can match only at the start, so this asks
            // whether the message begins with the path. What follows depends on the kind of path
            // and is left open.
            EXPECT_EQ(std::string(error.what()).rfind(path.string() + ": ", 0), 0U) << error.what();
        }
    }
}

} // namespace
} // namespace tavrion
