#include "cli/StandardOutput.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>

#include "cli/ExitStatus.h"

namespace tavrion::StandardOutput {

namespace {

bool closedAtStart = false;
// Why standard output failed; empty while it has not.
std::string failure;

bool IsOpen(int fd) {
    return fcntl(fd, F_GETFD) != -1 || errno != EBADF;
}

// /dev/null on a closed descriptor; true when it was closed.
bool FillClosed(int fd, int mode) {
    if (IsOpen(fd))
        return false;
    const int null = open("/dev/null", mode);
    if (null >= 0 && null != fd) {
        dup2(null, fd);
        close(null);
    }
    return true;
}

} // namespace

void Guard() {
    // Lowest first: open() takes the lowest free number, so each closed one is filled in turn.
    FillClosed(STDIN_FILENO, O_RDONLY);
    if (FillClosed(STDOUT_FILENO, O_WRONLY))
        closedAtStart = true;
    FillClosed(STDERR_FILENO, O_WRONLY);
}

void Write(std::string_view text) {
    if (closedAtStart && !text.empty() && failure.empty())
        failure = "it is closed";
    while (failure.empty() && !text.empty()) {
        const ssize_t written = write(STDOUT_FILENO, text.data(), text.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            failure = written < 0 ? std::strerror(errno) : "nothing more could be written";
        else
            text.remove_prefix(static_cast<std::size_t>(written));
    }
}

int Finish(int status) {
    if (close(STDOUT_FILENO) != 0 && failure.empty())
        failure = std::strerror(errno);
    if (failure.empty())
        return status;
    std::cerr << "tavrion-cli: standard output: " << failure << "\n";
    // A failed check still printed its answer; that the answer was lost matters more.
    const bool answered = status == ExitStatus::Success || status == ExitStatus::CheckFailed;
    return answered ? ExitStatus::WriteFailure : status;
}

} // namespace tavrion::StandardOutput
