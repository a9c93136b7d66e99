/*
 * Decides where the program's files live. FactsOfThisProcess gathers what the environment says,
 * and the FileLocations constructor derives the paths from those facts alone, so InFolder can feed
 * it made-up ones. Building the object creates nothing on disk; PrepareUserFolders does that and
 * returns its problems as texts. The lookups for instruments and calibration files build on the
 * work folder chosen in the constructor.
 */
#include "common/FileLocations.h"

#include <cctype>
#include <cstdlib>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

#include "InstallFolders.h"

namespace tavrion {

namespace fs = std::filesystem;

namespace {

// An unset variable and an empty one both give an empty path, which the callers treat as not set.
fs::path EnvironmentPath(const char* name) {
    const char* value = std::getenv(name);
    return value ? fs::path(value) : fs::path();
}

// HOME wins over the password database, so a user can redirect the folders; the result is empty
// when neither names one.
fs::path HomeFolder() {
    fs::path home = EnvironmentPath("HOME");
    if (!home.empty())
        return home;
    const passwd* user = getpwuid(getuid());
    return user && user->pw_dir ? fs::path(user->pw_dir) : fs::path();
}

// An XDG base folder: a relative or empty value is ignored, as the desktop convention asks.
fs::path BaseFolder(const fs::path& set, const fs::path& home, const char* fallback) {
    return set.is_absolute() ? set : home / fallback;
}

// Compares the folders themselves and not their spelling, so a path through a link still matches.
// A folder that does not exist gives an error, and with it false.
bool SameFolder(const fs::path& a, const fs::path& b) {
    std::error_code error;
    return !a.empty() && !b.empty() && fs::equivalent(a, b, error);
}

bool HasFolder(const fs::path& folder) {
    std::error_code error;
    return fs::is_directory(folder, error);
}

// A folder that already exists is a success and adds no problem.
bool MakeFolder(const fs::path& folder, std::vector<std::string>& problems) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error)
        problems.push_back("Cannot make the folder " + folder.string() + ": " + error.message());
    return !error;
}

// Copies `from` to `to` unless `to` exists; a missing shipped file is no problem of the user's.
void CopyIfMissing(const fs::path& from, const fs::path& to, std::vector<std::string>& problems) {
    std::error_code error;
    if (fs::exists(to, error) || !fs::is_regular_file(from, error))
        return;
    // skip_existing keeps a file that appeared since the check above.
    fs::copy_file(from, to, fs::copy_options::skip_existing, error);
    if (error)
        problems.push_back("Cannot copy " + from.string() + " to " + to.string() + ": " +
                           error.message());
}

} // namespace

LocationFacts FactsOfThisProcess(const fs::path& dataFolder) {
    std::error_code error;
    LocationFacts facts;
    // On Linux this link names the running executable, however it was started. If it cannot be
    // read the path stays empty, and the program then counts as not installed.
    facts.executable = fs::read_symlink("/proc/self/exe", error);
    facts.workingFolder = fs::current_path(error);
    facts.home = HomeFolder();
    facts.configHome = EnvironmentPath("XDG_CONFIG_HOME");
    facts.dataHome = EnvironmentPath("XDG_DATA_HOME");
    facts.installedPrograms = TAVRION_INSTALLED_PROGRAMS;
    facts.installedDefaults = TAVRION_INSTALLED_DEFAULTS;
    facts.dataFolder = dataFolder;
    return facts;
}

// Two separate choices are made. Being installed decides where Config.json lies; being installed
// and started outside a folder with Trim decides where the work files lie. An installed program
// started beside a Trim folder therefore mixes the two: the user's configuration with that
// folder's data.
FileLocations::FileLocations(const LocationFacts& facts)
    : installed_(SameFolder(facts.executable.parent_path(), facts.installedPrograms)),
      shippedDefaults_(facts.installedDefaults) {
    if (!installed_) {
        configurationFile_ = facts.executable.parent_path() / "Config.json";
    } else {
        // With home /home/u and no XDG variables this gives /home/u/.config/tavrion/Config.json,
        // and the work folder below becomes /home/u/.local/share/tavrion.
        const fs::path configHome = BaseFolder(facts.configHome, facts.home, ".config");
        configurationFile_ = configHome / "tavrion" / "Config.json";
    }
    // An installed program started in a factory's working folder keeps to that folder's files.
    inUserFolders_ = installed_ && !HasFolder(facts.workingFolder / "Trim");
    workFolder_ = inUserFolders_
                      ? BaseFolder(facts.dataHome, facts.home, ".local/share") / "tavrion"
                      : facts.workingFolder;
    trimFolder_ = workFolder_ / "Trim";
    // A data folder given by the caller moves only the image data; Trim and Instruments stay in
    // the work folder.
    dataFolder_ = facts.dataFolder.empty() ? workFolder_ / "ImgData" : facts.dataFolder;
}

