#include "acquisition/files/DataFileLines.h"

#include <streambuf>

namespace tavrion {

bool DataFileLines::Next(std::string& line) {
    if (givenBack_) {
        line = std::move(*givenBack_);
        givenBack_.reset();
        return true;
    }
    line.clear();
    std::streambuf* buffer = input_.rdbuf();
    if (buffer == nullptr)
        return false;
    bool read = false;
    bool cut = false;
    for (int c = buffer->sbumpc(); c != std::streambuf::traits_type::eof(); c = buffer->sbumpc()) {
        read = true;
        if (c == '\n')
            break;
        if (line.size() < MaxLineLength)
            line.push_back(static_cast<char>(c));
        else
            cut = true;
    }
    // Only the "\r" of a "\r\n" ends a line; one inside it stays.
    if (!cut && !line.empty() && line.back() == '\r')
        line.pop_back();
    linesCut_ = linesCut_ || cut;
    return read;
}

} // namespace tavrion
