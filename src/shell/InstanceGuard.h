#pragma once

#include <filesystem>
#include <string>

namespace tavrion {

inline constexpr const char* InstanceGuardName = "com_orvanta_tavrion_alpha";

// Keeps a second copy of the program from running. The lock belongs to the process: the
// system releases it when the process ends, so a crashed copy never blocks the next start.
class InstanceGuard {
  public:
    explicit InstanceGuard(std::filesystem::path directory = DefaultDirectory(),
                           std::string name = InstanceGuardName);
    ~InstanceGuard();
    InstanceGuard(const InstanceGuard&) = delete;
    InstanceGuard& operator=(const InstanceGuard&) = delete;

    enum class Result {
        Acquired,
        HeldElsewhere, // another copy of the program runs
        Unavailable,   // the lock cannot be made here; see FailureReason
    };
    Result Acquire();
    void Release();

    const std::filesystem::path& Directory() const { return directory_; }
    // Why the last Acquire found the guard unavailable, in the system's words.
    const std::string& FailureReason() const { return failureReason_; }

    // The user's runtime folder, or the temporary folder, as the environment names them.
    static std::filesystem::path DefaultDirectory();

  private:
    Result Unavailable();

    std::filesystem::path directory_;
    std::filesystem::path path_;
    std::string failureReason_;
    int fd_ = -1;
};

} // namespace tavrion
