/*
 * Reads one named entry of a zip archive into a string for tests to compare, opening the archive
 * read-only and dropping it again without writing.
 */
#pragma once

#include <zip.h>

#include <filesystem>
#include <memory>
#include <string>

namespace tavrion::testing {

// The content of the archive's entry `name`; empty when there is none.
inline std::string ZipEntry(const std::filesystem::path& path, const char* name) {
    int error = 0;
    const std::unique_ptr<zip_t, decltype(&zip_discard)> archive(
        zip_open(path.c_str(), ZIP_RDONLY, &error), zip_discard);
    if (!archive)
        return {};
    zip_stat_t stat;
    if (zip_stat(archive.get(), name, 0, &stat) < 0)
        return {};
    // Declared after the archive, so it is closed first, while the archive it belongs to is still
    // open.
    const std::unique_ptr<zip_file_t, decltype(&zip_fclose)> entry(
        zip_fopen(archive.get(), name, 0), zip_fclose);
    std::string content(stat.size, '\0');
    zip_fread(entry.get(), content.data(), stat.size);
    return content;
}

} // namespace tavrion::testing
