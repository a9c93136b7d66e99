#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/PlateEditor.h"
#include "plate/Plate.h"

namespace tavrion {

// What a correction after the run sets: a well's sample name, type or quantity, a channel's
// target or whether it is used, or the run's own name or comment.
enum class CorrectedField {
    SampleName,
    SampleType,
    Quantity,
    Target,
    TargetUsed,
    RunName,
    Comment
};

// One value a correction sets. `place` is the well (from 1) of a sample's field, the channel
// (from 1) of a target's, 0 for the run's own. The value is text as the archive keeps it: a
// sample's own name (empty for an unnamed well), a type's code, a quantity's number in the
// shortest form that reads back (empty for none), "yes" or "no" for a target used.
struct FieldChange {
    CorrectedField field = CorrectedField::Comment;
    int place = 0;
    std::string value;
    bool operator==(const FieldChange&) const = default;
};

// Who made a correction, when ("YYYY-MM-DDTHH:MM:SS", local time) and why.
struct CorrectionStamp {
    std::string at;
    std::string operatorName;
    std::string reason;
    bool operator==(const CorrectionStamp&) const = default;
};

// One line of a run's trail of corrections: the value before it was set.
struct CorrectionRecord {
    CorrectionStamp stamp;
    FieldChange change;
    std::string oldValue;
    bool operator==(const CorrectionRecord&) const = default;
};

// What a run holds that a correction may set.
struct CorrectableRun {
    Plate plate;
    std::string name;
    std::string comment;
};

// "name", "type", "quantity", "target", "target used", "run name", "comment".
const char* FieldText(CorrectedField field);
std::optional<CorrectedField> FieldOf(std::string_view text);

// The value `change`'s field has in `run`, as FieldChange keeps values.
std::string CurrentValue(const CorrectableRun& run, const FieldChange& change);
// `run` with `change` made.
void MakeChange(CorrectableRun& run, const FieldChange& change);

// The changes that take `before` to `after` on the first `nWells` wells and every channel.
std::vector<FieldChange> PlateChanges(const Plate& before, const Plate& after, int nWells);

// What a correction of a run asks for: one well's sample as the plate set-up edits it, and the
// run's name and comment. What is not given stays as it is.
struct CorrectionRequest {
    std::optional<int> well; // from 1
    WellEdit edit;
    std::optional<std::string> runName;
    std::optional<std::string> comment;
};

// The changes `request` makes to `run` of `nWells` wells, checked as the plate set-up checks
// an edit (a standard needs a positive quantity, a name stands for one sample...) and the run's
// texts as the archive keeps them. Sets `problem` and gives none when the request is refused.
std::vector<FieldChange> RequestedChanges(const CorrectableRun& run, int nWells,
                                          const CorrectionRequest& request, std::string& problem);

// Why a correction cannot be recorded with `stamp` (no reason, a bad operator's name); empty
// when it can.
std::string StampProblem(const CorrectionStamp& stamp);

} // namespace tavrion
