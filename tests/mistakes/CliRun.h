#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace tavrion::testing {

// Where the program's standard output goes.
enum class Stdout {
    File,     // out.txt in the working folder
    DevFull,  // /dev/full: every write fails
    Closed,   // no descriptor 1 at all
    FullDisk, // a file on a file system with no room left
};

struct CliOutcome {
    int status = -1; // -1: did not exit by itself in time, and was killed
    std::string out; // empty unless Stdout::File
    std::string err;
};

struct CliSetting {
    std::string program = TAVRION_CLI; // or the window program, TAVRION_WINDOW
    Stdout out = Stdout::File;
    std::string fullDiskFile;             // with Stdout::FullDisk
    std::vector<std::string> environment; // "NAME=value", added to the program's
    std::chrono::seconds timeLimit{60};   // a command that waits on a pipe never returns
};

// Runs the built tavrion-cli (or the program the setting names) in the working folder, standard
// input /dev/null (no operator).
CliOutcome RunCli(const std::vector<std::string>& arguments, const CliSetting& setting);

} // namespace tavrion::testing
