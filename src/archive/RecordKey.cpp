/*
 * Joins four 32-bit draws from the random device, each padded to eight hex digits, so a key always
 * has 32 characters.
 */
#include "archive/RecordKey.h"

#include <random>

#include "common/TextFormat.h"

namespace tavrion {

std::string NewRecordKey() {
    thread_local std::random_device source;
    std::string key;
    for (int part = 0; part < 4; ++part)
        key += Format("%08x", static_cast<unsigned>(source()));
    return key;
}

} // namespace tavrion
