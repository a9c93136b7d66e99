#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tavrion {

inline constexpr const char* InstanceGuardName = "com_orvanta_tavrion_alpha";

// The lock file of the copies keyed `key` in `folder`. The key is the guard's name; one per
// instrument would add the instrument's identity to it. Characters a file name should not hold
// become '_'.
std::filesystem::path InstanceLockPath(const std::filesystem::path& folder, std::string_view key);

// Keeps a second copy of the program from running for the same user. The lock belongs to the
// process: the system releases it when the process ends, so a crashed copy never blocks the
// next start. The file names its holder's process, so that a copy that cannot even open it
// (another user's leftover in this user's folder) takes it over once that process is gone.
class InstanceGuard {
  public:
    explicit InstanceGuard(std::filesystem::path directory = DefaultDirectory(),
                           std::string_view key = InstanceGuardName);
    ~InstanceGuard();
    InstanceGuard(const InstanceGuard&) = delete;
    InstanceGuard& operator=(const InstanceGuard&) = delete;

    enum class Result {
        Acquired,
        HeldElsewhere, // another copy of the program runs
        Unavailable,   // the lock cannot be made here; see FailureReason
    };
    // Makes the folder (private to the user) when it is missing, refuses one that another user
    // owns or can write into, and takes the lock.
    Result Acquire();
    void Release();

    const std::filesystem::path& Directory() const { return directory_; }
    // Why the last Acquire found the guard unavailable.
    const std::string& FailureReason() const { return failureReason_; }

    // The user's own runtime folder ($XDG_RUNTIME_DIR when it is the user's), else a folder of
    // the user's own in the temporary folder: tavrion-<uid>. Another user's lock is never
    // in it, so it never blocks this user.
    static std::filesystem::path DefaultDirectory();

  private:
    Result Unavailable(std::string reason);
    int OpenLockFile() const;
    // Names this process in the lock file, for a copy that cannot open it.
    void RecordHolder() const;

    std::filesystem::path directory_;
    std::filesystem::path path_;
    std::string failureReason_;
    int fd_ = -1;
};

} // namespace tavrion
