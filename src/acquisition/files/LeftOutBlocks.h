#pragma once

#include <cstdint>
#include <string>

namespace tavrion {

// Channel blocks of one kind that a read left out of the well series, told in one line
// however many there are, with the line of the first so that it can be found in the file.
class LeftOutBlocks {
  public:
    // `why` completes "channel block ..." (e.g. "without rows").
    explicit LeftOutBlocks(std::string why) : why_(std::move(why)) {}

    void Add(std::uint64_t headerLine);
    std::uint64_t Count() const { return count_; }
    // Nothing was left out: an empty text.
    std::string Describe() const;
    void Clear() { count_ = 0; }

  private:
    std::string why_;
    std::uint64_t count_ = 0;
    std::uint64_t firstLine_ = 0;
};

} // namespace tavrion
