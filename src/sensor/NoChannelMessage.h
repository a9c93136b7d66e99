#pragma once

namespace tavrion {

// What a capture or a run start says when ChannelMask selects no channel.
inline constexpr const char* NoChannelMessage =
    "Please check the channel mask - no channel selected";

} // namespace tavrion
