#pragma once

namespace tavrion::ExitStatus {

// What tavrion-cli's exit status tells a script.
inline constexpr int Success = 0;
inline constexpr int BadInput = 2; // a file that cannot be read or is malformed

} // namespace tavrion::ExitStatus
