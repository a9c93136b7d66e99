#pragma once

#include <map>
#include <string>
#include <string_view>

namespace tavrion {

// An INI text: "[section]" lines open sections, "key=value" lines give values. Section and key
// names match without regard to case; values are trimmed and read up to 253 characters. Lines
// starting with ';' or '#' are comments; of two equal keys in a section the first counts.
// Reading takes time in proportion to the text's length, whatever its lines hold.
class IniFile {
  public:
    static constexpr std::size_t MaxValueLength = 253;
    // Longer than any section or key name asked for: the keys of a section with a longer name,
    // and keys with a longer name, are not kept.
    static constexpr std::size_t MaxNameLength = 255;

    static IniFile Parse(std::string_view text);
    // The value, or an empty text when the section or key is missing.
    std::string Value(std::string_view section, std::string_view key) const;

  private:
    using Section = std::map<std::string, std::string, std::less<>>; // lower-case key names
    std::map<std::string, Section, std::less<>> sections_;           // lower-case section names
};

} // namespace tavrion
