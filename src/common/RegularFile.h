#pragma once

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>

namespace tavrion {

// Why a file that comes from outside the program could not be read (whole).
enum class FileProblem {
    None,
    Missing,    // nothing at the path
    NotRegular, // a folder, a pipe, a device...: reading it could hang or never end
    TooLong,    // longer than the reader's limit; its beginning was read
    ReadError,  // the system refused to open or read it
};

struct LimitedFileText {
    FileProblem problem = FileProblem::None;
    std::string text; // the file, or with TooLong its first `limit` bytes

    // Whether the text holds the file or its beginning.
    bool Read() const { return problem == FileProblem::None || problem == FileProblem::TooLong; }
};

// Opens `path` for reading when it is a regular file; a folder or a pipe is never opened, as
// opening a pipe waits for a writer.
FileProblem OpenRegularFile(const std::filesystem::path& path, std::ifstream& file);

// Reads a regular file up to `limit` bytes, without ever throwing.
LimitedFileText ReadRegularFile(const std::filesystem::path& path, std::size_t limit);

// Why `path` cannot take what a program writes: it must be a regular file that can be written,
// or a new file in a folder that takes one, so that a pipe or a device never holds up or
// swallows it. Empty when it can.
std::string WritableFileProblem(const std::filesystem::path& path);

// "does not exist", "is not a regular file", "is too large" or "cannot be read".
const char* DescribeFileProblem(FileProblem problem);

} // namespace tavrion
