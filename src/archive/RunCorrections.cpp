/*
 * Writes a correction as one row of the corrections table and reads a run's rows back in the order
 * of their ids. A field is stored as its text, through FieldText on the way in and FieldOf on the
 * way out, so a text once stored must stay known to FieldOf.
 */
#include "archive/RunCorrections.h"

#include <soci/soci.h>

#include "archive/ArchiveError.h"

namespace tavrion {

void StoreCorrection(soci::session& db, long long run, const CorrectionRecord& record) {
    const std::string field = FieldText(record.change.field);
    db << "INSERT INTO corrections (run_id, at, operator, reason, field, place, old_value, "
          "new_value) VALUES (:run, :at, :operator, :reason, :field, :place, :old, :new)",
        soci::use(run), soci::use(record.stamp.at), soci::use(record.stamp.operatorName),
        soci::use(record.stamp.reason), soci::use(field), soci::use(record.change.place),
        soci::use(record.oldValue), soci::use(record.change.value);
}

std::vector<CorrectionRecord> LoadCorrections(soci::session& db, long long run) {
    CorrectionRecord record;
    std::string field;
    // The statement holds references to these variables: each fetch overwrites the same record and
    // field.
    soci::statement statement =
        (db.prepare << "SELECT at, operator, reason, field, place, old_value, new_value FROM "
                       "corrections WHERE run_id = :run ORDER BY id",
         soci::into(record.stamp.at), soci::into(record.stamp.operatorName),
         soci::into(record.stamp.reason), soci::into(field), soci::into(record.change.place),
         soci::into(record.oldValue), soci::into(record.change.value), soci::use(run));
    statement.execute();
    std::vector<CorrectionRecord> records;
    while (statement.fetch()) {
        const std::optional<CorrectedField> known = FieldOf(field);
        // One unknown field fails the whole load, so a trail is not returned with a gap.
        if (!known)
            throw ArchiveError("the archive holds a correction of an unknown field: " + field);
        record.change.field = *known;
        records.push_back(record);
    }
    return records;
}

} // namespace tavrion
