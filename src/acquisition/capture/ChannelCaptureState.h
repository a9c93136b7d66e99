#pragma once

#include <array>

namespace tavrion {

// What the page keeps of one channel between captures; reset when a run starts.
struct ChannelCaptureState {
    bool overflow = false;   // the next frame's maximum is predicted above the limit
    float pageFactor = 1.0F; // the page's copy of the channel's IntTimeFactor
    int lastMaximum = 100;   // largest corrected well pixel of the previous frame
};

// Channels 1-4 at indexes 0-3.
using CaptureStates = std::array<ChannelCaptureState, 4>;

} // namespace tavrion
