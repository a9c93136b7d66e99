#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/CsvRecords.h"
#include "exchange/SampleSheetError.h"
#include "plate/Plate.h"
#include "plate/Sample.h"

namespace tavrion {

// One line of a samples file: the sample a well holds, on one channel or on all of them.
struct SampleRow {
    int line = 0;
    int well = 0;               // 0-15
    std::optional<int> channel; // 0-3; none for every channel
    Sample sample;
};

enum class SampleColumn { Well, Sample, Type, Quantity, Channel };

// Where each column stands on a samples file's lines: as a header line names them, in any order
// and case ("target" for "channel"), else well,sample,type,quantity,channel.
class SampleColumns {
  public:
    SampleColumns();

    // The columns a header names; nothing when the record's first field names no column.
    // Throws SampleSheetError for a name that is not a column or is given twice.
    static std::optional<SampleColumns> FromHeader(const CsvRecord& record,
                                                   const std::string& source);

    // Throws SampleSheetError naming the line and the field that is wrong.
    SampleRow Read(const CsvRecord& record, const std::string& source) const;

  private:
    using Named = std::vector<std::pair<SampleColumn, std::string>>; // in file order

    explicit SampleColumns(Named named);

    Named named_;
    std::size_t required_ = 0; // fields up to the last of well, sample and type
};

// A "dye" line: dye,<channel 1-4 or the dye's name>,<target name>[,used|unused]. True, with the
// channel (0-3) and its target, for such a line; false for a line of another kind. Throws
// SampleSheetError for a "dye" line that is wrong.
bool ReadTargetLine(const CsvRecord& record, const std::string& source, int& channel,
                    ChannelTarget& target);

} // namespace tavrion
