/*
 * Exercises UTF-8 checking, character counting, repair and line lookup on byte strings, malformed
 * ones among them. Offsets count bytes from zero, lines count from one.
 */
#include <gtest/gtest.h>

#include "common/Utf8Text.h"

namespace tavrion {
namespace {

TEST(Utf8Text, FindsTheFirstByteThatIsNoUtf8) {
    const std::pair<std::string, std::optional<std::size_t>> cases[] = {
        {"plain", std::nullopt},
        {"\xEF\xBB\xBFR\xC2\xB2 \xE2\x82\xAC \xF0\x9F\xA7\xAA", std::nullopt},
        {"caf\xE9\n", 3},         // Latin-1
        {"ab\xC0\xAF", 2},        // overlong "/"
        {"\xED\xA0\x80", 0},      // a surrogate
        {"x\xF4\x90\x80\x80", 1}, // beyond U+10FFFF
        {"x\xE2\x82", 1},         // cut short at the end
        {"\xE2\x82\xAC\x80", 3},  // a continuation byte alone
    };
    for (const auto& [text, offset] : cases)
        EXPECT_EQ(FirstInvalidUtf8(text), offset) << text;
    EXPECT_EQ(CharacterCount("R\xC2\xB2 \xE2\x82\xAC \xF0\x9F\xA7\xAA"), 6U);
    EXPECT_EQ(CharacterCount("caf\xE9\xE2\x82"), 6U) << "each stray byte counts as one";
    // The cut-off pair E2 82 becomes two replacement characters, one for each stray byte.
    EXPECT_EQ(ValidUtf8("M\xFCller \xE2\x82\xAC\xE2\x82"), "M\uFFFDller \u20AC\uFFFD\uFFFD");
    // Offset 5 is the c behind two line ends; CR LF counts as one.
    EXPECT_EQ(LineAt("a\nb\r\nc", 5), 3);
    EXPECT_EQ(LineAt("a\nb", 1), 1) << "the line end belongs to its line";
}

} // namespace
} // namespace tavrion
