/*
 * Writes analysed curve rows as a CSV table or a JSON array, one entry per row in the order given.
 * Both formats share the helpers for the call and the fit parameters, so they differ only in how a
 * number or its absence is written. A field added to one needs its counterpart in the other, and
 * in CsvHeader.
 */
#include "cli/ReportFormat.h"

#include <json/json.h>

#include "analysis/curves/CurveStyle.h"
#include "common/TextFormat.h"

namespace tavrion {

namespace {

const char* Call(const CurveRow& row) {
    return row.positive ? "POS" : "NEG";
}

// Fixed decimals: 23.5 becomes 23.500000, and 0.0000004 becomes 0.000000.
std::string Decimal(double value) {
    return Format("%.6f", value);
}

std::string Decimal(const std::optional<double>& value) {
    return value ? Decimal(*value) : std::string();
}

Json::Value JsonNumber(const std::optional<double>& value) {
    return value ? Json::Value(*value) : Json::Value(Json::nullValue);
}

// The member pointer selects one parameter; without a fit, amplitude, slope and midpoint are all
// absent together.
std::optional<double> FitPart(const CurveRow& row, double SigmoidParameters::*part) {
    return row.fit ? std::optional<double>((*row.fit).*part) : std::nullopt;
}

} // namespace

std::string FormatCsv(const std::vector<CurveRow>& rows) {
    std::string text = std::string(CsvHeader) + "\n";
    // The fields must follow the order of CsvHeader. Channels count from 1 but DyeName from 0, so
    // channel 1 asks for DyeName(0).
    for (const CurveRow& row : rows)
        text += std::to_string(row.well) + "," + std::to_string(row.channel) + "," +
                DyeName(row.channel - 1) + "," + std::to_string(row.values) + "," +
                Decimal(row.ct) + "," + Call(row) + "," +
                Decimal(FitPart(row, &SigmoidParameters::A)) + "," +
                Decimal(FitPart(row, &SigmoidParameters::k)) + "," +
                Decimal(FitPart(row, &SigmoidParameters::x0)) + "," + Decimal(row.mt) + "\n";
    return text;
}

std::string FormatJson(const std::vector<CurveRow>& rows) {
    // Typed as an array from the start, so no rows give [] and not null.
    Json::Value array(Json::arrayValue);
    for (const CurveRow& row : rows) {
        // JsonCpp keeps members sorted by name, so "amplitude" is written first whatever the order
        // of assignment here.
        Json::Value object(Json::objectValue);
        object["well"] = row.well;
        object["channel"] = row.channel;
        object["dye"] = DyeName(row.channel - 1);
        object["values"] = static_cast<Json::UInt64>(row.values);
        object["ct"] = row.ct;
        object["call"] = Call(row);
        object["amplitude"] = JsonNumber(FitPart(row, &SigmoidParameters::A));
        object["slope"] = JsonNumber(FitPart(row, &SigmoidParameters::k));
        object["midpoint"] = JsonNumber(FitPart(row, &SigmoidParameters::x0));
        object["mt"] = JsonNumber(row.mt);
        array.append(object);
    }
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "  ";
    return Json::writeString(builder, array) + "\n";
}

} // namespace tavrion
