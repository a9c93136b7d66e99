/*
 * Runs a program as a child process and collects its exit status and what it printed. RunCli
 * forks; the child points its standard descriptors at files, adds the environment and becomes the
 * program, while the parent polls until it ends or its time is up. The texts come back through
 * out.txt and err.txt in the current folder, so runs in one folder must follow one another.
 */
#include "mistakes/CliRun.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

#include "support/WorkingFolder.h"

namespace tavrion::testing {

namespace {

void PlaceStandardOutput(const CliSetting& setting) {
    switch (setting.out) {
    case Stdout::File:
        dup2(open("out.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644), STDOUT_FILENO);
        break;
    case Stdout::DevFull:
        dup2(open("/dev/full", O_WRONLY), STDOUT_FILENO);
        break;
    case Stdout::Closed:
        close(STDOUT_FILENO);
        break;
    case Stdout::FullDisk:
        dup2(open(setting.fullDiskFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDOUT_FILENO);
        break;
    }
}

[[noreturn]] void ExecCli(std::vector<std::string> arguments, const CliSetting& setting) {
    dup2(open("/dev/null", O_RDONLY), STDIN_FILENO);
    dup2(open("err.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644), STDERR_FILENO);
    PlaceStandardOutput(setting);
    for (const std::string& variable : setting.environment)
        putenv(const_cast<char*>(variable.c_str()));
    arguments.insert(arguments.begin(), setting.program);
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // Reached only when execv fails. _exit skips the exit handlers and buffered output that fork
    // copied from the test process; 127 is what a shell gives for a command not found.
    _exit(127);
}

int WaitAtMost(pid_t pid, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            // Reaps the killed child, which would otherwise stay a zombie.
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // A child ended by a signal, a crash for example, gives -1 as well.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

CliOutcome RunCli(const std::vector<std::string>& arguments, const CliSetting& setting) {
    const pid_t pid = fork();
    if (pid == 0)
        ExecCli(arguments, setting);
    CliOutcome outcome;
    outcome.status = WaitAtMost(pid, setting.timeLimit);
    if (setting.out == Stdout::File)
        outcome.out = FileText("out.txt");
    outcome.err = FileText("err.txt");
    return outcome;
}

} // namespace tavrion::testing
