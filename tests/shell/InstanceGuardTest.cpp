/*
 * Checks the lock that keeps a user from running two copies of the program. Most tests create
 * InstanceGuard objects on a temporary folder and compare the three outcomes of Acquire: acquired,
 * held elsewhere, or unavailable because the folder is unsuitable. Where a crash or a second user
 * is needed, a forked child does the work and hands its result back as its exit status. The last
 * two tests steer the default folder through environment variables, and the parts that act as two
 * users are skipped without root.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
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

// The folder name "tavrion-65534" in the last test repeats this number, so the two must change
// together.
constexpr uid_t OtherUser = 65534; // nobody

class InstanceGuardTest : public ::testing::Test {
  protected:
    // The process number in the name keeps test programs that run at the same time out of each
    // other's folders.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tavrion-guard-" + std::to_string(::getpid()));
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(InstanceGuardTest, ASecondCopyIsRefusedUntilTheFirstEnds) {
    InstanceGuard first(dir);
    ASSERT_EQ(first.Acquire(), Result::Acquired);
    {
        // The inner scope destroys the refused guard before the first is asked again, so its
        // destructor is tested as well: it must not release a lock it never got.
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
        // _exit runs no destructors, so the guard gets no chance to release. The lock has to end
        // with the process itself.
        InstanceGuard crashed(dir);
        ::_exit(crashed.Acquire() == Result::Acquired ? 0 : 1); // ends without releasing
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // Status 0 means that the child really held the lock; otherwise the next Acquire would prove
    // nothing.
    ASSERT_EQ(WEXITSTATUS(status), 0);
    InstanceGuard next(dir);
    EXPECT_EQ(next.Acquire(), Result::Acquired);
}

TEST_F(InstanceGuardTest, AFolderThatCannotBeTheUsersOwnIsNoOtherCopy) {
    // Even the parent folder is missing, hence the system's text for ENOENT. The outcome is
    // Unavailable and not HeldElsewhere, so the user is not told of another copy that does not
    // exist.
    InstanceGuard unreachable(dir / "missing" / "deeper");
    EXPECT_EQ(unreachable.Acquire(), Result::Unavailable);
    EXPECT_EQ(unreachable.FailureReason(), std::strerror(ENOENT));
    std::filesystem::create_directory(dir / "shared");
    // Set explicitly, because the umask usually takes away the write permission of others when a
    // folder is created.
    std::filesystem::permissions(dir / "shared", std::filesystem::perms::all);
    InstanceGuard shared(dir / "shared");
    EXPECT_EQ(shared.Acquire(), Result::Unavailable);
    EXPECT_EQ(shared.FailureReason(), "other users can write into the folder");
}

TEST(InstanceLockPath, IsKeyedAndKeepsToOneFolder) {
    EXPECT_EQ(InstanceLockPath("/run/user/1000", "T-24-117"), "/run/user/1000/T-24-117.lock");
    // The slash and the space become underscores while the dots stay. The result is a single file
    // name, so a key with "../" cannot lead out of the folder.
    EXPECT_EQ(InstanceLockPath("/run/user/1000", "../x y"), "/run/user/1000/.._x_y.lock");
}

// Runs `body` in a child process as another user and returns its exit status.
template <typename Body> int AsAnotherUser(Body body) {
    const pid_t child = ::fork();
    if (child == 0) {
        // The group has to change first: once the process has given up root it may no longer
        // change its group. Status 99 marks a failed switch and matches no expected result.
        if (::setgid(OtherUser) != 0 || ::setuid(OtherUser) != 0)
            ::_exit(99);
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child ended by a signal has no exit status; -1 keeps that apart from the results of the
    // body.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A lock file this user cannot open, left by a process of another user in this user's folder.
TEST_F(InstanceGuardTest, ALockFileOfAProcessThatIsGoneIsTakenOver) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as two users";
    // A child that exits at once supplies a process number that was real but no longer runs. It
    // must be waited for, since an ended child still counts as a process until then.
    const pid_t gone = ::fork();
    if (gone == 0)
        ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    const std::filesystem::path folder = dir / "user";
    std::filesystem::create_directory(folder);
    ASSERT_EQ(::chown(dir.c_str(), 0, 0), 0);
    ASSERT_EQ(::chown(folder.c_str(), OtherUser, OtherUser), 0);
    // Only the owner may enter, because Acquire refuses a folder that others can write into.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    // The second holder is this test process itself, which is certainly alive while the other user
    // tries the lock.
    const struct {
        pid_t holder;
        int status; // the other user's Acquire
    } cases[] = {{gone, static_cast<int>(Result::Acquired)},
                 {::getpid(), static_cast<int>(Result::HeldElsewhere)}};
    for (const auto& c : cases) {
        const std::filesystem::path lock = InstanceLockPath(folder, InstanceGuardName);
        // Removes what the previous case left, so that the file is created anew and belongs to
        // root, not to the other user.
        std::filesystem::remove(lock);
        std::ofstream(lock) << c.holder << "\n";
        EXPECT_EQ(AsAnotherUser([&] { return static_cast<int>(InstanceGuard(folder).Acquire()); }),
                  c.status)
            << "holder " << c.holder;
    }
}

// Sets an environment variable (or removes it, with nullptr) for the scope's lifetime.
class ScopedEnvironment {
  public:
    // The old value is copied into a string before the change, because setenv may invalidate the
    // pointer from getenv. The name is kept only as a pointer and must outlive the object; string
    // literals do.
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
    // Has to be created after the two variables are set, since its default folder is derived from
    // them.
    InstanceGuard guard;
    testing::FakeToolkit toolkit;
    // InitInstance still returns true: a lock that cannot be made costs a message, not the start.
    EXPECT_TRUE(CTavrionApp(guard, toolkit).InitInstance()) << "the program runs";
    ASSERT_EQ(toolkit.shown.size(), 1U);
    EXPECT_THAT(toolkit.shown[0].text,
                ::testing::StartsWith("The single-instance lock cannot be made in the folder "
                                      "/nonexistent/tavrion-tmp/tavrion-"));
}

// Without a runtime folder each user gets a private folder of their own, so a copy another user
// runs (root's, say) never blocks this one.
TEST_F(InstanceGuardTest, EachUserHasALockOfTheirOwn) {
    const ScopedEnvironment noRuntimeFolder("XDG_RUNTIME_DIR", nullptr);
    const ScopedEnvironment temporaryFolder("TMPDIR", dir.c_str());
    // The usual mode of a shared temporary folder: everyone may create entries, but the sticky bit
    // keeps users from removing those of others. The second user needs this to make a folder here.
    std::filesystem::permissions(dir,
                                 std::filesystem::perms::all | std::filesystem::perms::sticky_bit);
    InstanceGuard mine;
    ASSERT_EQ(mine.Acquire(), Result::Acquired);
    EXPECT_EQ(mine.Directory(), dir / ("tavrion-" + std::to_string(::geteuid())));
    EXPECT_EQ(std::filesystem::status(mine.Directory()).permissions(),
              std::filesystem::perms::owner_all);
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as a second user";
    // The guard of this process still holds its lock here, so success shows that the two users do
    // not share one.
    EXPECT_EQ(AsAnotherUser([] { return static_cast<int>(InstanceGuard().Acquire()); }),
              static_cast<int>(Result::Acquired));
    // Nor is another user's runtime folder taken for this user's.
    const ScopedEnvironment othersRuntimeFolder("XDG_RUNTIME_DIR", (dir / "tavrion-65534").c_str());
    // The child has just created that folder as the other user. It exists but has the wrong owner,
    // so the default stays with the temporary folder.
    EXPECT_EQ(InstanceGuard::DefaultDirectory(), mine.Directory());
}

} // namespace
} // namespace tavrion
