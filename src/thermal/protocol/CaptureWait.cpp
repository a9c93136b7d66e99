#include "thermal/protocol/CaptureWait.h"

#include <algorithm>

namespace tavrion {

namespace {

// Lid to its temperature and block from room temperature to the first step, at the slowest.
constexpr long long WarmUpSeconds = 600;

} // namespace

long long CaptureWaitSeconds(const ProtocolTexts& protocol, int estCycleSeconds, bool melt) {
    if (melt)
        return WarmUpSeconds;
    const auto initialDenaturation =
        static_cast<long long>(std::max(protocol.Number(ProtocolField::InitDenTime), 0.0));
    return WarmUpSeconds + 2 * (initialDenaturation + std::max(estCycleSeconds, 0));
}

} // namespace tavrion
