#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "archive/RunOwner.h"

namespace tavrion {

class ArchiveConnection;

// A run still listed "running" that this check left as it is, and why.
struct RunLeftRunning {
    long long id = 0;
    std::string reason;
};

struct ArchiveCheckReport {
    // "ok", or what SQLite's integrity check found; a server keeps its own.
    std::string integrity;
    bool intact = true;
    std::vector<long long> interrupted; // marked "interrupted" by this check
    std::vector<RunLeftRunning> leftRunning;
};

// How long a run whose program was not recorded (by an older program) may still be going on.
inline constexpr int OldRunCutOffHours = 24;

// Checks the archive's file and ends the runs that were cut off: still "running" while the
// program that recorded them on this host is gone (or, recorded by an older program, started
// more than a day before `now`). Each is marked "interrupted" with the analysis of the
// captures it got and `now` as its end. Runs of other hosts are left to a check there.
// Throws ArchiveError.
ArchiveCheckReport CheckArchive(ArchiveConnection& connection,
                                std::chrono::system_clock::time_point now,
                                const RunOwner& checker = ThisProgram(),
                                const std::function<bool(long long)>& alive = ProgramIsAlive);

} // namespace tavrion
