#pragma once

#include <optional>
#include <string>
#include <vector>

#include "archive/ArchiveAddress.h"

namespace tavrion {

// Which runs a listing shows; empty fields do not filter.
struct RunFilter {
    std::string systemId;
    std::string sample; // a part of a well's sample name, in any case
    std::string since;  // a date or time, compared with the start
    std::string until;  // the same; a date includes its whole day
    std::optional<bool> thermalPassed;
};

// What a listing is sorted by; runs alike in it go by their ids, the same way round. A run
// without a thermal verdict sorts before those with one.
enum class RunSortKey {
    Id,
    Started,
    Kind,
    Outcome,
    Instrument,
    Operator,
    Captures,
    Verdict,
    DataFile
};
struct RunOrder {
    RunSortKey key = RunSortKey::Id;
    bool ascending = true;
};

// A stretch of a listing: at most `count` runs after the first `skip`.
struct RunStretch {
    long long skip = 0;
    int count = 0;
};

// A listing's query: what follows the selection of the runs' columns, and the values its
// conditions bind, in order. Each filter given adds its own condition, and each condition and
// each order can use an index of the archive.
struct RunListingQuery {
    std::string sql;
    std::vector<std::string> values;
};
RunListingQuery RunListing(const RunFilter& filter, const RunOrder& order,
                           std::optional<RunStretch> stretch, ArchiveAddress::Engine engine);

} // namespace tavrion
