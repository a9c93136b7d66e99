#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tavrion {

// The offset of the first byte that does not begin a well-formed UTF-8 sequence (no overlong
// forms, surrogates or code points above U+10FFFF); nothing when the whole text is UTF-8.
std::optional<std::size_t> FirstInvalidUtf8(std::string_view text);

// The text with each byte that begins no well-formed sequence replaced by U+FFFD, the
// replacement character.
std::string ValidUtf8(std::string_view text);

// How many characters the text holds: a byte that begins no well-formed sequence counts as one.
std::size_t CharacterCount(std::string_view text);

// The UTF-8 byte-order mark that editors on some systems put before a text.
inline constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// The text after its byte-order mark, when it starts with one.
std::string_view WithoutByteOrderMark(std::string_view text);

// The line (from 1) that the byte at `offset` stands on.
int LineAt(std::string_view text, std::size_t offset);

} // namespace tavrion
