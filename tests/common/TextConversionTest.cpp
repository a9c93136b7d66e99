/*
 * Pins down how the text parsers treat imperfect input: numbers are read from the front of the
 * text and the rest is ignored, zero stands for no number at all, and token lists follow their
 * separators and limit.
 */
#include <gtest/gtest.h>

#include "common/TextConversion.h"

namespace tavrion {
namespace {

TEST(TextConversion, DecimalTakesTheLongestLeadingNumber) {
    const std::pair<const char*, double> cases[] = {
        {"  12.5abc", 12.5}, {"-3e2x", -300.0}, {".5", 0.5},   {"5.", 5.0},
        {"1e", 1.0},         {"+7", 7.0},       {"abc", 0.0},  {"", 0.0},
        {"inf", 0.0},        {"nan", 0.0},      {"0x1A", 0.0}, {"-.", 0.0},
    };
    for (const auto& [text, value] : cases)
        EXPECT_DOUBLE_EQ(ParseDecimal(text), value) << text;
}

TEST(TextConversion, IntegerAndHex) {
    EXPECT_EQ(ParseInteger(" -42 wells"), -42);
    EXPECT_EQ(ParseInteger("16 wells"), 16);
    EXPECT_EQ(ParseInteger("x16"), 0);
    // Numbers beyond 2^62 are held there, never wrapped or turned negative.
    for (const char* huge : {"9999999999999999999", "99999999999999999999999",
                             "9223372036854775826", "18446744073709551633"})
        EXPECT_EQ(ParseInteger(huge), 1LL << 62) << huge;
    // Wrapped to 64 bits this would come out as 2^63 - 18, a positive number.
    EXPECT_EQ(ParseInteger("-9223372036854775826"), -(1LL << 62));
    EXPECT_EQ(ParseHex("0f"), 15U);
    EXPECT_EQ(ParseHex("188zz"), 0x188U);
    EXPECT_EQ(ParseHex("123456789"), 0x23456789U); // low 32 bits
}

TEST(TextConversion, TokensDropALastTokenWithoutSeparator) {
    // The closing brace is dropped because no separator follows it; the opening one is kept
    // because a carriage return does.
    EXPECT_EQ(SplitTokens(" DEF a {\r\n}", ", \t\r\n", 640),
              (std::vector<std::string>{"DEF", "a", "{"}));
    // The limit of 2 ends the list before c, and the double comma gives no empty token.
    EXPECT_EQ(SplitTokens("a,,b c\n", ", \t\r\n", 2), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(SplitTokens(",,\n", ", \t\r\n", 640).empty());
}

} // namespace
} // namespace tavrion
