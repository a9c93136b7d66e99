/*
 * Checks the way from called standards to quantities: the line fitted through Ct against the
 * logarithm of the quantity, the limits that judge it, and the plate report built on both. The fit
 * and the limits are tested alone first, with numbers set by hand. The report tests then parse a
 * sample sheet, pair it with curve rows and check which quantities come out, which are withheld
 * and what the efficiency line says. Two outcomes are kept apart throughout: an unusable curve
 * gives no quantities, while a caution only marks them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "exchange/PlateReport.h"
#include "exchange/StandardCurve.h"

namespace tavrion {
namespace {

// A ten-fold dilution series from 10^6 down to 100.
std::vector<StandardPoint> Dilutions(const std::vector<double>& cts) {
    // A Ct gets its quantity from its place in the list alone, so the values must run from the
    // most concentrated standard down. Five of them end at 100.
    std::vector<StandardPoint> points;
    double quantity = 1e6;
    for (const double ct : cts) {
        points.push_back({quantity, ct});
        quantity /= 10;
    }
    return points;
}

// One series of Cts with the line expected from it. Each needs five values, since the test checks
// for five standards.
struct CurveCase {
    const char* name;
    std::vector<double> cts;
    // Worked out apart from the program (least squares in Python).
    double slope, intercept, rSquared, efficiency, quantityAtCt26_5;
};

class StandardCurveCases : public ::testing::TestWithParam<CurveCase> {};

TEST_P(StandardCurveCases, FitTheDilutionSeries) {
    const CurveCase& c = GetParam();
    const auto curve = FitStandardCurve(Dilutions(c.cts));
    ASSERT_TRUE(curve);
    EXPECT_EQ(curve->standards, 5);
    EXPECT_NEAR(curve->slope, c.slope, 1e-9);
    EXPECT_NEAR(curve->intercept, c.intercept, 1e-9);
    EXPECT_NEAR(curve->rSquared, c.rSquared, 1e-9);
    EXPECT_NEAR(curve->efficiency, c.efficiency, 1e-9);
    // Reading a quantity inverts the line: for the first case (26.5 - 34.92) / -3.32 is 2.536, and
    // ten to that power is about 343.67.
    EXPECT_NEAR(QuantityAt(*curve, 26.5), c.quantityAtCt26_5, 1e-6);
}

// The scatter in the second case is chosen so that it cancels out of the slope, which is -3.32 in
// both. The efficiency depends on the slope alone and is therefore the same too; only the
// intercept, R² and the quantity move.
const CurveCase curveCases[] = {
    // 3.32 cycles a decade: the product doubles every cycle, E = 100 %.
    {"PerfectDoubling",
     {15, 18.32, 21.64, 24.96, 28.28},
     -3.32,
     34.92,
     1.0,
     1.000805254556,
     343.6723387094258},
    {"ScatteredStandards",
     {15.1, 18.3, 21.7, 24.9, 28.4},
     -3.32,
     34.96,
     0.999782308976,
     1.000805254556,
     353.3399726477558},
};

INSTANTIATE_TEST_SUITE_P(Dilutions, StandardCurveCases, ::testing::ValuesIn(curveCases),
                         [](const auto& info) { return info.param.name; });

TEST(StandardCurve, NeedsThreeDifferentQuantitiesAndASlopeAndSaysWhichItMisses) {
    // Different quantities are counted, not points: the third case has four points but only two
    // quantities. The last one has enough quantities, but its slope is 0 and such a line cannot be
    // inverted to read a quantity from a Ct.
    const struct {
        std::vector<StandardPoint> points;
        const char* missing;
    } cases[] = {
        {{}, "0 standard quantities called positive; a curve needs 3"},
        {{{1000, 20}}, "1 standard quantity called positive; a curve needs 3"},
        {{{1000, 20}, {1000, 20.1}, {100, 23.4}, {100, 23.3}},
         "2 standard quantities called positive; a curve needs 3"},
        {{{1000, 20}, {100, 20}, {10, 20}}, "the standards' Ct does not change with quantity"},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_FALSE(FitStandardCurve(c.points, &why)) << c.missing;
        EXPECT_EQ(why, c.missing);
    }
    std::string why;
    // Three quantities are just enough, and a fit that succeeds leaves the reason empty.
    EXPECT_TRUE(FitStandardCurve({{1000, 20}, {100, 23.3}, {10, 26.6}}, &why));
    EXPECT_EQ(why, "");
}

struct LimitCase {
    const char* name;
    double rSquared, slope, efficiency;
    // Holds the lowest R², then the lowest and the highest efficiency as fractions, so {0.5, 0.8,
    // 3.0} allows 80 to 300 %. Empty braces keep the defaults of 0.98, 0.9 and 1.1.
    StandardCurveLimits limits;
    const char* unusable; // withholds the quantities
    const char* caution;  // marks them
};

class CurveLimits : public ::testing::TestWithParam<LimitCase> {};

TEST_P(CurveLimits, WithholdOrMarkTheCurvesQuantities) {
    const LimitCase& c = GetParam();
    // The three values are set directly instead of being fitted, so a case can hold combinations
    // that no fit would give, and the efficiency is judged as it stands rather than worked out
    // from the slope.
    StandardCurve curve;
    curve.rSquared = c.rSquared;
    curve.slope = c.slope;
    curve.efficiency = c.efficiency;
    EXPECT_EQ(UnusableReason(curve, c.limits), c.unusable);
    EXPECT_EQ(EfficiencyCaution(curve, c.limits), c.caution);
}

const double Infinite = std::numeric_limits<double>::infinity();
// A value equal to its limit passes. "NothingToCompute" guards the form of the checks: a
// comparison with NaN is false, so asking only whether R² is less than 0.98 would let NaN through,
// yet it has to be refused. "FlatStandards" and "RisingLine" show that a curve can earn a reason
// and a caution at once.
const LimitCase limitCases[] = {
    {"Usable", 0.999, -3.32, 1.0, {}, "", ""},
    {"LimitsThemselvesAreUsable", 0.98, -3.59, 0.9, {}, "", ""},
    {"Scattered", 0.97, -3.32, 1.0, {}, "R\u00b2 below 0.98", ""},
    // A validated assay at 87 %: quantified, and marked.
    {"Inefficient", 0.995, -3.68, 0.87, {}, "", "efficiency 87 % outside 90-110 %"},
    {"FlatStandards",
     0.0003,
     -0.0098,
     1.03e102,
     {},
     "R\u00b2 below 0.98",
     "efficiency 1e+104 % outside 90-110 %"},
    {"NothingToCompute",
     std::nan(""),
     std::nan(""),
     Infinite,
     {},
     "R\u00b2 below 0.98; slope not negative",
     "efficiency off scale, outside 90-110 %"},
    {"RisingLine", 0.99, 0.5, -0.99, {}, "slope not negative", "efficiency -99 % outside 90-110 %"},
    {"WiderLimits", 0.6, -2.0, 2.94, {0.5, 0.8, 3.0}, "", ""},
    {"NarrowerLimits",
     0.999,
     -3.32,
     1.0,
     {0.99, 0.95, 0.99},
     "",
     "efficiency 100 % outside 95-99 %"},
};

INSTANTIATE_TEST_SUITE_P(Limits, CurveLimits, ::testing::ValuesIn(limitCases),
                         [](const auto& info) { return info.param.name; });

// Builds a call whose quality agrees with it, Ok for a positive and None for a negative. A test
// that needs a flagged call changes the quality afterwards.
CurveRow Row(int well, int channel, double ct, bool positive) {
    CurveRow row;
    row.well = well;
    row.channel = channel;
    row.ct = ct;
    row.positive = positive;
    row.quality = positive ? CallQuality::Ok : CallQuality::None;
    return row;
}

TEST(PlateReport, FitsEachChannelFromItsCalledStandardsAndQuantifiesItsUnknowns) {
    const SampleSheet samples = SampleSheet::Parse("1,D6,std,1e6\n2,D5,std,1e5\n3,D4,std,1e4\n"
                                                   "4,D3,std,1e3\n5,Patient,unkn,\n6,NTC,ntc,\n",
                                                   "samples.csv");
    std::vector<CurveRow> rows;
    for (int w = 1; w <= 3; ++w)
        rows.push_back(Row(w, 1, 15 + 3.32 * (w - 1), true));
    // On the line of the other three, 1e3 copies would come at Ct 24.96, so counting this 40 would
    // show in the slope checked below.
    CurveRow flagged = Row(4, 1, 40, true); // would bend the line if it counted
    flagged.quality = CallQuality::Flagged;
    rows.push_back(flagged);
    rows.push_back(Row(5, 1, 26.5, true));
    rows.push_back(Row(6, 1, 0, false));
    rows.push_back(Row(1, 2, 15, true)); // HEX has one standard only
    const PlateReport report = BuildPlateReport(rows, samples);

    ASSERT_EQ(report.curves.size(), 2U);
    EXPECT_EQ(report.curves[0].channel, 1);
    EXPECT_EQ(report.curves[0].curve.standards, 3);
    EXPECT_NEAR(report.curves[0].curve.slope, -3.32, 1e-9);
    // The rows of the report keep the order they were given in, so index 4 is the patient's well.
    // The three standards lie on the line of "PerfectDoubling", hence the same quantity at 26.5.
    EXPECT_NEAR(*report.rows[4].quantity, 343.6723387094258, 1e-6);
    EXPECT_EQ(report.rows[4].sample.name, "Patient");
    EXPECT_FALSE(report.rows[3].curve.positive) << "the exports count a flagged call negative";
    EXPECT_EQ(report.rows[3].curve.quality, CallQuality::Flagged) << "and say why";
    EXPECT_FALSE(report.rows[5].quantity) << "a control is not quantified";
    EXPECT_FALSE(report.rows[0].quantity) << "a standard's quantity is given, not found";
    EXPECT_EQ(report.rows[0].sample.quantity, 1e6);
    // HEX has standards but no curve, and says why rather than nothing.
    EXPECT_EQ(report.curves[1].channel, 2);
    EXPECT_EQ(report.curves[1].curve.standards, 1);
    EXPECT_FALSE(HasLine(report.curves[1].curve));
    EXPECT_EQ(EfficiencyLine(report),
              "FAM: E = 100.1 %, slope -3.32, R\u00b2 1.000 (3 standards)    HEX: no standard "
              "curve: 1 standard quantity called positive; a curve needs 3");
}

// Standards that did not amplify, called positive at about the same Ct: the curve is still
// reported, but quantifies nothing and says why.
TEST(PlateReport, AnUnusableCurveQuantifiesNothing) {
    const SampleSheet samples = SampleSheet::Parse(
        "1,D6,std,1e6\n2,D5,std,1e5\n3,D4,std,1e4\n4,Patient,unkn,5000\n", "samples.csv");
    // The Cts hardly differ and the last is the lowest, so the slope is (30 - 29.9) / 2 = 0.05. A
    // rising line like this gives an efficiency of ten to the -20 minus 1, printed as -100.0 %.
    const std::vector<CurveRow> rows{Row(1, 2, 30, true), Row(2, 2, 30.2, true),
                                     Row(3, 2, 29.9, true), Row(4, 2, 30, true)};
    const PlateReport report = BuildPlateReport(rows, samples);
    ASSERT_EQ(report.curves.size(), 1U);
    EXPECT_EQ(report.curves[0].unusable, "R\u00b2 below 0.98; slope not negative");
    EXPECT_FALSE(report.rows[3].quantity) << "the quantity typed is no result";
    EXPECT_EQ(EfficiencyLine(report),
              "HEX: E = -100.0 %, slope 0.05, R\u00b2 0.107 (3 standards) - not used for "
              "quantities: R\u00b2 below 0.98; slope not negative");

    // These limits let R² 0.107 and efficiency -1 pass, which leaves the sign of the slope as the
    // only reason. No limit can relax that one.
    const PlateReport lenient = BuildPlateReport(rows, samples, {0.1, -2.0, 2.0});
    EXPECT_EQ(lenient.curves[0].unusable, "slope not negative") << "a rising line never quantifies";
    EXPECT_FALSE(lenient.rows[3].quantity);
}

// An assay at 87 % with a straight line (R² 0.999): its quantities are read off the curve and
// carry the curve's caution, rather than being withheld.
TEST(PlateReport, AnEfficiencyOutsideTheBoundsMarksTheQuantities) {
    const SampleSheet samples = SampleSheet::Parse(
        "1,D6,std,1e6\n2,D5,std,1e5\n3,D4,std,1e4\n4,Patient,unkn,\n", "samples.csv");
    // Turns the efficiency formula round: a product that grows 1.87-fold a cycle has a slope of
    // about -3.68. The standards below are placed exactly on that line, one slope apart for each
    // ten-fold dilution.
    const double slope = -1 / std::log10(1.87);
    const std::vector<CurveRow> rows{Row(1, 1, 15, true), Row(2, 1, 15 - slope, true),
                                     Row(3, 1, 15 - 2 * slope, true), Row(4, 1, 20, true)};
    const PlateReport report = BuildPlateReport(rows, samples);
    ASSERT_EQ(report.curves.size(), 1U);
    EXPECT_EQ(report.curves[0].unusable, "");
    EXPECT_EQ(report.curves[0].caution, "efficiency 87 % outside 90-110 %");
    ASSERT_TRUE(report.rows[3].quantity);
    // Ct 20 lies 5 cycles after the standard of 1e6, so the logarithm is 6 - 5 / 3.68, about 4.64,
    // or some 43,700 copies. Comparing logarithms makes the tolerance relative to the size of the
    // quantity.
    EXPECT_NEAR(std::log10(*report.rows[3].quantity), 6 - 5 / -slope, 1e-9);
    EXPECT_EQ(report.rows[3].quantityNote, "efficiency 87 % outside 90-110 %");
    EXPECT_EQ(EfficiencyLine(report), "FAM: E = 87.0 %, slope -3.68, R\u00b2 1.000 (3 standards) - "
                                      "quantities marked: efficiency 87 % outside 90-110 %");
}

} // namespace
} // namespace tavrion
