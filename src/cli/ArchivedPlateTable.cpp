/*
 * Turns one archived run's samples and channel targets into CSV, a single line of text, or JSON.
 * The three formatters are independent of each other, keep no state and follow the order of the
 * vectors they are given. For a well, the CSV and JSON agree on what is missing: an empty field in
 * one is null in the other.
 */
#include "cli/ArchivedPlateTable.h"

#include "common/CsvRecords.h"
#include "common/NumberText.h"

namespace tavrion {

namespace {

Json::Value TextOrNull(const std::string& text) {
    return text.empty() ? Json::Value() : Json::Value(text);
}

} // namespace

std::string FormatArchivedPlateCsv(const std::vector<ArchivedSample>& samples) {
    std::string text = std::string(PlateTableHeader) + "\n";
    for (const ArchivedSample& s : samples)
        text += std::to_string(s.well) + "," + CsvField(s.name) + "," + CsvField(s.type) + "," +
                (s.quantity ? ShortestText(*s.quantity) : "") + "," + CsvField(s.target) + "\n";
    return text;
}

std::string ArchivedTargetsText(const std::vector<ArchivedTarget>& targets) {
    std::string text;
    // text is empty only before the first target, so that one alone gets no leading comma.
    for (const ArchivedTarget& t : targets)
        text += (text.empty() ? "" : ", ") + t.name + " (" + std::to_string(t.channel) +
                (t.used ? ")" : ", unused)");
    return text;
}

Json::Value ArchivedPlateJson(const std::vector<ArchivedSample>& samples,
                              const std::vector<ArchivedTarget>& targets) {
    // Typed as an array from the start, so a run without wells gives [] and not null.
    Json::Value wells(Json::arrayValue);
    for (const ArchivedSample& s : samples) {
        Json::Value well(Json::objectValue);
        well["well"] = s.well;
        well["sample"] = TextOrNull(s.name);
        well["type"] = TextOrNull(s.type);
        // Tests presence, not value: a quantity of 0 stays 0.
        well["quantity"] = s.quantity ? Json::Value(*s.quantity) : Json::Value();
        well["target"] = TextOrNull(s.target);
        wells.append(well);
    }
    Json::Value channels(Json::arrayValue);
    for (const ArchivedTarget& t : targets) {
        Json::Value target(Json::objectValue);
        target["channel"] = t.channel;
        target["name"] = t.name;
        target["used"] = t.used;
        channels.append(target);
    }
    Json::Value plate(Json::objectValue);
    plate["wells"] = wells;
    plate["targets"] = channels;
    return plate;
}

} // namespace tavrion
