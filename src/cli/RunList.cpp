/*
 * Turns archived runs into text for the command line: a CSV table, a JSON array and a readable
 * description. All three take a run's summary from one field list, so a field added there reaches
 * each of them. The description goes on with parts the lists lack, such as the firmware, targets
 * and standard curves, most of them only when present.
 */
#include "cli/RunList.h"

#include <json/json.h>

#include "cli/ArchivedPlateTable.h"
#include "common/CsvRecords.h"
#include "common/TextConversion.h"
#include "exchange/PlateReport.h"

namespace tavrion {

namespace {

struct Field {
    const char* name;
    std::string text; // empty: none
    bool number = false;
};

// The order must stay that of RunListHeader: the CSV writes only the texts, in this order, under
// that header. The JSON and the description take the names from here instead.
std::vector<Field> FieldsOf(const RunSummary& run) {
    const RunHeader& h = run.header;
    const std::string verdict = VerdictText(run.thermalPassed);
    return {{"id", std::to_string(run.id), true},
            {"started", h.startedAt},
            {"ended", run.endedAt},
            {"kind", h.melt ? "melt" : "amplification"},
            {"outcome", OutcomeText(run.outcome)},
            {"captures", std::to_string(run.captures), true},
            {"instrument", h.systemId},
            {"operator", h.operatorName},
            {"thermal", verdict},
            {"data_file", h.dataFile}};
}

// The figures' own line breaks are a Windows text box's.
std::string LineFeedsOnly(std::string text) {
    std::erase(text, '\r');
    return text;
}

} // namespace

std::string FormatRunListCsv(const std::vector<RunSummary>& runs) {
    std::string text = std::string(RunListHeader) + "\n";
    for (const RunSummary& run : runs) {
        std::string line;
        // An empty line stands for "no field yet", which holds because the first field is the id
        // and std::to_string never gives an empty text.
        for (const Field& field : FieldsOf(run))
            line += (line.empty() ? "" : ",") + CsvField(field.text);
        text += line + "\n";
    }
    return text;
}

std::string FormatRunListJson(const std::vector<RunSummary>& runs) {
    Json::Value list(Json::arrayValue);
    for (const RunSummary& run : runs) {
        Json::Value object(Json::objectValue);
        // Number fields are turned back from text, so id 12 is written as 12 and not "12".
        // std::stoll throws on text that is no number, so only fields made by std::to_string may
        // be marked as numbers.
        for (const Field& field : FieldsOf(run))
            object[field.name] = field.text.empty() ? Json::Value()
                                 : field.number
                                     ? Json::Value(static_cast<Json::Int64>(std::stoll(field.text)))
                                     : Json::Value(field.text);
        list.append(object);
    }
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "  ";
    return Json::writeString(writer, list) + "\n";
}

std::string DescribeArchivedRun(const ArchivedRun& run) {
    const RunHeader& header = run.summary.header;
    std::string text;
    // Empty fields keep their line here, unlike the optional parts below.
    for (const Field& field : FieldsOf(run.summary))
        text += std::string(field.name) + ": " + field.text + "\n";
    // The name and comment a correction gave the run, as they are now.
    if (!run.name.empty())
        text += "name: " + run.name + "\n";
    if (!run.comment.empty())
        text += "comment: " + OneLine(run.comment) + "\n";
    text += "firmware: " + header.firmware + "\n";
    text += "trim: " + header.trim + "\n";
    if (!run.targets.empty())
        text += "targets: " + ArchivedTargetsText(run.targets) + "\n";
    if (!header.settings.empty())
        text += "settings: " + header.settings; // one line and its line end
    if (run.thermalFigures)
        text += "thermal figures:" + LineFeedsOnly(ThermalFiguresText(*run.thermalFigures)) + "\n";
    if (!run.standardCurves.empty())
        text +=
            "standard curves: " + EfficiencyLine(PlateReport{{}, run.standardCurves, {}}) + "\n";
    return text;
}

} // namespace tavrion
