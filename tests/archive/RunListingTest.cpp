#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <soci/soci.h>

#include <string>

#include "archive/ArchiveConnection.h"
#include "archive/RunListing.h"
#include "support/WorkingFolder.h"

namespace tavrion {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// SQLite's plan of the listing: one line per step, as "SCAN runs USING INDEX ...".
std::string PlanOf(soci::session& db, const RunListingQuery& query) {
    soci::statement statement(db);
    std::string detail;
    int id = 0, parent = 0, unused = 0;
    statement.exchange(soci::into(id));
    statement.exchange(soci::into(parent));
    statement.exchange(soci::into(unused));
    statement.exchange(soci::into(detail));
    std::vector<std::string> values = query.values;
    for (std::string& value : values)
        statement.exchange(soci::use(value));
    statement.alloc();
    statement.prepare("EXPLAIN QUERY PLAN SELECT * FROM runs " + query.sql);
    statement.define_and_bind();
    statement.execute();
    std::string plan;
    while (statement.fetch())
        plan += detail + "\n";
    return plan;
}

// What the history filters by reads an index, never every run; what it sorts by is read in
// an index's order, not sorted whole for each stretch.
TEST(RunListingTest, FiltersAndSortsReadTheArchivesIndexes) {
    testing::WorkingFolder folder;
    ArchiveConnection connection((folder.Path() / "archive.sqlite").string());
    const RunStretch stretch{400, 200};
    struct Case {
        const char* name;
        RunFilter filter;
        RunOrder order;
        const char* index; // the one the plan must read
    };
    const Case cases[] = {
        {"verdict", {"", "", "", "", false}, {RunSortKey::Started, false}, "runs_verdict_started"},
        {"until", {"", "", "", "2026-11-30", {}}, {RunSortKey::Started, false}, "runs_started"},
        {"instrument",
         {"K-1", "", "", "", {}},
         {RunSortKey::Started, false},
         "runs_system_started"},
    };
    for (const Case& c : cases) {
        const std::string plan = PlanOf(
            connection.Session(), RunListing(c.filter, c.order, stretch, connection.Engine()));
        EXPECT_THAT(plan, HasSubstr(std::string("SEARCH runs USING INDEX ") + c.index))
            << c.name << ":\n"
            << plan;
    }
    for (int key = 0; key <= static_cast<int>(RunSortKey::DataFile); ++key)
        for (const bool ascending : {true, false}) {
            const RunOrder order{static_cast<RunSortKey>(key), ascending};
            const std::string plan =
                PlanOf(connection.Session(), RunListing({}, order, stretch, connection.Engine()));
            EXPECT_THAT(plan, Not(HasSubstr("TEMP B-TREE"))) << key << ":\n" << plan;
        }
}

} // namespace
} // namespace tavrion
