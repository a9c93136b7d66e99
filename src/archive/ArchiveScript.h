#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace soci {
class session;
}

namespace tavrion {

// A value bound into a statement: NULL, a whole number, a number or a text.
using SqlValue = std::variant<std::monostate, long long, double, std::string>;
// A number as a column keeps it: NaN and nothing are NULL.
SqlValue NumberValue(double number);
SqlValue NumberValue(std::optional<double> number);

struct SqlStatement {
    std::string sql;
    std::vector<SqlValue> values; // one per placeholder, in the order they appear
    bool operator==(const SqlStatement&) const = default;
};

// One change of the archive as the statements that make it, run in one transaction. Kept as
// data, it can wait in the spool while the archive is away and be sent later as it was made.
class ArchiveScript {
  public:
    void Add(std::string sql, std::vector<SqlValue> values = {});
    void Append(const ArchiveScript& other);
    bool Empty() const { return statements_.empty(); }
    const std::vector<SqlStatement>& Statements() const { return statements_; }

    // Runs every statement in one transaction; soci::soci_error when one fails, and then none
    // of them counts.
    void Run(soci::session& db) const;

    // As the spool keeps it: lengths before texts, numbers in their shortest exact form, so
    // that any text and any number comes back as it was.
    std::string Encoded() const;
    // Throws ArchiveError on text that is not such a script.
    static ArchiveScript Decoded(std::string_view text);

    bool operator==(const ArchiveScript&) const = default;

  private:
    std::vector<SqlStatement> statements_;
};

} // namespace tavrion
