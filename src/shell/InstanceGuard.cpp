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
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
        return runtime;
    try {
        return std::filesystem::temp_directory_path();
    } catch (const std::filesystem::filesystem_error& error) {
        // The folder the environment names is missing or no folder: the lock cannot be made
        // there, which Acquire finds and reports.
        return error.path1();
    }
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
