#pragma once

#include <map>
#include <string>
#include <string_view>

namespace tavrion {

// An INI text: "[section]" lines open sections, "key=value" lines give values. Section and key
// names match without regard to case; values are trimmed and read up to 253 characters. Lines
// starting with ';' or '#' are comments; of two equal keys in a section the first counts.
class IniFile {
  public:
    static constexpr std::size_t MaxValueLength = 253;

    static IniFile Parse(std::string_view text);
    // The value, or an empty text when the section or key is missing.
    std::string Value(std::string_view section, std::string_view key) const;

  private:
    std::map<std::string, std::string> values_; // "section\nkey", lower case
};

} // namespace tavrion
