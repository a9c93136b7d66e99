/*
 * Tests how an archive address is read, and what opening an archive does to whatever it finds
 * there. The address tests feed strings to ParseArchiveAddress, and one of them carries a
 * key/value form on to a live server. The connection tests open archives for writing and for
 * reading, then check the layout version, the rows and the error texts. States that a normal
 * opening would not leave, such as an old layout, an empty file or a version from the future, are
 * set up by SQL, by a raw session or on the file system.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <soci/soci.h>

#include <chrono>
#include <fstream>

#include "archive/ArchiveAddress.h"
#include "archive/ArchiveConnection.h"
#include "archive/ArchiveEngines.h"
#include "archive/ArchiveError.h"
#include "archive/ArchiveSchema.h"
#include "archive/PostgresServer.h"

namespace tavrion {
namespace {

using testing::EachEngine;
using ::testing::HasSubstr;
using ::testing::Not;

TEST(ArchiveAddressTest, NamesTheEngineAndRefusesPasswords) {
    using Engine = ArchiveAddress::Engine;
    struct Case {
        const char* url;
        Engine engine;
        const char* target;
    };
    // The target is what the driver gets: a path without its "sqlite:", a URI with its scheme in
    // lower case, or a key/value string rewritten as a URI. A file name with an equals sign stays
    // a file name behind "./" or "sqlite:". In the last case the quotes and the backslash are
    // undone first and the values percent-encoded afterwards, so it\'s becomes it's and then
    // it%27s.
    const Case accepted[] = {
        {"runs.sqlite", Engine::SQLite, "runs.sqlite"},
        {"sqlite:/data/a=b.sqlite", Engine::SQLite, "/data/a=b.sqlite"},
        {"./host=b.sqlite", Engine::SQLite, "./host=b.sqlite"},
        {"postgresql://lab@db.local/runs", Engine::PostgreSQL, "postgresql://lab@db.local/runs"},
        {"POSTGRES:///runs?host=/run/pg", Engine::PostgreSQL, "postgres:///runs?host=/run/pg"},
        {"host=db dbname=runs user=lab", Engine::PostgreSQL,
         "postgresql://?host=db&dbname=runs&user=lab"},
        {" host = '/run/my pg' dbname=it\\'s", Engine::PostgreSQL,
         "postgresql://?host=%2Frun%2Fmy%20pg&dbname=it%27s"},
    };
    for (const Case& c : accepted) {
        const ArchiveAddress address = ParseArchiveAddress(c.url);
        EXPECT_EQ(address.engine, c.engine) << c.url;
        EXPECT_EQ(address.target, c.target) << c.url;
    }
    // A password is refused wherever it stands: in the user part, as a first or later query
    // parameter, or as a key with blanks round its equals sign. Keys have to be decoded and
    // compared without regard to case, since %70assword is "password" and %50ASSWORD is
    // "PASSWORD".
    for (const char* url : {"postgresql://lab:secret@db/runs", "postgresql:///runs?password=secret",
                            "postgresql://db/runs?sslmode=require&password=secret",
                            "postgresql://db/runs?sslmode=require&%70assword=secret",
                            "postgresql://db/runs?%50ASSWORD=secret", "host=db password=secret",
                            "host=db  password = 'se cret'", "dbname=runs sslpassword=secret"}) {
        try {
            ParseArchiveAddress(url);
            ADD_FAILURE() << url << " was accepted";
        } catch (const ArchiveError& e) {
            // The message points to libpq's environment variable as the other way to give a
            // password.
            EXPECT_THAT(e.what(), HasSubstr("PGPASSWORD")) << url;
            EXPECT_THAT(e.what(), Not(HasSubstr("secret"))) << "the password is never shown";
            // The quoted value 'se cret' does not contain "secret", so its second half is looked
            // for by itself; a message quoting what follows the blank would show it.
            EXPECT_THAT(e.what(), Not(HasSubstr("cret"))) << "the password is never shown";
        }
    }
    // Malformed in six ways: no path, an unknown scheme, a key without a value, an open quote, an
    // unknown key and a percent sign without two hex digits.
    for (const char* url : {"sqlite:", "mysql://db/runs", "host=db dbname", "host='db",
                            "host=db secretword=x", "postgresql://db/runs?%zz=1"})
        EXPECT_THROW(ParseArchiveAddress(url), ArchiveError) << url;
}

// A key/value string reaches the server the URI it stands for does.
TEST(ArchiveAddressTest, AKeyValueAddressOpensTheArchive) {
    const std::string uri = testing::SharedPostgresServer().NewDatabaseUrl();
    // "postgresql://USER@/NAME?host=FOLDER&port=PORT"
    const auto between = [&](const std::string& from, const std::string& to) {
        const std::size_t start = uri.find(from) + from.size();
        return uri.substr(start, uri.find(to, start) - start);
    };
    // The port comes last in the URI, so it is all that follows the 5 characters of "port=".
    const std::string keyValue = "user=" + between("://", "@") + " dbname=" + between("@/", "?") +
                                 " host='" + between("host=", "&") +
                                 "' port=" + uri.substr(uri.find("port=") + 5);
    ArchiveConnection connection(keyValue);
    EXPECT_EQ(connection.Engine(), ArchiveAddress::Engine::PostgreSQL);
    EXPECT_EQ(SchemaVersion(connection.Session(), connection.Engine()), CurrentSchemaVersion());
}

// A reader refuses an archive of a newer program before anything could change the file.
TEST(ArchiveConnectionNewer, ANewerArchiveIsRefusedUntouched) {
    testing::WorkingFolder folder;
    const std::string path = (folder.Path() / "newer.sqlite").string();
    {
        // Closed at the end of the block, so that nothing holds the file when its bytes are read.
        ArchiveConnection made(path);
        made.Session() << "UPDATE schema_version SET version = 99";
        // Brings the contents of the write-ahead log into the file and takes the file out of that
        // mode. The mode is kept in the file's header, so a reader that switched it back would
        // show up in the comparison of bytes below.
        made.Session() << "PRAGMA journal_mode=DELETE";
    }
    const std::string before = testing::FileText(path);
    EXPECT_THROW(ArchiveConnection(path, ArchiveAccess::Read), ArchiveError);
    EXPECT_EQ(testing::FileText(path), before);
}

class ArchiveConnectionTest : public EachEngine {};
// Makes each TEST_P of the suite run twice, once on SQLite and once on PostgreSQL.
TAVRION_ON_EACH_ENGINE(ArchiveConnectionTest);

// By a writer, and by a reader too: the reader could not read it otherwise.
TEST_P(ArchiveConnectionTest, AnOlderArchiveIsBroughtUpToDateKeepingItsRuns) {
    ArchiveConnection fresh(ArchiveUrl());
    EXPECT_EQ(SchemaVersion(fresh.Session(), fresh.Engine()), CurrentSchemaVersion());
    for (const ArchiveAccess access : {ArchiveAccess::Write, ArchiveAccess::Read}) {
        // A database of its own for each access: the first opening brings the archive up to date
        // and would leave the second nothing to do.
        const std::string older =
            GetParam() == testing::TestEngine::SQLite
                ? (folder.Path() / ("older" + std::to_string(int(access)) + ".sqlite")).string()
                : testing::SharedPostgresServer().NewDatabaseUrl();
        {
            // What the first release of the archive left: its tables and one run.
            const auto db = testing::RawSession(older);
            // The last argument stops the migration at layout 1. The raw session ends with the
            // block, before the upgrade begins.
            MigrateSchema(*db, ParseArchiveAddress(older).engine, 1);
            *db << "INSERT INTO runs (stamp, started_at, outcome, kind, operator, system_id, "
                   "firmware, trim, data_file, wells, thresholds) VALUES ('s', 't', 'done', "
                   "'amplification', 'ann', 'K1', '', '', 'f.txt', 16, '0.12')";
        }
        ArchiveConnection upgraded(older, access);
        soci::session& db = upgraded.Session();
        EXPECT_EQ(SchemaVersion(db, upgraded.Engine()), CurrentSchemaVersion());
        int runs = 0;
        db << "SELECT COUNT(*) FROM runs", soci::into(runs);
        EXPECT_EQ(runs, 1);
        // Starts at -1 so that the 0 expected below can only come from the query.
        int samples = -1;
        db << "SELECT COUNT(*) FROM samples", soci::into(samples);
        EXPECT_EQ(samples, 0) << "the later step's tables are there";
    }
}

TEST_P(ArchiveConnectionTest, ANewerArchiveIsRefusedUntouched) {
    // One above the current version is the nearest one that has to be refused.
    const int newer = CurrentSchemaVersion() + 1;
    // The connection is a temporary, closed at the end of the statement, so the next one opens the
    // archive afresh.
    ArchiveConnection(ArchiveUrl()).Session() << "UPDATE schema_version SET version = :v",
        soci::use(newer);
    try {
        ArchiveConnection again(ArchiveUrl());
        ADD_FAILURE() << "a newer archive was opened";
    } catch (const ArchiveError& e) {
        EXPECT_THAT(e.what(), HasSubstr("newer program"));
    }
}

// A reader takes an archive as it is: it writes nothing, and a database or file without an
// archive is refused and left without one.
TEST_P(ArchiveConnectionTest, AReaderChangesNothingAndTakesOnlyAnArchive) {
    // This writer also creates the archive, which the reader below has to find in place.
    ArchiveConnection(ArchiveUrl()).Session() << "INSERT INTO runs (stamp, started_at, outcome, "
                                                 "kind, operator, system_id, firmware, trim, "
                                                 "data_file, wells, thresholds) VALUES ('s', 't', "
                                                 "'done', 'amplification', 'ann', 'K1', '', '', "
                                                 "'f.txt', 16, '0.12')";
    ArchiveConnection reader(ArchiveUrl(), ArchiveAccess::Read);
    // Sent straight through the session, so it is the database that refuses it, with soci's own
    // exception.
    EXPECT_THROW(reader.Session() << "DELETE FROM runs", soci::soci_error);

    const bool sqlite = GetParam() == testing::TestEngine::SQLite;
    const std::string empty = sqlite ? (folder.Path() / "empty.sqlite").string()
                                     : testing::SharedPostgresServer().NewDatabaseUrl();
    // An empty file is a valid SQLite database without tables, which makes this a database without
    // an archive and not a missing file.
    if (sqlite)
        std::ofstream(empty).close();
    try {
        ArchiveConnection none(empty, ArchiveAccess::Read);
        ADD_FAILURE() << "a reader took " << empty;
    } catch (const ArchiveError& e) {
        EXPECT_THAT(e.what(), HasSubstr("there is no archive in"));
    }
    // Asked through a raw session, since opening the archive for writing would create the layout
    // that must not be there. Version 0 stands for none.
    EXPECT_EQ(SchemaVersion(*testing::RawSession(empty), ParseArchiveAddress(empty).engine), 0);
}

TEST(SQLiteArchiveTest, IsMadeWithItsFolderAndWrittenAhead) {
    testing::WorkingFolder folder;
    // Two missing folders, one with a blank in its name, so the path must also survive being put
    // into a connection string.
    const auto file = folder.Path() / "not yet/there/archive.sqlite";
    ArchiveConnection archive(file.string());
    std::string mode;
    archive.Session() << "PRAGMA journal_mode", soci::into(mode);
    EXPECT_EQ(mode, "wal");
    EXPECT_TRUE(std::filesystem::exists(file));
}

TEST(PostgresArchiveTest, AServerThatIsNotThereIsNamedQuickly) {
    testing::WorkingFolder folder;
    // libpq takes a host that begins with a slash as the folder of a Unix socket. This one holds
    // no socket, so the attempt fails without any network.
    const std::string url = "postgresql://tavrion@/runs?host=" + folder.Path().string();
    // A steady clock, so that a change of the system time cannot spoil the measurement.
    const auto start = std::chrono::steady_clock::now();
    try {
        ArchiveConnection archive(url);
        ADD_FAILURE() << "no server, yet connected";
    } catch (const ArchiveError& e) {
        EXPECT_THAT(e.what(), HasSubstr("cannot open the archive " + url));
        // The driver's reason, in the language of the locale; the socket it tried in any.
        EXPECT_THAT(e.what(), HasSubstr(folder.Path().string() + "/.s.PGSQL."));
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

} // namespace
} // namespace tavrion
