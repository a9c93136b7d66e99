#include "acquisition/files/DataFileLines.h"

#include <ios>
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
    if (buffer == nullptr || readFailed_)
        return false;
    bool read = false;
    bool cut = false;
    try {
        for (int c = buffer->sbumpc(); c != std::streambuf::traits_type::eof();
             c = buffer->sbumpc()) {
            read = true;
            if (c == '\n')
                break;
            if (line.size() < MaxLineLength)
                line.push_back(static_cast<char>(c));
            else
                cut = true;
        }
    } catch (const std::ios_base::failure&) {
        // The system refused the rest of the file: it ends here, after what was read.
        readFailed_ = true;
    }
    // Only the "\r" of a "\r\n" ends a line; one inside it stays.
    if (!cut && !line.empty() && line.back() == '\r')
        line.pop_back();
    linesCut_ += cut ? 1 : 0;
    if (read)
        ++lineNumber_;
    return read;
}

} // namespace tavrion
