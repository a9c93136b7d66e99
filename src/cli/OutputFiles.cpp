/*
 * Checks a command's output files before it writes them: first that no output shares a file with
 * an input or another output, then that each can be written. A clash of names is an InputError and
 * an unwritable file an OutputError, which ExitOnInputError turns into different exit statuses.
 */
#include "cli/OutputFiles.h"

#include <sys/stat.h>

#include "cli/AnalysisInput.h"
#include "common/RegularFile.h"

namespace tavrion {

namespace {

// Two names of one file: the same device and inode, or for a file not made yet the same path.
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    // stat follows symbolic links, so a link and its target count as one file, as do two hard
    // links.
    struct stat sa {};
    struct stat sb {};
    const bool aExists = stat(a.c_str(), &sa) == 0;
    const bool bExists = stat(b.c_str(), &sb) == 0;
    if (aExists && bExists)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    // Reached when at least one file is missing and there are no two inodes to compare;
    // "out/../a.csv" and "a.csv" then come to the same path.
    std::error_code error;
    return std::filesystem::weakly_canonical(std::filesystem::absolute(a), error) ==
           std::filesystem::weakly_canonical(std::filesystem::absolute(b), error);
}

void RequireNotAmong(const CommandFile& output, const std::vector<CommandFile>& files,
                     const char* role) {
    for (const CommandFile& file : files)
        if (!file.path.empty() && SameFile(output.path, file.path))
            throw InputError(output.path.string() + ": " + output.option + " names " + role +
                             file.option + "; give it a file of its own");
}

} // namespace

void RequireSeparateOutputs(const std::vector<CommandFile>& inputs,
                            const std::vector<CommandFile>& outputs) {
    for (auto output = outputs.begin(); output != outputs.end(); ++output) {
        if (output->path.empty())
            continue;
        if (output->path == "-")
            throw InputError("-: " + output->option +
                             " takes a file name; standard output cannot take it");
        RequireNotAmong(*output, inputs, "the same file as the input ");
        // Compared with the outputs before it alone, so an output never meets itself and each pair
        // is checked once.
        RequireNotAmong(*output, {outputs.begin(), output}, "the same file as ");
    }
    // A separate pass, so that a clash anywhere in the list is reported before a file is tested
    // for writing.
    for (const CommandFile& output : outputs)
        if (!output.path.empty())
            RequireWritableFile(output.path);
}

void RequireWritableFile(const std::filesystem::path& path) {
    if (const std::string problem = WritableFileProblem(path); !problem.empty())
        throw OutputError(path.string() + ": " + problem);
}

} // namespace tavrion
