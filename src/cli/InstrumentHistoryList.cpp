/*
 * Lays an instrument's runs, factory tests and flash operations out as one list, written as CSV or
 * as JSON. LinesOf brings the three kinds of record to one row shape and sorts them by time. Both
 * formatters start from its rows, so order and wording agree between the two formats.
 */
#include "cli/InstrumentHistoryList.h"

#include <json/json.h>

#include <algorithm>

#include "common/CsvRecords.h"
#include "common/TextFormat.h"

namespace tavrion {

namespace {

struct HistoryLine {
    std::string time;
    // One of the fixed words "run", "factory test" and "flash", which is why the CSV writes it
    // without CsvField.
    const char* record;
    long long id;
    std::string kind;
    std::string outcome;
    std::string verdict;
    std::string details;
};

// "ch1 57.25 ms max 1987; ch2 1.00 ms not imaged"
std::string CalibrationDetails(const CalibrationResult& result) {
    std::string text;
    // A separator precedes each channel but the first, which is recognised by the text still being
    // empty.
    for (const CalibratedChannel& c : result.channels)
        text += Format("%sch%d %.2f ms ", text.empty() ? "" : "; ", c.channel,
                       static_cast<double>(c.timeMs)) +
                (c.maximum ? "max " + std::to_string(*c.maximum) : "not imaged");
    return text;
}

// The visitor that LinesOf hands to std::visit: the type of the stored result selects the overload
// and so the row's wording. It holds the time by reference, so it must not outlive the record it
// is made from.
struct TestLine {
    long long id;
    const std::string& time;
    HistoryLine operator()(const CalibrationResult& r) const {
        return {time,
                "factory test",
                id,
                "calibration",
                "done",
                VerdictText(r.opticalPassed),
                CalibrationDetails(r)};
    }
    HistoryLine operator()(const LidPowerResult& r) const {
        return {time,
                "factory test",
                id,
                "lid and power",
                "done",
                "",
                Format("lid closes %d, power ons %d", r.lidCloses, r.powerOns)};
    }
};

// "image fimg.txt, 28 pages, sha256 ab12...: Flash program success!"
std::string FlashDetails(const FlashRecord& f) {
    std::string text;
    if (!f.imageFile.empty())
        text += "image " + f.imageFile + ", ";
    if (f.pages > 0)
        text += Format("%d pages, sha256 %s", f.pages, f.digest.c_str());
    // With a page count the message follows a colon; with an image but no pages the text already
    // ends in ", " and the message follows directly; with neither, the message stands alone.
    return text + (text.empty() || text.ends_with(", ") ? "" : ": ") + f.message;
}

std::vector<HistoryLine> LinesOf(const InstrumentHistory& history) {
    // Rows are added kind by kind, the order the stable sort keeps for equal times. Times are
    // compared as text, so the list is in time order as long as that text sorts chronologically.
    std::vector<HistoryLine> lines;
    for (const RunSummary& run : history.runs)
        lines.push_back({run.header.startedAt, "run", run.id,
                         run.header.melt ? "melt" : "amplification", OutcomeText(run.outcome),
                         VerdictText(run.thermalPassed), run.header.dataFile});
    for (const FactoryTestRecord& test : history.tests)
        lines.push_back(std::visit(TestLine{test.id, test.stamp.at}, test.result));
    for (const FlashRecord& flash : history.flash)
        lines.push_back({flash.stamp.at, "flash", flash.id, FlashOperationText(flash.operation),
                         flash.ok ? "ok" : "failed", "", FlashDetails(flash)});
    // Records of one second keep their order: runs, tests, then flash, each by id.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const HistoryLine& a, const HistoryLine& b) { return a.time < b.time; });
    return lines;
}

} // namespace

std::string FormatInstrumentHistoryCsv(const InstrumentHistory& history) {
    std::string text = std::string(InstrumentHistoryHeader) + "\n";
    for (const HistoryLine& l : LinesOf(history))
        text += CsvField(l.time) + "," + l.record + "," + std::to_string(l.id) + "," +
                CsvField(l.kind) + "," + CsvField(l.outcome) + "," + CsvField(l.verdict) + "," +
                CsvField(l.details) + "\n";
    return text;
}

std::string FormatInstrumentHistoryJson(const InstrumentHistory& history) {
    auto textOrNull = [](const std::string& text) {
        return text.empty() ? Json::Value() : Json::Value(text);
    };
    // Made an array from the start, so that an empty history is written as an empty array and not
    // as null.
    Json::Value list(Json::arrayValue);
    for (const HistoryLine& l : LinesOf(history)) {
        Json::Value object(Json::objectValue);
        object["time"] = l.time;
        object["record"] = l.record;
        // Json::Value has constructors for several integer types; the cast to its own 64-bit type
        // keeps the choice unambiguous.
        object["id"] = static_cast<Json::Int64>(l.id);
        object["kind"] = l.kind;
        object["outcome"] = l.outcome;
        object["verdict"] = textOrNull(l.verdict);
        object["details"] = textOrNull(l.details);
        list.append(object);
    }
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "  ";
    return Json::writeString(writer, list) + "\n";
}

} // namespace tavrion
