/*
 * Puts the data bytes of the flash pages into one buffer, in page order, and hashes them; bytes a
 * page holds past FlashPageDataSize do not count.
 */
#include "archive/ImageDigest.h"

#include "archive/ContentDigest.h"

namespace tavrion {

std::string ImageDigest(const std::vector<FlashPage>& pages) {
    if (pages.empty())
        return {};
    std::vector<std::uint8_t> data;
    for (const FlashPage& page : pages)
        data.insert(data.end(), page.begin(), page.begin() + FlashPageDataSize);
    return ContentDigest(data);
}

} // namespace tavrion
