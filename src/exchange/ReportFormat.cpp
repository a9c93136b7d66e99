/*
 * Renders curve rows and plate reports as CSV and as JSON. CsvLine and JsonRow turn one curve row
 * into the fields both kinds of output share; the plate versions add the sample fields and then
 * the standard curves. CtOf, FitPart and Reason decide what a field holds for both formats, and
 * Decimal and JsonNumber then write a missing value as an empty field or as null. CSV fields have
 * to be kept in the order of the header constants by hand, while JSON fields carry their own keys.
 */
#include "exchange/ReportFormat.h"

#include <cmath>

#include <json/json.h>

#include "analysis/curves/CurveStyle.h"
#include "common/CsvRecords.h"
#include "common/NumberText.h"

namespace tavrion {

namespace {

const char* Call(const CurveRow& row) {
    return row.positive ? "POS" : "NEG";
}

// Six decimals after a "." whatever the locale, so that every spreadsheet reads the same file;
// a result too large for its units to mean anything (an efficiency of 1e115) in exponent form.
std::string Decimal(double value) {
    return FixedOrExponentText(value, 6);
}

// The caller still writes the commas around an empty result, so later columns keep their place.
std::string Decimal(const std::optional<double>& value) {
    return value ? Decimal(*value) : std::string();
}

// null where the CSV leaves the field empty.
Json::Value JsonNumber(double value) {
    // JSON has no notation for NaN or infinity.
    return std::isfinite(value) ? Json::Value(value) : Json::Value(Json::nullValue);
}

Json::Value JsonNumber(const std::optional<double>& value) {
    return value ? JsonNumber(*value) : Json::Value(Json::nullValue);
}

Json::Value JsonText(const std::string& text) {
    return text.empty() ? Json::Value(Json::nullValue) : Json::Value(text);
}

// A negative call has no Ct: the 0 the Ct table holds for it is no cycle. A melt has none
// either: its table holds the MT, which has a column of its own.
std::optional<double> CtOf(const CurveRow& row) {
    return row.positive && !row.melt ? std::optional<double>(row.ct) : std::nullopt;
}

// The member pointer picks the parameter, so one check of row.fit serves A, k and x0: a row
// without a fit leaves all three empty.
std::optional<double> FitPart(const CurveRow& row, double SigmoidParameters::*part) {
    return row.fit ? std::optional<double>((*row.fit).*part) : std::nullopt;
}

const char* Usable(const ChannelCurve& fitted) {
    return fitted.unusable.empty() ? "yes" : "no";
}

// Why a curve does not quantify, else what marks its quantities.
const std::string& Reason(const ChannelCurve& fitted) {
    // Both branches are members of `fitted`, so the reference returned is valid only as long as
    // `fitted` is. An unusable curve's reason hides its caution.
    return fitted.unusable.empty() ? fitted.caution : fitted.unusable;
}

// Follows the order of CsvHeader and adds no line end, so that the plate version can append its
// sample columns to the same line.
std::string CsvLine(const CurveRow& row) {
    // Rows count channels from 1 and DyeName from 0: channel 1 takes DyeName(0).
    return std::to_string(row.well) + "," + std::to_string(row.channel) + "," +
           DyeName(row.channel - 1) + "," + std::to_string(row.values) + "," + Decimal(CtOf(row)) +
           "," + Call(row) + "," + Decimal(FitPart(row, &SigmoidParameters::A)) + "," +
           Decimal(FitPart(row, &SigmoidParameters::k)) + "," +
           Decimal(FitPart(row, &SigmoidParameters::x0)) + "," + Decimal(row.mt) + "," +
           QualityText(row.quality);
}

Json::Value JsonRow(const CurveRow& row) {
    Json::Value object(Json::objectValue);
    object["well"] = row.well;
    object["channel"] = row.channel;
    object["dye"] = DyeName(row.channel - 1);
    // The cast names one of Json::Value's integer types, so the choice of overload does not depend
    // on the platform's size type.
    object["values"] = static_cast<Json::UInt64>(row.values);
    object["ct"] = JsonNumber(CtOf(row));
    object["call"] = Call(row);
    object["amplitude"] = JsonNumber(FitPart(row, &SigmoidParameters::A));
    object["slope"] = JsonNumber(FitPart(row, &SigmoidParameters::k));
    object["midpoint"] = JsonNumber(FitPart(row, &SigmoidParameters::x0));
    object["mt"] = JsonNumber(row.mt);
    object["quality"] = JsonText(QualityText(row.quality));
    return object;
}

} // namespace

// Without rows the result is the header line alone.
std::string FormatCsv(const std::vector<CurveRow>& rows) {
    std::string text = std::string(CsvHeader) + "\n";
    for (const CurveRow& row : rows)
        text += CsvLine(row) + "\n";
    return text;
}

std::string RenderedJson(const Json::Value& document) {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "  ";
    // writeString ends without a line end, so one is added here.
    return Json::writeString(builder, document) + "\n";
}

Json::Value CurveRowsJson(const std::vector<CurveRow>& rows) {
    // Made an array from the start, so that no rows give [] and not null.
    Json::Value array(Json::arrayValue);
    for (const CurveRow& row : rows)
        array.append(JsonRow(row));
    return array;
}

std::string FormatJson(const std::vector<CurveRow>& rows) {
    return RenderedJson(CurveRowsJson(rows));
}

std::string FormatCsv(const PlateReport& report) {
    std::string text = std::string(CsvHeader) + SampleColumns + "\n";
    // Sample names and notes are free text that may hold a comma or a quote, hence CsvField.
    for (const PlateRow& row : report.rows)
        text += CsvLine(row.curve) + "," + CsvField(row.sample.name) + "," +
                SampleTypeCode(row.sample.type) + "," + Decimal(row.sample.quantity) + "," +
                Decimal(row.quantity) + "," + CsvField(row.quantityNote) + "\n";
    // Without curves the blank line and the second header are left out too, and the file is a
    // single table.
    if (report.curves.empty())
        return text;
    text += std::string("\n") + CurveCsvHeader + "\n";
    // Unusable curves are listed as well, with whatever numbers they have; the last two columns
    // tell them apart.
    for (const ChannelCurve& fitted : report.curves)
        text += std::to_string(fitted.channel) + "," + DyeName(fitted.channel - 1) + "," +
                std::to_string(fitted.curve.standards) + "," + Decimal(fitted.curve.slope) + "," +
                Decimal(fitted.curve.intercept) + "," + Decimal(fitted.curve.rSquared) + "," +
                Decimal(fitted.curve.efficiency) + "," + Usable(fitted) + "," +
                CsvField(Reason(fitted)) + "\n";
    return text;
}

std::string FormatJson(const PlateReport& report) {
    Json::Value document(Json::objectValue);
    // The reference stays valid while members are added to `document`, as jsoncpp keeps them in a
    // map. Both arrays are created before their loops, so an empty list still appears as [].
    Json::Value& wells = document["wells"] = Json::Value(Json::arrayValue);
    for (const PlateRow& row : report.rows) {
        Json::Value object = JsonRow(row.curve);
        // Written as it is: an empty name stays "", unlike the note below, which becomes null.
        object["sample"] = row.sample.name;
        object["type"] = SampleTypeCode(row.sample.type);
        object["given_quantity"] = JsonNumber(row.sample.quantity);
        object["quantity"] = JsonNumber(row.quantity);
        object["quantity_note"] = JsonText(row.quantityNote);
        wells.append(object);
    }
    Json::Value& curves = document["standard_curves"] = Json::Value(Json::arrayValue);
    for (const ChannelCurve& fitted : report.curves) {
        Json::Value object(Json::objectValue);
        object["channel"] = fitted.channel;
        object["dye"] = DyeName(fitted.channel - 1);
        object["standards"] = fitted.curve.standards;
        object["slope"] = JsonNumber(fitted.curve.slope);
        object["intercept"] = JsonNumber(fitted.curve.intercept);
        object["r2"] = JsonNumber(fitted.curve.rSquared);
        object["efficiency"] = JsonNumber(fitted.curve.efficiency);
        // A JSON boolean, where the CSV has "yes" or "no".
        object["usable"] = fitted.unusable.empty();
        object["reason"] = JsonText(Reason(fitted));
        curves.append(object);
    }
    return RenderedJson(document);
}

} // namespace tavrion
