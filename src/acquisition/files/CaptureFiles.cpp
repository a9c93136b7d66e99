#include "acquisition/files/CaptureFiles.h"

namespace tavrion {

// The files' writing joins the capture with the data files.
CaptureFiles::CaptureFiles(std::filesystem::path folder) : folder_(std::move(folder)) {}
bool CaptureFiles::Open(const std::string&) {
    return false;
}
void CaptureFiles::WriteRow(std::string_view) {}
void CaptureFiles::Finish(std::string_view) {}
bool CaptureFiles::IsOpen() const {
    return false;
}

} // namespace tavrion
