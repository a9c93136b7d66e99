#include "thermal/settings/RamDataDump.h"

#include <algorithm>
#include <system_error>

#include "common/AtomicFile.h"
#include "common/TextFormat.h"
#include "link/Commands.h"
#include "ports/FileStamp.h"
#include "ports/Toolkit.h"
#include "thermal/settings/CyclerSend.h"

namespace tavrion {

namespace {

constexpr std::size_t FirstDataByte = 7;
constexpr std::uint8_t ShortestBlockLength = 4;

} // namespace

std::string RamDataRecord(const ReplyBuffer& reply) {
    // With precision 0 a count of 0 prints no digits: the board's own log looks so.
    std::string record =
        Format("Total valid packet number is: %0.d \r\nCurrent number is: %1.d \r\n", reply.Data(5),
               reply.Data(6));
    const std::uint8_t length = reply.Length();
    if (length >= ShortestBlockLength) {
        // Only bytes that came with the reply; a length beyond them is the board's error.
        const std::size_t last = std::min<std::size_t>(3U + length, PacketSize - 1);
        for (std::size_t at = FirstDataByte; at <= last; ++at)
            record += Format("%.2X ", reply.Data(at));
    }
    return record + "\r\n";
}

void RamDataDump::Step() {
    if (requests_ == 0 && !Begin())
        return;
    if (requests_ < Blocks) {
        ++requests_;
        SendCyclerCommand(context_, commands::RamDataRead);
    } else {
        requests_ = 0;
        Finish();
    }
}

void RamDataDump::Continue() {
    if (InProgress())
        Step();
}

void RamDataDump::Record(const ReplyBuffer& reply) {
    if (!InProgress() || !out_.is_open())
        return;
    const std::string record = RamDataRecord(reply);
    out_.write(record.data(), static_cast<std::streamsize>(record.size()));
}

// A dump left unfinished keeps its temporary file, so that what came is not lost.
bool RamDataDump::Begin() {
    out_.close();
    file_ = "RamData_" + FileStamp(context_.toolkit.Now()) + ".txt";
    out_.open(TemporaryBeside(file_), std::ios::binary | std::ios::trunc);
    if (out_)
        return true;
    context_.toolkit.ShowMessage("Cannot create the file " + file_.string());
    return false;
}

void RamDataDump::Finish() {
    out_.close();
    std::error_code error;
    std::filesystem::rename(TemporaryBeside(file_), file_, error);
    if (error || !out_)
        context_.toolkit.ShowMessage("Cannot write the file " + file_.string());
}

} // namespace tavrion
