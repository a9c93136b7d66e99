#pragma once

#include <cstddef>
#include <optional>
#include <vector>

namespace tavrion {

class WellSeries;

// The block temperature kept with each 12 x 12 capture, in the channel's temperature list of the
// well series. The status poll reports the block only every 500 ms, so the temperature at the
// moment of the capture is interpolated between the status replies before and after it; no
// packet is sent for it. A capture's entry goes in at once, so that the list stays in step with
// the values, and the next status reply settles it. Until then it holds the latest reply's
// temperature, which it keeps when no reply follows.
class CaptureTemperatures {
  public:
    explicit CaptureTemperatures(WellSeries& wells) : wells_(wells) {}

    // A capture of `channel` (1-4) whose frame was complete at `ms` on the steady clock.
    void OnCapture(int channel, long long ms);
    // A status reply that found the block at `celsius` at `ms`.
    void OnStatusReply(double celsius, long long ms);

  private:
    struct Reading {
        long long ms = 0;
        double celsius = 0.0;
    };
    // A capture's entries (two for a list's first capture) that wait for the next reply.
    struct Unsettled {
        int channel = 0;
        std::size_t first = 0;
        std::size_t end = 0;
        long long ms = 0;
        unsigned clears = 0; // the well series' clear count when the entries went in
    };

    double ProvisionalCelsius(int channel) const;
    double InterpolatedCelsius(long long ms, const Reading& next) const;

    WellSeries& wells_;
    std::optional<Reading> last_;
    std::vector<Unsettled> unsettled_;
};

} // namespace tavrion
