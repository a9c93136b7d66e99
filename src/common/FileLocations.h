#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tavrion {

// What decides where the program's files live.
struct LocationFacts {
    std::filesystem::path executable;
    std::filesystem::path workingFolder;
    std::filesystem::path home;              // the user's home folder
    std::filesystem::path configHome;        // $XDG_CONFIG_HOME as set, or empty
    std::filesystem::path dataHome;          // $XDG_DATA_HOME as set, or empty
    std::filesystem::path installedPrograms; // where the package puts the programs
    std::filesystem::path installedDefaults; // where it puts Config.json and Trim/
    std::filesystem::path dataFolder;        // chosen by the user for the data files, or empty

    bool operator==(const LocationFacts&) const = default;
};

// The facts of the running program: its executable, working folder and environment.
LocationFacts FactsOfThisProcess(const std::filesystem::path& dataFolder = {});

// Where each file of the program lives. A program run from a folder of its own (a build, the
// factory's working folder) keeps Config.json beside its executable and Trim/ and ImgData/ in
// the working folder. An installed program cannot write beside itself, so it keeps them in the
// user's folders: Config.json in $XDG_CONFIG_HOME/tavrion, Trim/ and ImgData/ in
// $XDG_DATA_HOME/tavrion, unless the working folder has a Trim/ folder of its own.
class FileLocations {
  public:
    explicit FileLocations(const LocationFacts& facts);
    // The layout of a program whose executable and working folder are `folder`.
    static FileLocations InFolder(const std::filesystem::path& folder);

    bool Installed() const { return installed_; }
    bool InUserFolders() const { return inUserFolders_; }
    const std::filesystem::path& ConfigurationFile() const { return configurationFile_; }
    const std::filesystem::path& TrimFolder() const { return trimFolder_; }
    std::filesystem::path TrimFile() const { return trimFolder_ / "trim.dat"; }
    // The data positions a data file is read with when none is named: Trim/'s; in the user's
    // folders, where no instrument's calibration is shared, those of the only instrument kept.
    std::filesystem::path DataPositionFile() const;
    // In the user's folders each instrument's calibration is kept apart, in a folder named by
    // its System ID, so that two instruments never share one.
    bool KeepsCalibrationPerInstrument() const { return inUserFolders_; }
    std::filesystem::path InstrumentFolder(std::string_view systemId) const;
    // Every file of every instrument's kept calibration: none may be replaced by an output.
    std::vector<std::filesystem::path> KeptCalibrationFiles() const;
    const std::filesystem::path& DataFolder() const { return dataFolder_; }
    // Scenario.json, the virtual instrument's flash and temperature recordings.
    const std::filesystem::path& WorkFolder() const { return workFolder_; }
    // The run archive unless another is chosen: beside Trim/ and ImgData/.
    std::filesystem::path ArchiveFile() const { return workFolder_ / "archive.sqlite"; }
    // The records on their way to an archive, whichever it is: on this station's own disk,
    // where they outlive a server or a share that is gone.
    std::filesystem::path ArchiveSpoolFolder() const { return workFolder_ / "archive-spool"; }

    // In the user's folders: makes them and copies in the shipped defaults the user has not
    // got yet, never replacing the user's own. Returns what could not be done.
    std::vector<std::string> PrepareUserFolders() const;

  private:
    bool installed_ = false;
    bool inUserFolders_ = false;
    std::filesystem::path shippedDefaults_;
    std::filesystem::path configurationFile_;
    std::filesystem::path trimFolder_;
    std::filesystem::path dataFolder_;
    std::filesystem::path workFolder_;
};

// The rule above and the folders, for the programs' --help.
std::string FileLocationsHelp();

} // namespace tavrion
