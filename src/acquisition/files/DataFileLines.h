#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <optional>
#include <string>

namespace tavrion {

// The lines of a data file, one at a time and each of bounded length, so that any file reads
// in little memory. A line the reader does not want yet can be given back and comes next.
class DataFileLines {
  public:
    static constexpr std::size_t MaxLineLength = 64 * 1024;

    explicit DataFileLines(std::istream& input) : input_(input) {}

    // The next line without its "\r\n" (or "\n"); false at the end of the input. The part of
    // a line beyond MaxLineLength is dropped. A read error ends the input.
    bool Next(std::string& line);
    void GiveBack(std::string line) { givenBack_ = std::move(line); }
    // The number (from 1) of the line Next gave last, a given-back line keeping its own.
    std::uint64_t LineNumber() const { return lineNumber_; }
    // How many lines were cut so far.
    std::uint64_t LinesCut() const { return linesCut_; }
    bool ReadFailed() const { return readFailed_; }

  private:
    std::istream& input_;
    std::optional<std::string> givenBack_;
    std::uint64_t linesCut_ = 0;
    bool readFailed_ = false;
    std::uint64_t lineNumber_ = 0;
};

} // namespace tavrion
