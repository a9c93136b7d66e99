#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/WorkingFolder.h"

namespace tavrion::testing {

// The exit status of a tavrion-cli that ended by itself, or -1. In a checked build a fault the
// checks found fails the test, even one that expects the program to fail.
inline int CheckedExitStatus(int waitStatus) {
    const int status = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1;
#ifdef TAVRION_FAULT_STATUS
    if (status == TAVRION_FAULT_STATUS)
        ADD_FAILURE() << "tavrion-cli stopped at a fault the checked build found (see its stderr)";
#endif
    return status;
}

// The built tavrion-cli started in the working folder, its output caught in out.txt and
// err.txt there.
class CliProcess {
  public:
    explicit CliProcess(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), TAVRION_CLI);
        pid_ = fork();
        if (pid_ != 0)
            return;
        // No terminal to ask: a question must never wait for whoever runs the tests.
        dup2(open("/dev/null", O_RDONLY), STDIN_FILENO);
        dup2(open("out.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644), STDOUT_FILENO);
        dup2(open("err.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644), STDERR_FILENO);
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }

    void Signal(int number) const { kill(pid_, number); }
    // The exit status, or -1 when the program did not exit by itself.
    int Wait() const {
        int status = 0;
        waitpid(pid_, &status, 0);
        return CheckedExitStatus(status);
    }
    static std::string Out() { return FileText("out.txt"); }
    static std::string Err() { return FileText("err.txt"); }

  private:
    pid_t pid_ = -1;
};

// Runs tavrion-cli to its end and returns its exit status.
inline int RunCliToEnd(std::vector<std::string> arguments) {
    return CliProcess(std::move(arguments)).Wait();
}

} // namespace tavrion::testing
