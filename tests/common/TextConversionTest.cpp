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
    EXPECT_EQ(ParseInteger("99999999999999999999999"), ParseInteger("9999999999999999999"));
    EXPECT_EQ(ParseHex("0f"), 15U);
    EXPECT_EQ(ParseHex("188zz"), 0x188U);
    EXPECT_EQ(ParseHex("123456789"), 0x23456789U); // low 32 bits
}

TEST(TextConversion, TokensDropALastTokenWithoutSeparator) {
    EXPECT_EQ(SplitTokens(" DEF a {\r\n}", ", \t\r\n", 640),
              (std::vector<std::string>{"DEF", "a", "{"}));
    EXPECT_EQ(SplitTokens("a,,b c\n", ", \t\r\n", 2), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(SplitTokens(",,\n", ", \t\r\n", 640).empty());
}

} // namespace
} // namespace tavrion