// The installed folder is left empty, which never matches, so the program counts as not installed
// and each path falls under the given folder. The executable need not exist, as only its parent is
// used.
FileLocations FileLocations::InFolder(const fs::path& folder) {
    LocationFacts facts;
    facts.executable = folder / "tavrion";
    facts.workingFolder = folder;
    return FileLocations(facts);
}

// The copy is tried only once its folder exists, so one failure is not reported twice. An existing
// Config.json is kept, which makes a call on each start harmless to the user's settings.
std::vector<std::string> FileLocations::PrepareUserFolders() const {
    std::vector<std::string> problems;
    if (installed_ && MakeFolder(configurationFile_.parent_path(), problems))
        CopyIfMissing(shippedDefaults_ / "Config.json", configurationFile_, problems);
    // The shipped calibration is one instrument's: the virtual instrument brings its own, a
    // real one's comes from its flash.
    if (inUserFolders_)
        MakeFolder(dataFolder_, problems);
    return problems;
}

// Other characters become underscores, so the ID stays a single folder name: "AB 12/3" gives
// AB_12_3, and ".." gives two underscores. The cast is needed because std::isalnum is undefined
// for negative char values.
fs::path FileLocations::InstrumentFolder(std::string_view systemId) const {
    std::string name;
    for (const char c : systemId)
        name += std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' ? c : '_';
    return workFolder_ / "Instruments" / (name.empty() ? std::string("_") : name);
}

std::vector<fs::path> FileLocations::KeptCalibrationFiles() const {
    std::vector<fs::path> files;
    std::error_code error;
    // A missing Instruments folder, or an entry in it that is no folder, sets the error and gives
    // an iterator already at its end, so the loop is passed over.
    for (const auto& folder : fs::directory_iterator(workFolder_ / "Instruments", error))
        for (const auto& file : fs::directory_iterator(folder.path(), error))
            files.push_back(file.path());
    return files;
}

// The work folder's own file comes first. Without it, in the user's folders, an instrument's kept
// file serves only if exactly one exists; with two there is no telling which applies. The own path
// is then returned although nothing is there, so callers must expect a missing file.
fs::path FileLocations::DataPositionFile() const {
    const fs::path own = trimFolder_ / "dataposition.ini";
    std::error_code error;
    if (!inUserFolders_ || fs::exists(own, error))
        return own;
    std::vector<fs::path> kept;
    for (const auto& entry : fs::directory_iterator(workFolder_ / "Instruments", error))
        if (fs::exists(entry.path() / "dataposition.ini", error))
            kept.push_back(entry.path() / "dataposition.ini");
    return kept.size() == 1 ? kept.front() : own;
}

// The folder macros must be string literals, as they are joined with the text around them. The
// wording repeats the constructor's rules and has to change with them.
std::string FileLocationsHelp() {
    return "Files:\n"
           "  Run from a folder of its own (a build or a factory's working folder), the program\n"
           "  keeps Config.json beside its executable and Trim/, ImgData/ and the run archive\n"
           "  archive.sqlite in the working folder. Installed in " TAVRION_INSTALLED_PROGRAMS ",\n"
           "  it keeps Config.json in $XDG_CONFIG_HOME/tavrion/ (~/.config/tavrion/), copied from\n"
           "  " TAVRION_INSTALLED_DEFAULTS " on first start, and ImgData/, archive.sqlite,\n"
           "  Scenario.json, the virtual instrument's flash and each instrument's calibration\n"
           "  (Instruments/<System ID>/) in $XDG_DATA_HOME/tavrion/ (~/.local/share/tavrion/);\n"
           "  started in a folder that has a Trim/ folder, it uses that folder's Trim/ and\n"
           "  ImgData/ instead.\n";
}

} // namespace tavrion
