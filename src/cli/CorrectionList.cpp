/*
 * Builds the whole CSV text in memory: the header line, then one line per correction in the order
 * given, with each field passed through CsvField.
 */
#include "cli/CorrectionList.h"

#include "common/CsvRecords.h"

namespace tavrion {

std::string FormatCorrectionsCsv(const std::vector<CorrectionRecord>& corrections) {
    std::string text = std::string(CorrectionListHeader) + "\n";
    for (const CorrectionRecord& record : corrections) {
        const FieldChange& change = record.change;
        // A place of zero or less leaves its column empty rather than dropping it, so the old and
        // new values keep their positions.
        const std::string place = change.place > 0 ? std::to_string(change.place) : "";
        std::string line;
        for (const std::string& field :
             {record.stamp.at, record.stamp.operatorName, record.stamp.reason,
              std::string(FieldText(change.field)), place, record.oldValue, change.value})
            line += (line.empty() ? "" : ",") + CsvField(field);
        text += line + "\n";
    }
    return text;
}

} // namespace tavrion
