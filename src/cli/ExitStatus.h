#pragma once

namespace tavrion::ExitStatus {

// What tavrion-cli's exit status tells a script.
inline constexpr int Success = 0;
inline constexpr int CheckFailed = 1;   // the instrument answered, but a check did not pass
inline constexpr int BadInput = 2;      // a file that cannot be read or is malformed
inline constexpr int LinkFailed = 3;    // no instrument, or it was lost on the way
inline constexpr int WriteFailure = 4;  // an output file that cannot be written
inline constexpr int Interrupted = 130; // Ctrl-C or SIGTERM: stopped cleanly, the data kept

} // namespace tavrion::ExitStatus
