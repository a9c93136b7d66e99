/*
 * Builds a zip archive in memory with libzip and returns its bytes. ZipArchiveBytes opens an
 * archive on an in-memory source, AddAndClose writes the entry and closes the archive, and only
 * then can SourceBytes read the finished bytes. Failures become ExportError.
 */
#include "exchange/ZipArchive.h"

#include <zip.h>

#include <memory>

#include "exchange/ExportError.h"

namespace tavrion {

namespace {

using Source = std::unique_ptr<zip_source_t, decltype(&zip_source_free)>;

[[noreturn]] void Fail(const std::string& problem) {
    throw ExportError("zip archive: " + problem);
}

// Adds the entry and closes the archive, whose bytes stay in the source it was opened on.
void AddAndClose(zip_t* archive, const std::string& entryName, const std::string& content) {
    // The final 0 leaves content with the caller. libzip reads it during zip_close, so it must
    // live until then.
    zip_source_t* entry = zip_source_buffer(archive, content.data(), content.size(), 0);
    if (!entry || zip_file_add(archive, entryName.c_str(), entry, ZIP_FL_ENC_UTF_8) < 0) {
        // The message belongs to the archive, so it is copied before zip_discard. After a failed
        // add the entry is still ours to free.
        const std::string problem = zip_strerror(archive);
        zip_source_free(entry);
        zip_discard(archive);
        Fail(problem);
    }
    if (zip_close(archive) < 0) {
        const std::string problem = zip_strerror(archive);
        zip_discard(archive);
        Fail(problem);
    }
}

std::string SourceBytes(zip_source_t* source) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_source_open(source) < 0)
        Fail("cannot be read back");
    std::string bytes;
    if (zip_source_stat(source, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE)) {
        bytes.resize(stat.size);
        // A short read empties bytes, so it fails below, after the source is closed.
        if (zip_source_read(source, bytes.data(), stat.size) != static_cast<zip_int64_t>(stat.size))
            bytes.clear();
    }
    zip_source_close(source);
    if (bytes.empty())
        Fail("cannot be read back");
    return bytes;
}

} // namespace

std::string ZipArchiveBytes(const std::string& entryName, const std::string& content) {
    zip_error_t error;
    zip_error_init(&error);
    const Source source(zip_source_buffer_create(nullptr, 0, 0, &error), zip_source_free);
    if (!source)
        Fail(zip_error_strerror(&error));
    zip_source_keep(source.get()); // the archive releases it once; the bytes are read after
    zip_t* archive = zip_open_from_source(source.get(), ZIP_TRUNCATE, &error);
    if (!archive) {
        // A failed open takes no reference, so the one kept above is given back here.
        zip_source_free(source.get());
        Fail(zip_error_strerror(&error));
    }
    AddAndClose(archive, entryName, content);
    return SourceBytes(source.get());
}

} // namespace tavrion
