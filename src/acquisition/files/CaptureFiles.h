#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace tavrion {

struct Plate;

// The files every capture writes in the data folder: the fluorescence data file, which takes
// the capture's frames, the factor file beside it, which takes each frame's integration-time
// factor, the plate file, which names the sample of each well, and the log data file, which takes
// the debug log when the capture ends. The frames and factors reach their files in one write each
// when the capture ends, so a program stopped in the middle of a capture leaves the files with the
// captures before it.
class CaptureFiles {
  public:
    explicit CaptureFiles(std::filesystem::path folder = "ImgData");

    // Closes the files of an earlier capture, then opens "Fluorescence_Data_" + stamp + ".txt",
    // its factor file and "Log_Data_" + stamp + ".txt", keeping what they hold; a missing data
    // folder is created. False when they could not be opened (Problem() says why); the capture goes
    // on without them.
    // A plate the operator set up is written beside the data file, whole.
    // Once a write of the run failed, its data and factor files are left as they are: what
    // reached them stays readable, and no later capture lands behind a gap.
    bool Open(const std::string& stamp, const Plate& plate);
    // The run's stamp, made its own in the folder: its data file is created empty under `stamp`,
    // else under "<stamp>-2", "<stamp>-3"..., so that two runs started in the same second never
    // share their files. `stamp` itself when the folder takes no file (Open then says why).
    std::string ClaimStamp(const std::string& stamp);
    // A frame's block of row lines ("\r\n" included) for the end of the fluorescence data
    // file, and the channel's integration-time factor it was captured at for the factor file.
    void WriteFrame(std::string_view lines, int channel, double factor);
    // The capture's end: its rows are written and the data file closed, the debug log written
    // at the start of the log data file, which is closed too.
    void Finish(std::string_view debugLog);
    bool IsOpen() const;
    // Why the last Open failed; empty after a successful one.
    const std::string& Problem() const { return problem_; }
    // The first write of the current run's files that failed, naming the file; empty while
    // none has.
    const std::string& WriteProblem() const { return writeProblem_; }

    const std::filesystem::path& Folder() const { return folder_; }
    static std::string DataFileName(const std::string& stamp);
    static std::string LogFileName(const std::string& stamp);

  private:
    bool EnsureFolder();
    void OpenFactors(const std::filesystem::path& dataPath);
    void Close();
    void CloseData();
    // Records the first failed write of the run.
    void CheckWritten(std::ios& file, const std::filesystem::path& path);

    std::filesystem::path folder_;
    std::ofstream data_;
    std::string rows_; // the capture's rows, not written yet
    std::ofstream factors_;
    std::string factorLines_; // the capture's factors, not written yet
    std::fstream log_;
    std::string problem_;
    std::string stamp_;
    std::filesystem::path dataPath_;
    std::string writeProblem_;
};

} // namespace tavrion
