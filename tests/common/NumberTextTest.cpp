/*
 * Checks the conversions between numbers and text in both directions. FixedText, ShortestText and
 * FixedOrExponentText write a double, giving empty text when it is not finite; WholeNumber and
 * DigitsNumber read a complete string or return an empty optional. Written numbers are read back
 * through the support reader to show that no value was lost.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "common/NumberText.h"
#include "support/ReadNumber.h"

namespace tavrion {
namespace {

TEST(NumberText, FixedTextHoldsEveryDigitOfALargeNumber) {
    const std::string text = FixedText(1.03e102, 6);
    // 1.03e102 has 103 digits before the point; the point and six decimals add 7, so 110
    // characters. The negative maximum below needs a sign, 309 digits and the same 7.
    ASSERT_EQ(text.size(), 103U + 7U) << text;
    EXPECT_EQ(testing::ReadNumber(text), 1.03e102);
    EXPECT_EQ(text.substr(text.size() - 7), ".000000");
    EXPECT_EQ(text.find('\0'), std::string::npos);
    EXPECT_EQ(FixedText(-std::numeric_limits<double>::max(), 6).size(), 1U + 309U + 7U);
    EXPECT_EQ(FixedText(-0.5, 6), "-0.500000");
}

TEST(NumberText, ShortestTextReadsBackAsTheSameNumber) {
    for (const double value : {0.1, -3.3219280948873622, 1e-300, 1.7976931348623157e308})
        EXPECT_EQ(testing::ReadNumber(ShortestText(value)), value);
    EXPECT_EQ(ShortestText(0.1), "0.1");
}

TEST(NumberText, ANumberThatIsNotFiniteHasNoText) {
    for (const double value : {std::nan(""), std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity()}) {
        EXPECT_EQ(FixedText(value, 6), "");
        EXPECT_EQ(ShortestText(value), "");
    }
}

TEST(NumberText, AResultTooLargeForItsUnitsIsWrittenWithAnExponent) {
    // The change to an exponent lies above 999999999999999 and no higher than 2.5e15, and the
    // requested decimals then apply to the mantissa.
    EXPECT_EQ(FixedOrExponentText(1e115, 6), "1.000000e+115");
    EXPECT_EQ(FixedOrExponentText(-2.5e15, 1), "-2.5e+15");
    EXPECT_EQ(FixedOrExponentText(999999999999999.0, 1), "999999999999999.0");
    EXPECT_EQ(FixedOrExponentText(0.1234567, 6), "0.123457");
    EXPECT_EQ(FixedOrExponentText(std::numeric_limits<double>::infinity(), 6), "");
}

TEST(NumberText, OnlyADecimalNumberIsAWholeNumber) {
    // An empty pair of braces is an empty optional, so refused text stays distinct from a real
    // zero. Blanks, a decimal comma, trailing words and values beyond a double's range are
    // refused, not partly read.
    const struct {
        const char* text;
        std::optional<double> number;
    } cases[] = {
        {"0.5", 0.5}, {"2.5e3", 2500}, {"-2.5", -2.5}, {"+3", 3},   {".5", 0.5}, {"1E5", 1e5},
        {"0x10", {}}, {"0,5", {}},     {" 5", {}},     {"5 ", {}},  {"", {}},    {"+", {}},
        {"+-3", {}},  {"1e999", {}},   {"inf", {}},    {"nan", {}}, {"1e", {}},  {"12 copies", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WholeNumber(c.text), c.number) << '"' << c.text << '"';
}

TEST(NumberText, OnlyDigitsWriteADigitsNumber) {
    // Stricter than WholeNumber: signs, points and exponents are refused even where the value is
    // whole, but leading zeros are accepted.
    const struct {
        const char* text;
        std::optional<unsigned long long> number;
    } cases[] = {
        {"7", 7},    {"07", 7},   {"0", 0},
        {"1.0", {}}, {"+1", {}},  {"-1", {}},
        {"1e0", {}}, {" 1", {}},  {"1 ", {}},
        {"", {}},    {"0x1", {}}, {"99999999999999999999", {}}, // beyond what a count holds
    };
    for (const auto& c : cases)
        EXPECT_EQ(DigitsNumber(c.text), c.number) << '"' << c.text << '"';
}

} // namespace
} // namespace tavrion
