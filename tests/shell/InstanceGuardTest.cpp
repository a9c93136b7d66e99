#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

#include "shell/InstanceGuard.h"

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

} // namespace
} // namespace tavrion
