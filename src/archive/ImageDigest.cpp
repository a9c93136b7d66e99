#include "archive/ImageDigest.h"

#include <openssl/evp.h>

#include "archive/ArchiveError.h"
#include "common/TextFormat.h"

namespace tavrion {

std::string ImageDigest(const std::vector<FlashPage>& pages) {
    if (pages.empty())
        return {};
    std::vector<std::uint8_t> data;
    for (const FlashPage& page : pages)
        data.insert(data.end(), page.begin(), page.begin() + FlashPageDataSize);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(data.data(), data.size(), digest, &size, EVP_sha256(), nullptr) != 1)
        throw ArchiveError("the image's digest could not be taken");
    std::string text;
    for (unsigned int i = 0; i < size; ++i)
        text += Format("%02x", digest[i]);
    return text;
}

} // namespace tavrion
