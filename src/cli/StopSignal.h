#pragma once

namespace tavrion {

// Ctrl-C (SIGINT) and SIGTERM only raise a flag that the event loop looks at between ticks, so
// a capture in progress always finishes and its files are closed. A second signal ends the
// program at once.
void CatchStopSignals();
bool StopRequested();

} // namespace tavrion
