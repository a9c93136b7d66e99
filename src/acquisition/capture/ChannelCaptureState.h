#pragma once

namespace tavrion {

// What the page keeps per channel between captures for the saturation guard; a run start
// resets it.
struct ChannelCaptureState {
    bool overflow = false;   // the channel's next maximum is predicted above the limit
    float pageFactor = 1.0F; // the page's copy of the channel's IntTimeFactor
    int lastMaximum = 100;   // the largest corrected value of the channel's wells last frame
};

} // namespace tavrion
