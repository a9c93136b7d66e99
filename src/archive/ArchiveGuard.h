#pragma once

#include <soci/soci.h>

#include <string>

#include "archive/ArchiveError.h"

namespace tavrion {

// The driver's failures as the archive's own, with what was being done.
template <typename Work> auto Guarded(const char* doing, Work work) {
    try {
        return work();
    } catch (const soci::soci_error& e) {
        throw ArchiveError(std::string("the archive could not ") + doing + ": " +
                           e.get_error_message());
    }
}

} // namespace tavrion
