#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tavrion {

// The two files every capture writes in the data folder: the fluorescence data file, which
// takes the row lines as they arrive, and the log data file, which takes the debug log when
// the capture ends.
class CaptureFiles {
  public:
    explicit CaptureFiles(std::filesystem::path folder = "ImgData");

    // Closes the files of an earlier capture, then opens "Fluorescence_Data_" + stamp + ".txt"
    // and "Log_Data_" + stamp + ".txt", keeping what they hold. False when they could not be
    // opened; the capture goes on without them.
    bool Open(const std::string& stamp);
    // A row line ("\r\n" included) at the end of the fluorescence data file.
    void WriteRow(std::string_view line);
    // The capture's end: the data file is closed, the debug log written at the start of the
    // log data file, which is closed too.
    void Finish(std::string_view debugLog);
    bool IsOpen() const;

  private:
    std::filesystem::path folder_;
};

} // namespace tavrion
