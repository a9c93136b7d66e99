#include "shell/InstanceGuard.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace tavrion {

InstanceGuard::InstanceGuard(std::filesystem::path directory, std::string name)
    : directory_(std::move(directory)), path_(directory_ / (name + ".lock")) {}

InstanceGuard::~InstanceGuard() {
    Release();
}

std::filesystem::path InstanceGuard::DefaultDirectory() {
    // The folder is taken as the environment names it, never checked here: a missing one is a
    // lock that cannot be made, which Acquire finds and reports.
    for (const char* name : {"XDG_RUNTIME_DIR", "TMPDIR", "TMP", "TEMP", "TEMPDIR"})
        if (const char* folder = std::getenv(name); folder && *folder)
            return folder;
    return "/tmp";
}

InstanceGuard::Result InstanceGuard::Acquire() {
    if (fd_ >= 0)
        return Result::Acquired;
    const int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return Unavailable();
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        const Result result = held ? Result::HeldElsewhere : Unavailable();
        ::close(fd);
        return result;
    }
    fd_ = fd;
    return Result::Acquired;
}

InstanceGuard::Result InstanceGuard::Unavailable() {
    failureReason_ = std::strerror(errno);
    return Result::Unavailable;
}

void InstanceGuard::Release() {
    if (fd_ < 0)
        return;
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
}

} // namespace tavrion
