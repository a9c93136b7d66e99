/*
 * Checks, repairs and measures UTF-8 text. FirstInvalidUtf8, ValidUtf8 and CharacterCount all step
 * through the text with SequenceAt, which takes the length and second-byte range from RuleFor, so
 * they agree on what is well formed. On a bad byte the first stops, while the other two move on by
 * one byte and count or replace it as one character.
 */
#include "common/Utf8Text.h"

#include <algorithm>

namespace tavrion {

namespace {

// How many bytes the sequence starting at `lead` has, with the range its second byte must lie
// in so that the code point is neither overlong, a surrogate nor beyond U+10FFFF.
struct SequenceRule {
    std::size_t length;
    unsigned char secondLow;
    unsigned char secondHigh;
};

constexpr SequenceRule Invalid{0, 0, 0};
constexpr std::string_view ReplacementCharacter = "\xEF\xBF\xBD"; // U+FFFD

// C0 and C1 could only start overlong forms, and 80 to BF only continue a sequence, so none of
// them may lead.
SequenceRule RuleFor(unsigned char lead) {
    if (lead < 0x80)
        return {1, 0, 0};
    if (lead >= 0xC2 && lead <= 0xDF)
        return {2, 0x80, 0xBF};
    if (lead == 0xE0)
        return {3, 0xA0, 0xBF};
    // Must come before the E1 to EF test, which includes ED and would let the surrogates U+D800 to
    // U+DFFF through.
    if (lead == 0xED)
        return {3, 0x80, 0x9F};
    if (lead >= 0xE1 && lead <= 0xEF)
        return {3, 0x80, 0xBF};
    if (lead == 0xF0)
        return {4, 0x90, 0xBF};
    if (lead >= 0xF1 && lead <= 0xF3)
        return {4, 0x80, 0xBF};
    if (lead == 0xF4)
        return {4, 0x80, 0x8F};
    return Invalid;
}

bool IsContinuation(unsigned char byte, unsigned char low, unsigned char high) {
    return byte >= low && byte <= high;
}

// The length of the well-formed sequence at `at`, 0 if it is not one.
std::size_t SequenceAt(std::string_view text, std::size_t at) {
    const SequenceRule rule = RuleFor(static_cast<unsigned char>(text[at]));
    // Settles single bytes and cut-off sequences before any later byte is read, so the accesses
    // below stay inside the text.
    if (rule.length <= 1 || at + rule.length > text.size())
        return rule.length == 1 ? 1 : 0;
    if (!IsContinuation(static_cast<unsigned char>(text[at + 1]), rule.secondLow, rule.secondHigh))
        return 0;
    for (std::size_t i = 2; i < rule.length; ++i)
        if (!IsContinuation(static_cast<unsigned char>(text[at + i]), 0x80, 0xBF))
            return 0;
    return rule.length;
}

} // namespace

std::optional<std::size_t> FirstInvalidUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = SequenceAt(text, at);
        if (length == 0)
            return at;
        at += length;
    }
    return std::nullopt;
}

std::string ValidUtf8(std::string_view text) {
    std::string valid;
    valid.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = SequenceAt(text, at);
        if (length == 0) {
            // One mark for each bad byte: a text ending in E2 82 without its third byte gets two.
            // The result can outgrow the reserved size, as a mark takes three bytes.
            valid += ReplacementCharacter;
            ++at;
            continue;
        }
        valid.append(text.substr(at, length));
        at += length;
    }
    return valid;
}

std::size_t CharacterCount(std::string_view text) {
    std::size_t characters = 0;
    for (std::size_t at = 0; at < text.size(); ++characters)
        at += std::max<std::size_t>(SequenceAt(text, at), 1);
    return characters;
}

// Lines count from 1, and a line break belongs to the line it ends; an offset past the end gives
// the last line.
int LineAt(std::string_view text, std::size_t offset) {
    const auto before = text.substr(0, std::min(offset, text.size()));
    return 1 + static_cast<int>(std::count(before.begin(), before.end(), '\n'));
}

std::string_view WithoutByteOrderMark(std::string_view text) {
    if (text.starts_with(ByteOrderMark))
        text.remove_prefix(ByteOrderMark.size());
    return text;
}

} // namespace tavrion
