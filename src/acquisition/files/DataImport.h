#pragma once

#include <optional>
#include <string>
#include <vector>

#include "acquisition/files/FluorescenceDataReader.h"

namespace tavrion {

class Toolkit;
struct RunProgress;

// "Import data" of the curve window: loads a fluorescence data file into the well series,
// whole, or one capture per press while "Step mode" is checked.
class DataImport {
  public:
    static constexpr const char* RunRefusal =
        "No loading fluorescence data when temp cycle in progress!";
    static constexpr const char* OpenFailure = "File open failure.";
    static constexpr const char* FileFilter = "Text File(*.txt)|*.txt|Data File(*.dat)|*.dat||";

    DataImport(Toolkit& toolkit, const RunProgress& run, const DataFileTarget& target);

    struct Outcome {
        std::optional<std::string> chosenPath; // a file was chosen: the window's new title
        bool loaded = false;                   // reset the analysis and refresh the curves
        bool temperaturesRecorded = true;      // false: the captures' temperatures are stand-ins
    };
    Outcome ImportData(bool stepMode);
    // The same for a file already named (on the command line): no chooser.
    Outcome ImportFile(const std::string& path, bool stepMode);
    // A file that step mode reads on from at the next press.
    bool StepFileOpen() const { return steps_.IsOpen(); }

  private:
    bool RefusedDuringRun();
    // Reads the chosen file, whole or its first capture; nothing when it cannot be opened.
    std::optional<DataFileReading> ReadChosenFile(const std::string& path, bool stepMode);
    void ShowProblems(const std::vector<std::string>& problems);

    Toolkit& toolkit_;
    const RunProgress& run_;
    DataFileTarget target_;
    FluorescenceDataSteps steps_;
};

} // namespace tavrion
