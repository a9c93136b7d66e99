#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "link/usb/ReportDescriptor.h"

namespace tavrion::usb {
namespace {

using Bytes = std::vector<std::uint8_t>;

// 64 data bytes each way in unnumbered reports, as the instrument's boards declare them.
const Bytes InstrumentBoard = {
    0x06, 0x00, 0xFF, // Usage Page (vendor defined)
    0x09, 0x01,       // Usage
    0xA1, 0x01,       // Collection (Application)
    0x15, 0x00,       //   Logical Minimum 0
    0x26, 0xFF, 0x00, //   Logical Maximum 255
    0x75, 0x08,       //   Report Size 8
    0x95, 0x40,       //   Report Count 64
    0x09, 0x02,       //   Usage
    0x81, 0x02,       //   Input
    0x09, 0x03,       //   Usage
    0x91, 0x02,       //   Output
    0xC0,             // End Collection
};

struct DescriptorCase {
    std::string name;
    Bytes descriptor;
    ReportLengths expected;
    // Bytes that follow the descriptor in memory but are not part of it: a parser that reads
    // past the end would count them.
    Bytes beyondEnd = {};
};

void PrintTo(const DescriptorCase& c, std::ostream* out) {
    *out << c.name;
}

class ParseReportLengthsTest : public testing::TestWithParam<DescriptorCase> {};

TEST_P(ParseReportLengthsTest, ReportsTheLongestReportWithItsIdByte) {
    const DescriptorCase& c = GetParam();
    Bytes memory = c.descriptor;
    memory.insert(memory.end(), c.beyondEnd.begin(), c.beyondEnd.end());
    EXPECT_EQ(ParseReportLengths(std::span(memory).first(c.descriptor.size())), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Descriptors, ParseReportLengthsTest,
    testing::Values(
        DescriptorCase{"InstrumentBoard", InstrumentBoard, {65, 65}},
        DescriptorCase{"Empty", {}, {0, 0}},
        // id 1: 8 input bytes, 8 + 4 output bytes; id 2: 32 input bytes.
        DescriptorCase{"NumberedReportsTakeTheLongest",
                       {0x75, 0x08, 0x85, 0x01, 0x95, 0x08, 0x81, 0x02, 0x91, 0x02, 0x85,
                        0x02, 0x95, 0x20, 0x81, 0x02, 0x85, 0x01, 0x95, 0x04, 0x91, 0x02},
                       {33, 13}},
        // 3 + 5 + 4 bits round up to two bytes as one report, not per field.
        DescriptorCase{"FieldsShareBytes",
                       {0x75, 0x01, 0x95, 0x03, 0x81, 0x02, 0x95, 0x05, 0x81, 0x03, 0x75, 0x04,
                        0x95, 0x01, 0x81, 0x02},
                       {3, 0}},
        // Inside Push/Pop: id 2 with one input byte; after Pop, 64 bytes in the unnumbered
        // report again.
        DescriptorCase{"PopRestoresSizeCountAndId",
                       {0x75, 0x08, 0x95, 0x40, 0xA4, 0x85, 0x02, 0x75, 0x01, 0x95, 0x08, 0x81,
                        0x02, 0xB4, 0x81, 0x02, 0x91, 0x02},
                       {65, 65}},
        DescriptorCase{
            "UnbalancedPopIsIgnored", {0xB4, 0x75, 0x08, 0x95, 0x40, 0x81, 0x02}, {65, 0}},
        // The long item's data looks like an Input item.
        DescriptorCase{"LongItemIsSkippedWhole",
                       {0x75, 0x08, 0x95, 0x40, 0xFE, 0x02, 0x10, 0x81, 0x02, 0x91, 0x02},
                       {0, 65}},
        DescriptorCase{"TwoAndFourByteValues",
                       {0x76, 0x08, 0x00, 0x97, 0x40, 0x00, 0x00, 0x00, 0x81, 0x02},
                       {65, 0}},
        DescriptorCase{"FeatureReportsDoNotCount", {0x75, 0x08, 0x95, 0x40, 0xB1, 0x02}, {0, 0}},
        DescriptorCase{"ItemCutInItsData", {0x75, 0x08, 0x95, 0x40, 0x81}, {0, 0}, {0x02}},
        DescriptorCase{"FourByteValueCutShort",
                       {0x75, 0x08, 0x97, 0x40, 0x00},
                       {0, 0},
                       {0x00, 0x00, 0x81, 0x02}},
        DescriptorCase{"LongItemCutInItsData",
                       {0x75, 0x08, 0x95, 0x40, 0xFE, 0x02, 0x10},
                       {0, 0},
                       {0x00, 0x00, 0x81, 0x02}},
        DescriptorCase{"LongItemWithoutSizeByte",
                       {0x75, 0x08, 0x95, 0x40, 0x81, 0x02, 0xFE},
                       {65, 0},
                       {0x00, 0x00, 0x91, 0x02}}),
    [](const testing::TestParamInfo<DescriptorCase>& info) { return info.param.name; });

TEST(ParseReportLengths, NoPrefixOfADescriptorDeclaresMoreThanTheWhole) {
    for (std::size_t size = 0; size <= InstrumentBoard.size(); ++size) {
        const Bytes prefix(InstrumentBoard.begin(), InstrumentBoard.begin() + size);
        const ReportLengths lengths = ParseReportLengths(prefix);
        EXPECT_LE(lengths.input, 65u) << size;
        EXPECT_LE(lengths.output, 65u) << size;
    }
}

} // namespace
} // namespace tavrion::usb
