/*
 * Turns INI text into nested maps in one pass and answers look-ups from them. Parse and Value put
 * names through the same trimming, lower-casing and length test, so a name finds its entry however
 * its case or outer blanks differ. Nothing is reported: an unusable line is skipped, and a failed
 * look-up gives an empty text.
 */
#include "common/IniFile.h"

#include <cctype>

#include "common/AsciiCase.h"

namespace tavrion {

namespace {

std::string_view Trim(std::string_view text) {
    const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The form a name is kept and looked up by.
std::string NameKey(std::string_view name) {
    return AsciiLower(Trim(name));
}

bool Overlong(std::string_view name) {
    return Trim(name).size() > IniFile::MaxNameLength;
}

} // namespace

IniFile IniFile::Parse(std::string_view text) {
    IniFile ini;
    // Map elements stay in place while others are added, so this pointer holds until the next
    // section line replaces it.
    Section* section = &ini.sections_[""]; // keys before the first section
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = Trim(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line.front() == ';' || line.front() == '#')
            continue;
        if (line.front() == '[') {
            // Without a ']' the count becomes npos - 1, and substr takes the rest of the line as
            // the name.
            const std::string_view name = line.substr(1, line.find(']') - 1);
            section = Overlong(name) ? nullptr : &ini.sections_[NameKey(name)];
            continue;
        }
        const std::size_t equals = line.find('=');
        if (!section || equals == std::string_view::npos || Overlong(line.substr(0, equals)))
            continue;
        const std::string_view value = Trim(line.substr(equals + 1));
        // Trimmed a second time because the cut can leave a blank at the end.
        section->try_emplace(NameKey(line.substr(0, equals)),
                             Trim(value.substr(0, MaxValueLength)));
    }
    return ini;
}

std::string IniFile::Value(std::string_view section, std::string_view key) const {
    if (Overlong(section) || Overlong(key))
        return {};
    const auto found = sections_.find(NameKey(section));
    if (found == sections_.end())
        return {};
    const auto value = found->second.find(NameKey(key));
    return value == found->second.end() ? std::string() : value->second;
}

} // namespace tavrion
