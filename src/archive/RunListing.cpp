#include "archive/RunListing.h"

#include "archive/ArchiveDate.h"
#include "archive/ArchivedRun.h"

namespace tavrion {

namespace {

// The column a listing sorts by, for each RunSortKey in its order.
struct SortColumn {
    const char* name;
    bool nullable = false;
};
constexpr SortColumn SortColumns[] = {
    {"id"},        {"started_at"}, {"kind"},     {"outcome"},
    {"system_id"}, {"operator"},   {"captures"}, {"thermal_verdict", true},
    {"data_file"}};

// The engines put NULL at opposite ends unless told: here it is the least of values.
std::string OrderBy(const RunOrder& order) {
    const SortColumn& column = SortColumns[static_cast<std::size_t>(order.key)];
    const std::string way = order.ascending ? " ASC" : " DESC";
    const std::string nulls =
        column.nullable ? (order.ascending ? " NULLS FIRST" : " NULLS LAST") : "";
    return std::string("ORDER BY ") + column.name + way + nulls + ", id" + way;
}

// A run with a well whose sample name holds the text, in any case: SQLite's LIKE folds the case
// of ASCII letters only, PostgreSQL's ILIKE that of every letter its database's locale knows.
std::string SampleCondition(ArchiveAddress::Engine engine) {
    const char* like = engine == ArchiveAddress::Engine::SQLite ? "LIKE" : "ILIKE";
    return std::string("EXISTS (SELECT 1 FROM samples WHERE samples.run_id = runs.id AND "
                       "samples.name ") +
           like + " :sample ESCAPE '\\')";
}

// The operator's text matches itself only: its own % and _ are no wildcards.
std::string SamplePattern(const std::string& text) {
    std::string pattern = "%";
    for (const char c : text) {
        if (c == '%' || c == '_' || c == '\\')
            pattern += '\\';
        pattern += c;
    }
    return pattern + "%";
}

} // namespace

RunListingQuery RunListing(const RunFilter& f, const RunOrder& order,
                           std::optional<RunStretch> stretch, ArchiveAddress::Engine engine) {
    struct Condition {
        std::string sql;
        std::string value; // empty: the filter is not given
    };
    const Condition conditions[] = {
        {"system_id = :system", f.systemId},
        {SampleCondition(engine), f.sample.empty() ? "" : SamplePattern(f.sample)},
        {"started_at >= :since", f.since},
        {"started_at < :until", f.until.empty() ? "" : ArchiveDateAfter(f.until)},
        {"thermal_verdict = :verdict", VerdictText(f.thermalPassed)},
    };
    RunListingQuery query;
    for (const Condition& condition : conditions) {
        if (condition.value.empty())
            continue;
        query.sql += (query.values.empty() ? "WHERE " : "AND ") + condition.sql + " ";
        query.values.push_back(condition.value);
    }
    query.sql += OrderBy(order);
    if (stretch)
        query.sql +=
            " LIMIT " + std::to_string(stretch->count) + " OFFSET " + std::to_string(stretch->skip);
    return query;
}

} // namespace tavrion
