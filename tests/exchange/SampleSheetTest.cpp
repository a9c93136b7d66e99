#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange/SampleSheet.h"
#include "support/UnreadablePaths.h"
#include "support/WorkingFolder.h"

namespace tavrion {
namespace {

TEST(SampleSheet, NamesTheListedWellsAndDefaultsTheOthers) {
    const SampleSheet sheet = SampleSheet::Parse(
        "well,sample,type,quantity\r\n1, Std A ,std,1.5e3\r\n\r\n3,NTC,ntc,\r\n4,NTC,ntc\r\n",
        "samples.csv");
    const Sample first = sheet.Of(0);
    EXPECT_EQ(first.name, "Std A");
    EXPECT_EQ(first.type, SampleType::Standard);
    EXPECT_EQ(first.quantity, 1500);
    EXPECT_EQ(sheet.Of(3).type, SampleType::NoTemplate);
    EXPECT_FALSE(sheet.Of(3).quantity);
    const Sample unlisted = sheet.Of(1);
    EXPECT_EQ(unlisted.name, "Well 2");
    EXPECT_EQ(unlisted.type, SampleType::Unknown);
    EXPECT_STREQ(SampleTypeCode(SampleType::MinusRt), "nrt");
}

struct BadSheet {
    const char* name;
    const char* text;
    const char* problem; // the message's end
};

class BadSheets : public ::testing::TestWithParam<BadSheet> {};

TEST_P(BadSheets, AreRefusedNamingTheLine) {
    try {
        SampleSheet::Parse(GetParam().text, "samples.csv");
        FAIL() << "accepted";
    } catch (const SampleSheetError& error) {
        EXPECT_EQ(std::string(error.what()), GetParam().problem);
    }
}

const BadSheet badSheets[] = {
    {"WellOutOfRange", "17,A,unkn,",
     "samples.csv: line 1: well \"17\" is not a number from 1 to 16"},
    {"WellNotWhole", "1,A,unkn,\n2.5,B,unkn,",
     "samples.csv: line 2: well \"2.5\" is not a number from 1 to 16"},
    {"UnknownType", "1,A,sample,",
     "samples.csv: line 1: type \"sample\" is not one of unkn, ntc, "
     "nac, std, ntp, nrt, pos, opt"},
    {"StandardWithoutQuantity", "1,A,std,", "samples.csv: line 1: a standard needs its quantity"},
    {"QuantityNotANumber", "1,A,std,12 copies",
     "samples.csv: line 1: quantity \"12 copies\" is not a positive number"},
    {"NegativeQuantity", "1,A,std,-5",
     "samples.csv: line 1: quantity \"-5\" is not a positive number"},
    {"WellTwice", "1,A,unkn,\n1,B,unkn,", "samples.csv: line 2: well 1 is named twice"},
    // One name is one sample, so it cannot change type between wells.
    {"SampleChangesType", "1,A,unkn,\n2,A,ntc,",
     "samples.csv: line 2: sample \"A\" has another type or quantity above"},
    {"NoName", "1,,unkn,", "samples.csv: line 1: the sample has no name"},
    {"TooFewFields", "1,A", "samples.csv: line 1: expected well,sample,type,quantity"},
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
            ADD_FAILURE() << "read";
        } catch (const SampleSheetError& error) {
            EXPECT_EQ(std::string(error.what()).rfind(path.string() + ": ", 0), 0U) << error.what();
        }
    }
}

} // namespace
} // namespace tavrion
