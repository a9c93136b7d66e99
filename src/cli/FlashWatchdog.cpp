#include "cli/FlashWatchdog.h"

#include <algorithm>
#include <optional>

#include "cli/FlashProgress.h"
#include "ports/Toolkit.h"
#include "sensor/FlashImage.h"

namespace tavrion {

namespace {

// The exchanges around the pages (an erase is nothing else), and each page's: a page is one
// report each way, which the instrument answers within milliseconds.
constexpr long long FixedMs = 10000;
constexpr long long PerPageMs = 100;

} // namespace

FlashWatchdog::FlashWatchdog(Toolkit& clock, std::string operation, int passes)
    : clock_(clock), operation_(std::move(operation)), passes_(passes),
      pages_(static_cast<int>(PageBuffer::Capacity)) {}

void FlashWatchdog::Start() {
    startMs_ = clock_.SteadyMilliseconds();
    lastReadAtBound_ = false;
}

void FlashWatchdog::Watch(char direction, std::span<const std::uint8_t> report) {
    if (const std::optional<FlashPageReport> page = FlashPageOf(direction, report);
        page && page->total > 0)
        pages_ = std::min(pages_, page->total);
}

int FlashWatchdog::ReadLimitMs(int askedMs) {
    const long long left = std::max(0LL, startMs_ + BoundMs() - clock_.SteadyMilliseconds());
    lastReadAtBound_ = left <= askedMs;
    return static_cast<int>(std::min<long long>(askedMs, left));
}

long long FlashWatchdog::BoundMs() const {
    return FixedMs + PerPageMs * passes_ * pages_;
}

std::string FlashWatchdog::Problem() const {
    return "the flash " + operation_ + " did not end within " + std::to_string(BoundMs() / 1000) +
           " s, the longest " + std::to_string(pages_) +
           " pages take; the instrument stopped answering";
}

} // namespace tavrion
