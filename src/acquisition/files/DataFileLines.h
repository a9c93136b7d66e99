#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>
#include <string_view>

namespace tavrion {

// The lines of a data file, one at a time and each of bounded length, so that any file reads
// in little memory. The input is read in chunks and a line's bytes are copied once, so long
// files load at the speed of the disk. A line the reader does not want yet can be given back
// and comes next.
class DataFileLines {
  public:
    static constexpr std::size_t MaxLineLength = 64 * 1024;

    explicit DataFileLines(std::istream& input) : input_(input) {}

    // The next line without its "\r\n" (or "\n"), valid until the next call; false at the end
    // of the input. The part of a line beyond MaxLineLength is dropped. A read error ends the
    // input.
    bool Next(std::string_view& line);
    // The line Next gave last comes again with the next call.
    void GiveBack() { givenBack_ = true; }
    // The number (from 1) of the line Next gave last, a given-back line keeping its own.
    std::uint64_t LineNumber() const { return lineNumber_; }
    // How many lines were cut so far.
    std::uint64_t LinesCut() const { return linesCut_; }
    bool ReadFailed() const { return readFailed_; }

  private:
    bool Refill();
    // Appends to the line what room is left for it; false when some did not fit.
    bool Append(std::string_view part);

    std::istream& input_;
    std::array<char, 4096> chunk_;
    std::size_t chunkBegin_ = 0;
    std::size_t chunkEnd_ = 0;
    std::string line_;
    bool givenBack_ = false;
    std::uint64_t linesCut_ = 0;
    std::uint64_t lineNumber_ = 0;
    bool readFailed_ = false;
};

} // namespace tavrion
