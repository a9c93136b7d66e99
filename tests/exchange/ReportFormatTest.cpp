/*
 * Checks the CSV and JSON text that the report formatter writes, for whole plate reports and for
 * bare lists of curve rows. Most tests begin with the report of FlatStandards, whose two curves
 * hold extreme numbers, change what they need, format it, then read the text back through a field
 * splitter or a JSON parser. The curve table ends the CSV, so the last line of the text is the
 * last curve. In both formats a value that does not exist must come out as empty or null, not as a
 * number.
 */
#include <gtest/gtest.h>
#include <json/json.h>

#include <algorithm>
#include <cctype>
#include <limits>

#include "exchange/ReportFormat.h"
#include "support/CsvFields.h"

namespace tavrion {
namespace {

using testing::Fields;

// Drops the last character, taken to be the closing newline, then keeps what follows the newline
// before it. A text of one line comes back whole, since rfind gives npos and npos + 1 is 0.
std::string LastLine(const std::string& text) {
    const std::string body = text.substr(0, text.size() - 1);
    return body.substr(body.rfind('\n') + 1);
}

// The lambda takes unsigned char because tolower is undefined for negative values, and the bytes
// of "R²" in UTF-8 are negative where char is signed.
std::string Lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Standards that stayed flat in HEX (a slope near zero) and ones whose slope is zero to the
// last bit but for rounding (an efficiency too large for a double).
PlateReport FlatStandards() {
    PlateReport report;
    CurveRow row;
    row.well = 1;
    row.channel = 2;
    row.values = 41;
    // The 1e6 is the quantity given with the sample; the quantity found from a curve is a separate
    // member and stays nullopt.
    report.rows.push_back({row, {"D6", SampleType::Standard, 1e6}, std::nullopt, {}});
    report.curves.push_back({2, {3, -0.0098, 30.1, 0.0003, 1.03e102}, "R\u00b2 below 0.98", {}});
    // With this slope, ten to the power of -1/slope is ten to the 1e300, which overflows to
    // infinity.
    report.curves.push_back({3,
                             {3, -1e-300, 30.1, 0.0001, std::numeric_limits<double>::infinity()},
                             "R\u00b2 below 0.98; efficiency above 110 %",
                             {}});
    return report;
}

TEST(ReportFormat, TheCurveTableHoldsTheMeaningfulDigitsAndTheVerdict) {
    const std::string csv = FormatCsv(FlatStandards());
    EXPECT_EQ(csv.find('\0'), std::string::npos);
    EXPECT_NE(csv.find(std::string("\n") + CurveCsvHeader + "\n"), std::string::npos) << csv;
    // The + 1 steps over the newline that anchors the search to a row's start. If the row were
    // absent, npos + 1 would be 0 and the checks below would print the whole text.
    const std::string hex = csv.substr(csv.find("\n2,HEX,") + 1);
    const auto fields = Fields(hex.substr(0, hex.find('\n')));
    ASSERT_EQ(fields.size(), 9U) << hex;
    EXPECT_EQ(fields[3], "-0.009800");
    EXPECT_EQ(fields[5], "0.000300");
    EXPECT_EQ(fields[6], "1.030000e+102") << "not 103 digits a double does not hold";
    EXPECT_EQ(fields[7] + "," + fields[8], "no,R\u00b2 below 0.98");

    const auto infinite = Fields(LastLine(csv));
    ASSERT_EQ(infinite.size(), 9U) << LastLine(csv);
    EXPECT_EQ(infinite[6], "") << "an efficiency that is not a number is left empty";
}

TEST(ReportFormat, JsonCarriesTheVerdictAndNullForWhatIsNotANumber) {
    const std::string text = FormatJson(FlatStandards());
    Json::Value document;
    ASSERT_TRUE(Json::Reader().parse(text, document)) << text;
    const Json::Value& curves = document["standard_curves"];
    ASSERT_EQ(curves.size(), 2U);
    EXPECT_FALSE(curves[0]["usable"].asBool());
    EXPECT_EQ(curves[0]["reason"].asString(), "R\u00b2 below 0.98");
    EXPECT_DOUBLE_EQ(curves[0]["efficiency"].asDouble(), 1.03e102);
    EXPECT_TRUE(curves[1]["efficiency"].isNull());
    // JSON has no infinity, so the text is searched in lower case to catch "inf", "Inf" and
    // "Infinity" alike.
    EXPECT_EQ(Lowered(text).find("inf"), std::string::npos) << text;
    const Json::Value& standard = document["wells"][0];
    EXPECT_EQ(standard["given_quantity"].asDouble(), 1e6);
    EXPECT_TRUE(standard["quantity"].isNull()) << "a standard's quantity is given, not found";
}

TEST(ReportFormat, AUsableCurveHasNoReason) {
    PlateReport report = FlatStandards();
    // Only HEX's curve is left, so it is the last line of the CSV. Its row then ends in the
    // verdict and an empty reason, ",yes,".
    report.curves.resize(1);
    report.curves[0].unusable.clear();
    const std::string line = LastLine(FormatCsv(report));
    EXPECT_EQ(line.substr(line.size() - 5), ",yes,") << line;
    Json::Value document;
    ASSERT_TRUE(Json::Reader().parse(FormatJson(report), document));
    EXPECT_TRUE(document["standard_curves"][0]["usable"].asBool());
    EXPECT_TRUE(document["standard_curves"][0]["reason"].isNull());
}

TEST(ReportFormat, StandardsThatMakeNoCurveGetARowThatSaysWhy) {
    PlateReport report = FlatStandards();
    report.curves = {{1, NoLine(2), "2 standard quantities called positive; a curve needs 3", {}}};
    EXPECT_EQ(LastLine(FormatCsv(report)),
              "1,FAM,2,,,,,no,2 standard quantities called positive; a curve needs 3");
    Json::Value document;
    ASSERT_TRUE(Json::Reader().parse(FormatJson(report), document));
    EXPECT_TRUE(document["standard_curves"][0]["slope"].isNull());
    EXPECT_FALSE(document["standard_curves"][0]["usable"].asBool());
}

TEST(ReportFormat, ANegativeCallHasNoCt) {
    CurveRow negative;
    negative.well = 3;
    negative.channel = 1;
    negative.values = 41; // the Ct table holds 0 for it
    // The two rows differ only in the call and the Ct, so the difference in their output comes
    // from these alone.
    CurveRow positive = negative;
    positive.positive = true;
    positive.ct = 17.9;
    const std::string csv = FormatCsv(std::vector<CurveRow>{negative, positive});
    EXPECT_NE(csv.find("\n3,1,FAM,41,,NEG,"), std::string::npos) << csv;
    EXPECT_NE(csv.find("\n3,1,FAM,41,17.900000,POS,"), std::string::npos) << csv;
    Json::Value rows;
    ASSERT_TRUE(Json::Reader().parse(FormatJson(std::vector<CurveRow>{negative}), rows));
    EXPECT_TRUE(rows[0]["ct"].isNull());
}

} // namespace
} // namespace tavrion
