#pragma once

#include <bitset>
#include <cstddef>
#include <optional>
#include <string>

#include "sensor/FlashImage.h"

namespace tavrion {

// Which pages a read of the flash delivered, and whether its replies agree on how many there
// are: the pages may be installed only when each of them came.
class PageArrivals {
  public:
    void Clear() { *this = PageArrivals(); }
    // A page reply announcing `total` pages and carrying page `index`.
    void Record(int total, std::size_t index);
    // Why the read is incomplete, or nothing when every announced page arrived.
    std::optional<std::string> Shortfall() const;
    // The page count the replies announced.
    int Total() const { return total_; }

  private:
    std::bitset<PageBuffer::Capacity> arrived_;
    int replies_ = 0;
    int total_ = 0;
    bool totalsDisagree_ = false;
    std::optional<std::size_t> strayIndex_;
};

} // namespace tavrion
