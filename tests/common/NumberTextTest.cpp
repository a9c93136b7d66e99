#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "common/NumberText.h"

namespace tavrion {
namespace {

TEST(NumberText, FixedTextHoldsEveryDigitOfALargeNumber) {
    const std::string text = FixedText(1.03e102, 6);
    ASSERT_EQ(text.size(), 103U + 7U) << text;
    EXPECT_EQ(std::stod(text), 1.03e102);
    EXPECT_EQ(text.substr(text.size() - 7), ".000000");
    EXPECT_EQ(text.find('\0'), std::string::npos);
    EXPECT_EQ(FixedText(-std::numeric_limits<double>::max(), 6).size(), 1U + 309U + 7U);
    EXPECT_EQ(FixedText(-0.5, 6), "-0.500000");
}

TEST(NumberText, ShortestTextReadsBackAsTheSameNumber) {
    for (const double value : {0.1, -3.3219280948873622, 1e-300, 1.7976931348623157e308})
        EXPECT_EQ(std::stod(ShortestText(value)), value);
    EXPECT_EQ(ShortestText(0.1), "0.1");
}

TEST(NumberText, ANumberThatIsNotFiniteHasNoText) {
    for (const double value : {std::nan(""), std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity()}) {
        EXPECT_EQ(FixedText(value, 6), "");
        EXPECT_EQ(ShortestText(value), "");
    }
}

} // namespace
} // namespace tavrion
