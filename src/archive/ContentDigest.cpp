/*
 * Takes SHA-256 digests through OpenSSL as lower-case hex text, of bytes in memory or of a file
 * read piece by piece, so that a large file need not fit in memory.
 */
#include "archive/ContentDigest.h"

#include <openssl/evp.h>

#include <array>
#include <fstream>
#include <memory>

#include "archive/ArchiveError.h"
#include "common/RegularFile.h"
#include "common/TextFormat.h"

namespace tavrion {

namespace {

class Sha256 {
  public:
    Sha256() : context_(EVP_MD_CTX_new(), EVP_MD_CTX_free) {
        if (!context_ || EVP_DigestInit_ex(context_.get(), EVP_sha256(), nullptr) != 1)
            throw ArchiveError("a digest could not be taken");
    }
    void Add(const void* data, std::size_t size) {
        if (EVP_DigestUpdate(context_.get(), data, size) != 1)
            throw ArchiveError("a digest could not be taken");
    }
    // Ends the digest, so it is called once and after the last Add. The 32 bytes become 64 digits,
    // two for each byte: 10 gives "0a".
    std::string Hex() {
        std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
        unsigned int size = 0;
        if (EVP_DigestFinal_ex(context_.get(), digest.data(), &size) != 1)
            throw ArchiveError("a digest could not be taken");
        std::string text;
        for (unsigned int i = 0; i < size; ++i)
            text += Format("%02x", digest[i]);
        return text;
    }

  private:
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> context_;
};

} // namespace

std::string ContentDigest(std::span<const std::uint8_t> bytes) {
    Sha256 digest;
    digest.Add(bytes.data(), bytes.size());
    return digest.Hex();
}

std::string FileContentDigest(const std::filesystem::path& file) {
    std::ifstream in;
    if (const FileProblem problem = OpenRegularFile(file, in); problem != FileProblem::None)
        throw ArchiveError(file.string() + " " + DescribeFileProblem(problem));
    Sha256 digest;
    std::array<char, 64 * 1024> piece{};
    // The last piece is usually short, which fails the read but still leaves bytes to add: 100000
    // bytes come as 65536 and then 34464.
    while (in.read(piece.data(), piece.size()) || in.gcount() > 0)
        digest.Add(piece.data(), static_cast<std::size_t>(in.gcount()));
    // A read error ends the loop just as the end of the file does; without this check the digest
    // of a part would pass for the whole.
    if (in.bad())
        throw ArchiveError(file.string() + " " + DescribeFileProblem(FileProblem::ReadError));
    return digest.Hex();
}

} // namespace tavrion
