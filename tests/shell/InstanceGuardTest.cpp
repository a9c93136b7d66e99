#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "shell/CTavrionApp.h"
#include "shell/InstanceGuard.h"
#include "support/FakeToolkit.h"

namespace tavrion {
namespace {

using Result = InstanceGuard::Result;

class InstanceGuardTest : public ::testing::Test {
  protected:
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tavrion-guard-" + std::to_string(::getpid()));
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(InstanceGuardTest, ASecondCopyIsRefusedUntilTheFirstEnds) {
    InstanceGuard first(dir);
    ASSERT_EQ(first.Acquire(), Result::Acquired);
    {
        InstanceGuard second(dir);
        EXPECT_EQ(second.Acquire(), Result::HeldElsewhere);
    }
    EXPECT_EQ(first.Acquire(), Result::Acquired) << "the refused copy must not disturb the first";
    first.Release();
    InstanceGuard third(dir);
    EXPECT_EQ(third.Acquire(), Result::Acquired);
}

TEST_F(InstanceGuardTest, ACrashedCopyNeverBlocksTheNextStart) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        InstanceGuard crashed(dir);
        ::_exit(crashed.Acquire() == Result::Acquired ? 0 : 1); // ends without releasing
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_EQ(WEXITSTATUS(status), 0);
    InstanceGuard next(dir);
    EXPECT_EQ(next.Acquire(), Result::Acquired);
}

TEST_F(InstanceGuardTest, AMissingFolderIsNoOtherCopy) {
    InstanceGuard guard(dir / "missing");
    EXPECT_EQ(guard.Acquire(), Result::Unavailable);
    EXPECT_EQ(guard.FailureReason(), std::strerror(ENOENT));
}

// Sets an environment variable (or removes it, with nullptr) for the scope's lifetime.
class ScopedEnvironment {
  public:
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedEnvironment() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DefaultInstanceGuard, AMissingTemporaryFolderMeansTheLockCannotBeMade) {
    const ScopedEnvironment noRuntimeFolder("XDG_RUNTIME_DIR", nullptr);
    const ScopedEnvironment missingTemporaryFolder("TMPDIR", "/nonexistent/tavrion-tmp");
    InstanceGuard guard;
    testing::FakeToolkit toolkit;
    EXPECT_TRUE(CTavrionApp(guard, toolkit).InitInstance()) << "the program runs";
    ASSERT_EQ(toolkit.shown.size(), 1U);
    EXPECT_THAT(toolkit.shown[0].text,
                ::testing::StartsWith("The single-instance lock cannot be made in the folder "
                                      "/nonexistent/tavrion-tmp ("));
}

} // namespace
} // namespace tavrion
