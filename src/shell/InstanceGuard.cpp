#include "shell/InstanceGuard.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavrion {

namespace {

// Readable by all, so that a copy that cannot open it for writing can still read its holder.
constexpr mode_t LockFileMode = 0644;
constexpr mode_t PrivateFolderMode = 0700;

std::string SystemError(int error) {
    return std::strerror(error);
}

// The folder must be the user's: a folder another user can write into could hold a lock left
// there to keep this user out.
std::string PrivateFolderProblem(const std::filesystem::path& folder) {
    if (::mkdir(folder.c_str(), PrivateFolderMode) != 0 && errno != EEXIST)
        return SystemError(errno);
    struct stat status {};
    if (::lstat(folder.c_str(), &status) != 0)
        return SystemError(errno);
    if (!S_ISDIR(status.st_mode))
        return "it is not a folder";
    if (status.st_uid != ::geteuid())
        return "the folder belongs to another user";
    if ((status.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return "other users can write into the folder";
    return {};
}

bool IsUsersOwnFolder(const char* folder) {
    struct stat status {};
    return ::stat(folder, &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::geteuid();
}

std::filesystem::path TemporaryFolder() {
    for (const char* name : {"TMPDIR", "TMP", "TEMP", "TEMPDIR"})
        if (const char* folder = std::getenv(name); folder && *folder)
            return folder;
    return "/tmp";
}

// The process a lock file names, or 0 when it names none.
pid_t RecordedHolder(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return 0;
    std::array<char, 24> text{};
    const ssize_t length = ::read(fd, text.data(), text.size());
    ::close(fd);
    pid_t pid = 0;
    if (length > 0)
        std::from_chars(text.data(), text.data() + length, pid);
    return pid;
}

// EPERM: the process is there, another user's.
bool ProcessRuns(pid_t pid) {
    return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM);
}

} // namespace

std::filesystem::path InstanceLockPath(const std::filesystem::path& folder, std::string_view key) {
    std::string name(key);
    for (char& c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
        if (!plain)
            c = '_';
    }
    return folder / (name + ".lock");
}

InstanceGuard::InstanceGuard(std::filesystem::path directory, std::string_view key)
    : directory_(std::move(directory)), path_(InstanceLockPath(directory_, key)) {}

InstanceGuard::~InstanceGuard() {
    Release();
}

std::filesystem::path InstanceGuard::DefaultDirectory() {
    // A runtime folder that is not the user's (kept through sudo, say) is someone else's.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        runtime && *runtime && IsUsersOwnFolder(runtime))
        return runtime;
    return TemporaryFolder() / ("tavrion-" + std::to_string(::geteuid()));
}

int InstanceGuard::OpenLockFile() const {
    return ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, LockFileMode);
}

InstanceGuard::Result InstanceGuard::Acquire() {
    if (fd_ >= 0)
        return Result::Acquired;
    if (std::string problem = PrivateFolderProblem(directory_); !problem.empty())
        return Unavailable(std::move(problem));
    int fd = OpenLockFile();
    if (fd < 0 && (errno == EACCES || errno == EPERM)) {
        if (ProcessRuns(RecordedHolder(path_)))
            return Result::HeldElsewhere;
        // Its holder is gone: the folder is this user's, so the file can be replaced.
        ::unlink(path_.c_str());
        fd = OpenLockFile();
    }
    if (fd < 0)
        return Unavailable(SystemError(errno));
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        return error == EWOULDBLOCK ? Result::HeldElsewhere : Unavailable(SystemError(error));
    }
    fd_ = fd;
    RecordHolder();
    return Result::Acquired;
}

void InstanceGuard::RecordHolder() const {
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd_, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::pwrite(fd_, pid.data(), pid.size(), 0);
    }
}

InstanceGuard::Result InstanceGuard::Unavailable(std::string reason) {
    failureReason_ = std::move(reason);
    return Result::Unavailable;
}

void InstanceGuard::Release() {
    if (fd_ < 0)
        return;
    // An emptied file names no holder: nobody mistakes a later process with this id for one.
    [[maybe_unused]] const int emptied = ::ftruncate(fd_, 0);
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
}

} // namespace tavrion
