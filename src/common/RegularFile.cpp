/*
 * Guards reading and writing of files named from outside by looking at what a path is before using
 * it. Reading goes through OpenRegularFile, whose verdict ReadRegularFile passes on unchanged
 * unless the file opened. Problems come back as values or as phrases without a subject, ready to
 * follow a file's name.
 */
#include "common/RegularFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <system_error>

namespace tavrion {

FileProblem OpenRegularFile(const std::filesystem::path& path, std::ifstream& file) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    // Tested before the error code, which a missing path can set as well; the other way round it
    // would count as a read error.
    if (status.type() == std::filesystem::file_type::not_found)
        return FileProblem::Missing;
    if (error)
        return FileProblem::ReadError;
    if (status.type() != std::filesystem::file_type::regular)
        return FileProblem::NotRegular;
    file.open(path, std::ios::binary);
    return file.is_open() ? FileProblem::None : FileProblem::ReadError;
}

LimitedFileText ReadRegularFile(const std::filesystem::path& path, std::size_t limit) {
    std::ifstream file;
    LimitedFileText result{OpenRegularFile(path, file), {}};
    if (result.problem != FileProblem::None)
        return result;
    // Read up to one byte past the limit, which tells a file at the limit from a longer one.
    // The size the system gives is not trusted: a file can grow, and system files tell none.
    std::array<char, 64 * 1024> chunk;
    // With a limit of 10 the first read asks for 11 bytes: a 10-byte file ends the stream at 10,
    // while a longer one yields 11 and ends the loop by size.
    while (result.text.size() <= limit && file) {
        const std::size_t wanted = std::min(chunk.size(), limit + 1 - result.text.size());
        file.read(chunk.data(), static_cast<std::streamsize>(wanted));
        result.text.append(chunk.data(), static_cast<std::size_t>(file.gcount()));
    }
    // A read that meets the end of the file sets only the eof and fail bits, so bad() singles out
    // real input errors; the part already read is then dropped.
    if (file.bad())
        return {FileProblem::ReadError, {}};
    if (result.text.size() > limit) {
        result.text.resize(limit);
        result.problem = FileProblem::TooLong;
    }
    return result;
}

const char* DescribeFileProblem(FileProblem problem) {
    switch (problem) {
    case FileProblem::None:
        break;
    case FileProblem::Missing:
        return "does not exist";
    case FileProblem::NotRegular:
        return "is not a regular file";
    case FileProblem::TooLong:
        return "is too large";
    case FileProblem::ReadError:
        return "cannot be read";
    }
    return "";
}

std::string WritableFileProblem(const std::filesystem::path& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) == 0) {
        if (!S_ISREG(status.st_mode))
            return "is not a regular file, so it cannot be written";
        return access(path.c_str(), W_OK) == 0 ? "" : "cannot be written";
    }
    // A bare file name has no parent path, so the working folder is checked in its place.
    const std::filesystem::path folder =
        path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    // Creating a file takes both write and search permission on its folder.
    if (access(folder.c_str(), W_OK | X_OK) != 0)
        return "cannot be written in " + folder.string();
    return {};
}

} // namespace tavrion
