/*
 * Trims the texts a person enters and checks them against one rule per kind. RecordedTextProblem
 * judges the text as KeptText gives it, so blanks around it neither fill a required text nor count
 * towards its length. The first check that fails gives the message.
 */
#include "archive/RecordedText.h"

#include <array>

#include "common/TextFormat.h"
#include "common/Utf8Text.h"

namespace tavrion {

namespace {

struct TextRule {
    const char* what;
    bool required;
    std::size_t maxCharacters;
    bool lines; // may hold line ends
};

// Indexed by the value of RecordedText, so the entries must keep the order of the enum.
constexpr std::array<TextRule, 4> Rules{{
    {"the operator's name", true, 64, false},
    {"the reason", true, 500, false},
    {"the run's name", false, 120, false},
    {"the comment", false, 2000, true},
}};

constexpr std::string_view Blanks = " \t\r\n";

// Control characters would garble the trail's lines and the window's fields.
bool Printable(std::string_view text, bool lines) {
    for (const char c : text) {
        // Unsigned, so that the bytes from 0x80 up, which make up UTF-8's longer characters, do
        // not compare as negative and fail.
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && !(lines && (c == '\n' || c == '\r' || c == '\t'))) || byte == 0x7F)
            return false;
    }
    return true;
}

} // namespace

std::string KeptText(std::string_view text) {
    const std::size_t first = text.find_first_not_of(Blanks);
    if (first == std::string_view::npos)
        return {};
    // A character other than a blank was found, so the search from the end finds one too. For " ab
    // " the first is 1 and the last 2, which gives 2 characters.
    return std::string(text.substr(first, text.find_last_not_of(Blanks) - first + 1));
}

std::string RecordedTextProblem(RecordedText kind, std::string_view text) {
    const TextRule& rule = Rules[static_cast<std::size_t>(kind)];
    const std::string kept = KeptText(text);
    if (rule.required && kept.empty())
        return std::string(rule.what) + " is empty";
    // Settled before the characters are counted below, as the count is meant for valid UTF-8.
    if (FirstInvalidUtf8(kept))
        return std::string(rule.what) + " is not UTF-8 text";
    if (!Printable(kept, rule.lines))
        return std::string(rule.what) +
               (rule.lines ? " holds a control character" : " must be one line of text");
    if (CharacterCount(kept) > rule.maxCharacters)
        return Format("%s is longer than %zu characters", rule.what, rule.maxCharacters);
    return {};
}

} // namespace tavrion
