#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tavrion {

class Toolkit;

// No flash command waits longer than its pages can take. The bound on the whole command is
// derived from the pages it moves: the flash's count once a page announced it, every page one
// byte can index before. Past it, each read gives up at once, which ends the link, and the
// command says why.
class FlashWatchdog {
  public:
    // `passes`: how often the operation moves every page (a write reads the flash, writes it
    // and reads it back: 3). The bound runs from Start().
    FlashWatchdog(Toolkit& clock, std::string operation, int passes);

    void Start();
    // Learns the page count from the pages passing.
    void Watch(char direction, std::span<const std::uint8_t> report);
    // How long a read may wait of the `askedMs` it asks for; 0 once the bound has passed.
    int ReadLimitMs(int askedMs);
    // Whether the last read may wait no longer: a link lost then was lost to the bound.
    bool Expired() const { return lastReadAtBound_; }
    // "the flash read did not end within 13 s, the longest 28 pages take; ..."
    std::string Problem() const;

  private:
    long long BoundMs() const;

    Toolkit& clock_;
    std::string operation_;
    int passes_;
    int pages_;
    long long startMs_ = 0;
    bool lastReadAtBound_ = false;
};

} // namespace tavrion
