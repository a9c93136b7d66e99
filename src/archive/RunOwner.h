#pragma once

#include <string>

namespace tavrion {

// The program that records a run: the station's host name and its process. A run still
// "running" whose program is gone was cut off; one whose program lives is not touched.
struct RunOwner {
    std::string host;
    long long process = 0;
};

RunOwner ThisProgram();

// Whether a program of this host with that process number still runs. A number reused by
// another program counts as alive: a run is never taken for cut off while it may go on.
bool ProgramIsAlive(long long process);

} // namespace tavrion
