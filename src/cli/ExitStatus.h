#pragma once

namespace tavrion::ExitStatus {

// What tavrion-cli's exit status tells a script.
inline constexpr int Success = 0;
inline constexpr int BadInput = 2;     // a file that cannot be read or is malformed
inline constexpr int WriteFailure = 4; // an output file that cannot be written

} // namespace tavrion::ExitStatus
