#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace tavrion {

// The two files every capture writes in the data folder: the fluorescence data file, which
// takes the capture's frames, and the log data file, which takes the debug log when the
// capture ends. The frames reach the data file in one write when the capture ends, so a
// program stopped in the middle of a capture leaves the file with the captures before it.
class CaptureFiles {
  public:
    explicit CaptureFiles(std::filesystem::path folder = "ImgData");

    // Closes the files of an earlier capture, then opens "Fluorescence_Data_" + stamp + ".txt"
    // and "Log_Data_" + stamp + ".txt", keeping what they hold; a missing data folder is
    // created. False when they could not be opened (Problem() says why); the capture goes on
    // without them.
    bool Open(const std::string& stamp);
    // Row lines ("\r\n" included) for the end of the fluorescence data file.
    void WriteRow(std::string_view lines);
    // The capture's end: its rows are written and the data file closed, the debug log written
    // at the start of the log data file, which is closed too.
    void Finish(std::string_view debugLog);
    bool IsOpen() const;
    // Why the last Open failed; empty after a successful one.
    const std::string& Problem() const { return problem_; }

    static std::string DataFileName(const std::string& stamp);
    static std::string LogFileName(const std::string& stamp);

  private:
    bool EnsureFolder();
    void Close();
    void CloseData();

    std::filesystem::path folder_;
    std::ofstream data_;
    std::string rows_; // the capture's rows, not written yet
    std::fstream log_;
    std::string problem_;
};

} // namespace tavrion
