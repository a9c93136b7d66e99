/*
 * Reads and writes the correctable values of a run as text, and works out which values an edit
 * alters. CurrentValue and MakeChange are counterparts: the same field and place lead both to the
 * same value. PlateChanges compares two plates through CurrentValue, and RequestedChanges uses it
 * on an edited copy of the plate before adding the run's name and comment. Computing changes
 * leaves the run as it is; only MakeChange alters it.
 */
#include "archive/RunCorrection.h"

#include <algorithm>
#include <array>
#include <tuple>
#include <utility>

#include "archive/ArchiveValues.h"
#include "archive/RecordedText.h"
#include "common/TextFormat.h"

namespace tavrion {

namespace {

// Serves both directions, FieldText and FieldOf, so the texts must stay distinct. A field without
// an entry would get an empty text and could not be found again.
constexpr std::array<std::pair<CorrectedField, const char*>, 7> FieldNames{{
    {CorrectedField::SampleName, "name"},
    {CorrectedField::SampleType, "type"},
    {CorrectedField::Quantity, "quantity"},
    {CorrectedField::Target, "target"},
    {CorrectedField::TargetUsed, "target used"},
    {CorrectedField::RunName, "run name"},
    {CorrectedField::Comment, "comment"},
}};

// CurrentValue writes these words and MakeChange compares with them, so both must use the same
// constants.
constexpr const char* Yes = "yes";
constexpr const char* No = "no";

// The sample or target `change` names; nothing for a place the plate has not.
template <typename Places> auto PlaceOf(Places& places, const FieldChange& change) {
    using Place = decltype(&places[0]);
    // Places count from 1. The check comes before the subtraction because place 0, which the run's
    // name and comment carry, would otherwise wrap to a huge index.
    if (change.place < 1 || change.place > static_cast<int>(places.size()))
        return Place{nullptr};
    return &places[static_cast<std::size_t>(change.place - 1)];
}

// No quantity becomes an empty text, which keeps it distinct from a quantity of zero.
std::string QuantityText(const std::optional<double>& quantity) {
    return quantity ? NumbersText({*quantity}) : std::string();
}

std::optional<double> QuantityOf(const std::string& text) {
    const std::vector<double> numbers = NumbersOf(text);
    // Only the first number counts; a text without numbers leaves the sample with no quantity.
    return numbers.empty() ? std::nullopt : std::optional(numbers.front());
}

} // namespace

const char* FieldText(CorrectedField field) {
    for (const auto& [known, text] : FieldNames)
        if (known == field)
            return text;
    return "";
}

std::optional<CorrectedField> FieldOf(std::string_view text) {
    // The match is exact, including case: "name" is found, "Name" is not.
    for (const auto& [field, known] : FieldNames)
        if (text == known)
            return field;
    return std::nullopt;
}

std::string CurrentValue(const CorrectableRun& run, const FieldChange& change) {
    // Both lookups run before the field is known, so one may be null or point to an unrelated
    // entry; each case uses only the pointer that belongs to its field. A place the plate lacks
    // reads as an empty text.
    const Sample* sample = PlaceOf(run.plate.wells, change);
    const ChannelTarget* target = PlaceOf(run.plate.targets, change);
    switch (change.field) {
    case CorrectedField::SampleName:
        return sample ? sample->name : std::string();
    case CorrectedField::SampleType:
        return sample ? SampleTypeCode(sample->type) : std::string();
    case CorrectedField::Quantity:
        return sample ? QuantityText(sample->quantity) : std::string();
    case CorrectedField::Target:
        return target ? target->name : std::string();
    case CorrectedField::TargetUsed:
        return target ? (target->used ? Yes : No) : std::string();
    case CorrectedField::RunName:
        return run.name;
    case CorrectedField::Comment:
        break;
    }
    return run.comment;
}

// A change to a place the plate lacks is dropped silently, leaving the run as it was.
void MakeChange(CorrectableRun& run, const FieldChange& change) {
    Sample* sample = PlaceOf(run.plate.wells, change);
    ChannelTarget* target = PlaceOf(run.plate.targets, change);
    switch (change.field) {
    case CorrectedField::SampleName:
        if (sample)
            sample->name = change.value;
        return;
    case CorrectedField::SampleType:
        // A code that SampleTypeOf does not recognise sets the type to Unknown instead of keeping
        // the old one.
        if (sample)
            sample->type = SampleTypeOf(change.value).value_or(SampleType::Unknown);
        return;
    case CorrectedField::Quantity:
        if (sample)
            sample->quantity = QuantityOf(change.value);
        return;
    case CorrectedField::Target:
        if (target)
            target->name = change.value;
        return;
    case CorrectedField::TargetUsed:
        // Any text other than "yes" marks the target as not used.
        if (target)
            target->used = change.value == Yes;
        return;
    case CorrectedField::RunName:
        run.name = change.value;
        return;
    case CorrectedField::Comment:
        run.comment = change.value;
        return;
    }
}

std::vector<FieldChange> PlateChanges(const Plate& before, const Plate& after, int nWells) {
    // CurrentValue takes a whole run, so each plate is wrapped in one with an empty name and
    // comment, which are not compared here.
    CorrectableRun was{before, {}, {}};
    CorrectableRun now{after, {}, {}};
    std::vector<FieldChange> changes;
    const auto compare = [&](CorrectedField field, int place) {
        FieldChange change{field, place, {}};
        // CurrentValue looks only at the field and place, so the same change can query both plates
        // while already holding the new value. The comparison is between texts: clearing a
        // quantity of 5 yields a change with an empty value.
        change.value = CurrentValue(now, change);
        if (change.value != CurrentValue(was, change))
            changes.push_back(change);
    };
    // Wells beyond either limit are skipped, while the channels below are compared whatever nWells
    // is.
    for (int well = 1; well <= std::min(nWells, Plate::Wells); ++well)
        for (const CorrectedField field :
             {CorrectedField::SampleName, CorrectedField::SampleType, CorrectedField::Quantity})
            compare(field, well);
    for (int channel = 1; channel <= Plate::Channels; ++channel)
        for (const CorrectedField field : {CorrectedField::Target, CorrectedField::TargetUsed})
            compare(field, channel);
    return changes;
}

std::vector<FieldChange> RequestedChanges(const CorrectableRun& run, int nWells,
                                          const CorrectionRequest& request, std::string& problem) {
    // Cleared first so that a caller's earlier text is not taken for a failure. Any problem found
    // later returns an empty list, even if other parts of the request were fine; an empty list
    // with no problem means there is nothing to change.
    problem.clear();
    std::vector<FieldChange> changes;
    if (request.well) {
        if (*request.well < 1 || *request.well > std::min(nWells, Plate::Wells)) {
            problem = Format("the run's plate has no well %d (it has %d)", *request.well, nWells);
            return {};
        }
        // The edit is tried on a copy, and comparing it with the run's plate leaves out values the
        // edit set to what they already were.
        Plate plate = run.plate;
        PlateEditor editor(plate, nWells);
        editor.Select(*request.well - 1);
        problem = editor.Edit(request.edit);
        if (!problem.empty())
            return {};
        changes = PlateChanges(run.plate, plate, nWells);
    }
    const std::tuple<RecordedText, const std::optional<std::string>&, CorrectedField> texts[] = {
        {RecordedText::RunName, request.runName, CorrectedField::RunName},
        {RecordedText::Comment, request.comment, CorrectedField::Comment},
    };
    for (const auto& [kind, text, field] : texts) {
        // An absent text leaves its field alone.
        if (!text)
            continue;
        problem = RecordedTextProblem(kind, *text);
        if (!problem.empty())
            return {};
        // Place 0 because these fields belong to the run as a whole. Unlike the plate's values,
        // they are listed even when equal to what the run has.
        changes.push_back({field, 0, KeptText(*text)});
    }
    return changes;
}

std::string StampProblem(const CorrectionStamp& stamp) {
    std::string problem = RecordedTextProblem(RecordedText::Operator, stamp.operatorName);
    // The reason is checked only once the operator's name passes, so one problem is reported at a
    // time; an empty result means both were accepted.
    return problem.empty() ? RecordedTextProblem(RecordedText::Reason, stamp.reason) : problem;
}

} // namespace tavrion
