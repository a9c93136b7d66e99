/*
 * Exercises BackUpArchive on archives made on the spot: what a copy holds while other sessions use
 * its source, what a failed copy leaves on disk, and that a PostgreSQL archive is turned down.
 * Each source is built through ArchiveConnection. The result is then looked at by other means, a
 * raw session or the file system, so that the checks do not lean on the code under test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <soci/soci.h>

#include "archive/ArchiveBackup.h"
#include "archive/ArchiveConnection.h"
#include "archive/ArchiveEngines.h"
#include "archive/PostgresServer.h"
#include "archive/RunArchive.h"

namespace tavrion {
namespace {

using ::testing::HasSubstr;

RunHeader Header(const std::string& stamp) {
    RunHeader h;
    h.stamp = stamp;
    h.startedAt = "2026-12-15T09:30:05";
    h.operatorName = "ann";
    h.dataFile = "ImgData/Fluorescence_Data_" + stamp + ".txt";
    h.nWells = 8;
    return h;
}

// The session lives for this one statement, so the file is closed again before the answer is
// returned.
std::string Ask(const std::string& url, const std::string& query) {
    std::string answer;
    *testing::RawSession(url) << query, soci::into(answer);
    return answer;
}

class ArchiveBackupTest : public ::testing::Test {
  protected:
    // Declared first because the two paths below are built from it.
    testing::WorkingFolder folder;
    const std::string archiveFile = (folder.Path() / "archive.sqlite").string();
    const std::filesystem::path copy = folder.Path() / "copy.sqlite";
};

// The runs a writer still holds open, in the archive's write-ahead log, are in the copy; a
// write not yet committed is not, and does not hold the copy up.
TEST_F(ArchiveBackupTest, TheCopyIsTheArchiveAtOneMomentWhileAnotherProcessWrites) {
    ArchiveConnection writer(archiveFile);
    RunArchive runs(writer);
    runs.BeginRun(Header("a"));
    runs.BeginRun(Header("b"));
    const auto other = testing::RawSession(archiveFile);
    *other << "BEGIN IMMEDIATE";
    *other << "DELETE FROM runs";

    // The open transaction has deleted both runs without committing: a count of 2 shows that the
    // copy takes the last committed state, where 0 would mean it took the other session's work.
    ArchiveConnection reader(archiveFile, ArchiveAccess::Read);
    EXPECT_EQ(BackUpArchive(reader, copy), 2);
    *other << "ROLLBACK";

    EXPECT_EQ(testing::SQLiteIntegrity(copy.string()), "ok");
    EXPECT_EQ(Ask(copy.string(), "SELECT stamp FROM runs ORDER BY id LIMIT 1"), "a");
    EXPECT_EQ(Ask(copy.string(), "PRAGMA journal_mode"), "delete") << "one file to carry away";

    // Possible only after the ROLLBACK above, which gives up the write lock. The two runs and this
    // one make 3.
    runs.BeginRun(Header("c"));
    EXPECT_EQ(BackUpArchive(reader, copy), 3) << "a later backup replaces the earlier copy";
}

TEST_F(ArchiveBackupTest, ACopyThatCannotBeMadeLeavesNothingBehind) {
    ArchiveConnection writer(archiveFile);
    // The folder "gone" is never created, so no file can be opened under it.
    const std::filesystem::path nowhere = folder.Path() / "gone" / "copy.sqlite";
    EXPECT_THROW(BackUpArchive(writer, nowhere), BackupFileError);
    std::filesystem::create_directory(folder.Path() / "taken");
    EXPECT_THROW(BackUpArchive(writer, folder.Path() / "taken"), BackupFileError)
        << "a folder is not replaced by the copy";
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path() / "taken"));
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        EXPECT_NE(entry.path().extension(), ".part") << entry.path() << " left behind";
}

TEST_F(ArchiveBackupTest, AServersArchiveIsLeftToItsOwnTool) {
    ArchiveConnection server(testing::SharedPostgresServer().NewDatabaseUrl());
    try {
        BackUpArchive(server, copy);
        ADD_FAILURE() << "a PostgreSQL archive was copied";
    } catch (const ArchiveError& e) {
        // Caught by hand instead of with EXPECT_THROW because the text has to name the tool to
        // use.
        EXPECT_THAT(e.what(), HasSubstr("pg_dump"));
    }
    EXPECT_FALSE(std::filesystem::exists(copy));
}

} // namespace
} // namespace tavrion
