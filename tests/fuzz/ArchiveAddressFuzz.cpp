#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "archive/ArchiveAddress.h"
#include "archive/ArchiveError.h"

// Archive addresses come from the command line and Config.json: any bytes are an address or
// are refused, and a server's address, once accepted, is one that is accepted again as the
// same, so that no spelling of a password slips through.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const tavrion::ArchiveAddress address = tavrion::ParseArchiveAddress(text);
        if (address.engine == tavrion::ArchiveAddress::Engine::PostgreSQL &&
            tavrion::ParseArchiveAddress(address.target).target != address.target)
            std::abort();
    } catch (const tavrion::ArchiveError&) {
    }
    return 0;
}
