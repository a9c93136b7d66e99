#include "acquisition/files/CaptureFiles.h"

#include "acquisition/files/CompanionFile.h"
#include "acquisition/files/FactorFile.h"
#include "common/AtomicFile.h"
#include "plate/SamplesText.h"

namespace tavrion {

namespace {

// A file kept as it is, or created empty, opened for writing from its first byte.
bool OpenWithoutTruncating(std::fstream& file, const std::filesystem::path& path) {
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

bool CaptureFiles::Open(const std::string& stamp, const Plate& plate) {
    Close();
    problem_.clear();
    if (!EnsureFolder())
        return false;
    const std::filesystem::path logPath = folder_ / LogFileName(stamp);
    const std::filesystem::path dataPath = folder_ / DataFileName(stamp);
    if (!OpenWithoutTruncating(log_, logPath))
        problem_ = "Can't open " + logPath.string();
    data_.open(dataPath, std::ios::binary | std::ios::app);
    if (!data_.is_open())
        problem_ = "Can't open " + dataPath.string();
    OpenFactors(dataPath);
    if (!plate.IsBlank() && !WriteFileAtomically(PlateFilePath(dataPath), SamplesText(plate)))
        problem_ = "Can't write " + PlateFilePath(dataPath).string();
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
    }
}

bool CaptureFiles::IsOpen() const {
    return data_.is_open() || log_.is_open();
}

void CaptureFiles::Close() {
    CloseData();
    log_.close();
}

// Closing flushes: a program stopped later keeps every capture that was finished. The factors
// go first, so that no frame on disk ever lacks its factor.
void CaptureFiles::CloseData() {
    if (factors_.is_open())
        factors_.write(factorLines_.data(), static_cast<std::streamsize>(factorLines_.size()));
    factorLines_.clear();
    factors_.close();
    if (data_.is_open())
        data_.write(rows_.data(), static_cast<std::streamsize>(rows_.size()));
    rows_.clear();
    data_.close();
}

} // namespace tavrion
