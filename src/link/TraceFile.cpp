/*
 * Opens the trace file after a check that runs before anything is truncated, and later reads the
 * stream's error state to tell whether a write failed.
 */
#include "link/TraceFile.h"

#include "common/RegularFile.h"

namespace tavrion {

std::string TraceFile::Open(const std::filesystem::path& path) {
    if (const std::string problem = WritableFileProblem(path); !problem.empty())
        return path.string() + ": " + problem;
    stream_.open(path, std::ios::trunc);
    if (!stream_)
        return path.string() + ": cannot be written";
    path_ = path;
    return {};
}

std::string TraceFile::Problem() const {
    // An error bit stays set, so one early failed write still shows here.
    if (!stream_.is_open() || stream_.good())
        return {};
    return path_.string() + ": a trace line could not be written; the trace is incomplete";
}

} // namespace tavrion
