/*
 * Splits a stream into lines through a fixed chunk buffer. Next copies bytes from the chunk into
 * line_ until a newline, calling Refill when the chunk is used up and Append to hold the length
 * limit. A line given back is served again from line_, without reading or counting.
 */
#include "acquisition/files/DataFileLines.h"

#include <algorithm>
#include <ios>
#include <streambuf>

namespace tavrion {

bool DataFileLines::Next(std::string_view& line) {
    if (givenBack_) {
        givenBack_ = false;
        line = line_;
        return true;
    }
    line_.clear();
    bool read = false;
    bool cut = false;
    while (chunkBegin_ < chunkEnd_ || Refill()) {
        read = true;
        const std::string_view rest(chunk_.data() + chunkBegin_, chunkEnd_ - chunkBegin_);
        const std::size_t newline = std::min(rest.find('\n'), rest.size());
        cut = !Append(rest.substr(0, newline)) || cut;
        // The extra 1 skips the newline; without one the whole chunk is used up and the line goes
        // on in the next.
        chunkBegin_ += std::min(newline + 1, rest.size());
        if (newline < rest.size())
            break;
    }
    // Only the "\r" of a "\r\n" ends a line; one inside it stays.
    if (!cut && !line_.empty() && line_.back() == '\r')
        line_.pop_back();
    linesCut_ += cut ? 1 : 0;
    if (read)
        ++lineNumber_;
    line = line_;
    return read;
}

bool DataFileLines::Refill() {
    chunkBegin_ = chunkEnd_ = 0;
    std::streambuf* buffer = input_.rdbuf();
    if (buffer == nullptr || readFailed_)
        return false;
    try {
        chunkEnd_ = static_cast<std::size_t>(
            buffer->sgetn(chunk_.data(), static_cast<std::streamsize>(chunk_.size())));
    } catch (const std::ios_base::failure&) {
        // The system refused the rest of the file: it ends here, after what was read.
        readFailed_ = true;
    }
    return chunkEnd_ > 0;
}

bool DataFileLines::Append(std::string_view part) {
    // This cannot wrap around, as line_ never grows beyond MaxLineLength.
    const std::size_t room = MaxLineLength - line_.size();
    line_.append(part.substr(0, room));
    return part.size() <= room;
}

} // namespace tavrion
