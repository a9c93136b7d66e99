/*
 * Writes a run's captures to a data, factor, plate and log file that share one stamp. ClaimStamp
 * reserves a stamp, Open opens the files for a capture, WriteFrame only gathers text in memory,
 * and Finish writes it out and closes everything. A run may open the same stamp many times, so the
 * files are appended to or kept, not truncated. Two error texts are held apart: problem_ belongs
 * to the latest Open, while writeProblem_ lasts as long as the stamp stays the same and keeps the
 * data and factor files shut.
 */
#include "acquisition/files/CaptureFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "acquisition/files/CompanionFile.h"
#include "acquisition/files/FactorFile.h"
#include "common/AtomicFile.h"
#include "plate/SamplesText.h"

namespace tavrion {

namespace {

// A file kept as it is, or created empty, opened for writing from its first byte.
bool OpenWithoutTruncating(std::fstream& file, const std::filesystem::path& path) {
    // Opening for both reading and writing fails on a missing file, and opening for writing alone
    // would empty an existing one. The append open creates the file first and leaves any content
    // alone.
    std::ofstream(path, std::ios::binary | std::ios::app).close();
    file.open(path, std::ios::binary | std::ios::in | std::ios::out);
    return file.is_open();
}

} // namespace

CaptureFiles::CaptureFiles(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::string CaptureFiles::DataFileName(const std::string& stamp) {
    return "Fluorescence_Data_" + stamp + ".txt";
}

std::string CaptureFiles::LogFileName(const std::string& stamp) {
    return "Log_Data_" + stamp + ".txt";
}

std::string CaptureFiles::ClaimStamp(const std::string& stamp) {
    if (!EnsureFolder())
        return stamp;
    constexpr int MostRunsInOneSecond = 1000;
    std::string claimed = stamp;
    // n is the suffix of the next name to try, so the first pass tries the plain stamp and the
    // second "<stamp>-2". The last pass tries "<stamp>-999"; if that is taken too, the plain stamp
    // is returned.
    for (int n = 2; n <= MostRunsInOneSecond; ++n) {
        const std::filesystem::path path = folder_ / DataFileName(claimed);
        // O_EXCL makes the test for an existing file and its creation one step, so two programs
        // cannot both claim a name.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            return claimed;
        }
        // Only a taken name is worth another try; a failure such as a missing permission would
        // meet the next name as well.
        if (errno != EEXIST)
            break;
        claimed = stamp + "-" + std::to_string(n);
    }
    return stamp;
}

bool CaptureFiles::Open(const std::string& stamp, const Plate& plate) {
    // This must come before stamp_ and dataPath_ change, because closing writes out buffered rows
    // and names the old files in its error texts.
    Close();
    problem_.clear();
    if (stamp != stamp_)
        writeProblem_.clear();
    stamp_ = stamp;
    if (!EnsureFolder())
        return false;
    const std::filesystem::path logPath = folder_ / LogFileName(stamp);
    dataPath_ = folder_ / DataFileName(stamp);
    if (!OpenWithoutTruncating(log_, logPath))
        problem_ = "Can't open " + logPath.string();
    // With data_ and factors_ left closed, WriteFrame drops the frames of this capture, while the
    // log is still written.
    if (!writeProblem_.empty())
        return problem_.empty();
    data_.open(dataPath_, std::ios::binary | std::ios::app);
    if (!data_.is_open())
        problem_ = "Can't open " + dataPath_.string();
    OpenFactors(dataPath_);
    if (!plate.IsBlank() && !WriteFileAtomically(PlateFilePath(dataPath_), SamplesText(plate)))
        problem_ = "Can't write " + PlateFilePath(dataPath_).string();
    return problem_.empty();
}

// A new factor file starts with its header; one that a run's earlier captures began goes on.
void CaptureFiles::OpenFactors(const std::filesystem::path& dataPath) {
    const std::filesystem::path path = FactorFilePath(dataPath);
    factors_.open(path, std::ios::binary | std::ios::app);
    if (!factors_.is_open()) {
        problem_ = "Can't open " + path.string();
        return;
    }
    // The position right after opening for append need not be the end, so it is set before the
    // test for an empty file.
    factors_.seekp(0, std::ios::end);
    if (factors_.tellp() == 0)
        factors_ << FactorFileHeader << '\n';
}

bool CaptureFiles::EnsureFolder() {
    std::error_code error;
    if (std::filesystem::is_directory(folder_, error))
        return true;
    std::filesystem::create_directories(folder_, error);
    if (!error)
        return true;
    problem_ = "Can't create the data folder " + folder_.string() + ": " + error.message();
    return false;
}

void CaptureFiles::WriteFrame(std::string_view lines, int channel, double factor) {
    if (data_.is_open())
        rows_ += lines;
    if (factors_.is_open())
        factorLines_ += FactorLine(channel, factor);
}

void CaptureFiles::Finish(std::string_view debugLog) {
    CloseData();
    if (log_.is_open()) {
        log_.seekp(0);
        log_.write(debugLog.data(), static_cast<std::streamsize>(debugLog.size()));
        log_.close();
        CheckWritten(log_, folder_ / LogFileName(stamp_));
    }
}

void CaptureFiles::CheckWritten(std::ios& file, const std::filesystem::path& path) {
    // This is called after close, whose flush can itself fail and set the stream's fail state.
    // Only the first failure is kept.
    if (file.fail() && writeProblem_.empty())
        writeProblem_ = "Can't write " + path.string() + "; it keeps what was written before";
}

bool CaptureFiles::IsOpen() const {
    return data_.is_open() || log_.is_open();
}

void CaptureFiles::Close() {
    CloseData();
    if (log_.is_open()) {
        log_.close();
        CheckWritten(log_, folder_ / LogFileName(stamp_));
    }
}

// Closing flushes: a program stopped later keeps every capture that was finished. The factors
// go first, so that no frame on disk ever lacks its factor.
void CaptureFiles::CloseData() {
    if (factors_.is_open()) {
        factors_.write(factorLines_.data(), static_cast<std::streamsize>(factorLines_.size()));
        factors_.close();
        CheckWritten(factors_, FactorFilePath(dataPath_));
    }
    factorLines_.clear();
    if (data_.is_open()) {
        if (writeProblem_.empty()) // frames whose factors were lost would read at the wrong scale
            data_.write(rows_.data(), static_cast<std::streamsize>(rows_.size()));
        data_.close();
        CheckWritten(data_, dataPath_);
    }
    rows_.clear();
}

} // namespace tavrion
