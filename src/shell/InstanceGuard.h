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

    // False when another process holds the guard.
    bool Acquire();
    void Release();

    // The user's runtime folder, or the temporary folder.
    static std::filesystem::path DefaultDirectory();

  private:
    std::filesystem::path path_;
    int fd_ = -1;
};

} // namespace tavrion
