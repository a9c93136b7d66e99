/*
 * Exports small synthetic plates and reads the result back independently of the exporter. A Plate
 * holds wells and the report built from them; Exported writes an RDML file, unzips its entry and
 * parses it, and Reader then queries the document by XPath while SchemaProblems checks it against
 * the schema. Some tests skip the file and parse the document text from memory. Tests that write
 * files need a WorkingFolder alive first, because the paths are relative.
 */
#include <gtest/gtest.h>
#include <libxml/xmlschemas.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>
#include <zip.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "analysis/curves/SeriesPreparation.h"
#include "common/ClassicLocale.h"
#include "common/CsvRecords.h"
#include "exchange/ExportError.h"
#include "exchange/PlateExport.h"
#include "exchange/RdmlDocument.h"
#include "exchange/ReportFormat.h"
#include "support/ReadNumber.h"
#include "support/WorkingFolder.h"
#include "support/ZipEntry.h"

namespace tavrion {
namespace {

using Document = std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)>;

using testing::ZipEntry;

// The schema's verdict: empty when valid, else libxml2's first complaint.
// libxml2 reads and compares the schema's numbers with the C library, in the process locale.
std::string SchemaProblems(xmlDoc* document) {
    const ClassicLocaleScope classic;
    // The three handles are freed in reverse order, so the validator goes before the schema it
    // refers to.
    std::unique_ptr<xmlSchemaParserCtxt, decltype(&xmlSchemaFreeParserCtxt)> parser(
        xmlSchemaNewParserCtxt(TAVRION_RDML_SCHEMA), xmlSchemaFreeParserCtxt);
    std::unique_ptr<xmlSchema, decltype(&xmlSchemaFree)> schema(xmlSchemaParse(parser.get()),
                                                                xmlSchemaFree);
    if (!schema)
        return "the schema does not load";
    std::unique_ptr<xmlSchemaValidCtxt, decltype(&xmlSchemaFreeValidCtxt)> validator(
        xmlSchemaNewValidCtxt(schema.get()), xmlSchemaFreeValidCtxt);
    // Zero means valid; positive values are validation errors and negative ones internal failures.
    if (xmlSchemaValidateDoc(validator.get(), document) == 0)
        return {};
    const xmlError* error = xmlGetLastError();
    return error && error->message ? error->message : "invalid";
}

// Runs XPath queries on a parsed document. It does not own the document, which must outlive it.
class Reader {
  public:
    explicit Reader(xmlDoc* document)
        : context_(xmlXPathNewContext(document), xmlXPathFreeContext) {
        // XPath 1.0 matches an unprefixed name only outside any namespace, so the document's
        // default namespace needs a prefix here, and every element step in the queries is written
        // with r:.
        xmlXPathRegisterNs(context_.get(), BAD_CAST "r", BAD_CAST RdmlNamespace);
    }
    // Gives the text content of each node found, elements and attributes alike. No match, or an
    // expression that yields no node set, gives an empty list, which the tests use to show that an
    // element is absent.
    std::vector<std::string> Texts(const std::string& path) {
        std::vector<std::string> texts;
        const std::unique_ptr<xmlXPathObject, decltype(&xmlXPathFreeObject)> found(
            xmlXPathEvalExpression(BAD_CAST path.c_str(), context_.get()), xmlXPathFreeObject);
        if (!found || !found->nodesetval)
            return texts;
        for (int i = 0; i < found->nodesetval->nodeNr; ++i) {
            // libxml2 returns a newly allocated string, so it is copied and then freed with
            // xmlFree.
            xmlChar* text = xmlNodeGetContent(found->nodesetval->nodeTab[i]);
            texts.emplace_back(reinterpret_cast<const char*>(text));
            xmlFree(text);
        }
        return texts;
    }
    std::vector<double> Numbers(const std::string& path) {
        std::vector<double> numbers;
        for (const std::string& text : Texts(path))
            numbers.push_back(testing::ReadNumber(text));
        return numbers;
    }

  private:
    std::unique_ptr<xmlXPathContext, decltype(&xmlXPathFreeContext)> context_;
};

// Builds the path to one curve's data, to be extended by the caller: DataOf(1, "FAM") + "/r:cq"
// finds the Cq of well 1 in FAM. Wells count from 1, as in the document.
std::string DataOf(int well, const char* dye) {
    return "/r:rdml/r:experiment/r:run/r:react[@id='" + std::to_string(well) +
           "']/r:data[r:tar/@id='" + dye + "']";
}

// Well 1 amplifies in FAM over a melt-like temperature list (one temperature read twice),
// well 2 drifts in FAM (called, then flagged), well 1 stays flat in HEX; the second half of
// FAM was captured at half the integration time.
struct Plate {
    WellSeries wells;
    PlateReport report;

    // The samples text is parsed as a samples file; melt has the same curves analysed as a melt
    // run.
    explicit Plate(const char* samples = "1,Patient A,unkn,\n", bool melt = false) {
        for (int i = 0; i <= 40; ++i) {
            const double factor = i < 20 ? 1.0 : 0.5;
            // The raw value is scaled by the factor recorded below, so dividing by that factor
            // restores one smooth curve without a step at capture 20.
            wells.Values(1, 0).push_back(
                factor * (1000 + 3000 / (1 + std::exp(-0.5 * (i - 24))) + std::sin(i)));
            wells.Values(1, 1).push_back(factor * (1000 + 2.0 * i + 0.3 * std::cos(i)));
            // Only well 1 has HEX values, so the plate yields three curves and not four.
            wells.Values(2, 0).push_back(700 + std::sin(i));
            wells.Factors(1).push_back(factor);
            wells.Factors(2).push_back(1.0);
            // Capture 9 is at 60 + 0.25 * 9 = 62.25; capture 10 would be 62.5 but repeats 62.25.
            // HEX gets no temperatures at all.
            wells.Temperatures(1).push_back(i == 10 ? 62.25 : 60 + 0.25 * i);
        }
        CurveReportSettings settings;
        settings.nWells = 2;
        settings.melt = melt;
        // The analysis reads the finished wells, so it has to follow the loop.
        const auto rows = AnalyseCurves(wells, settings);
        report = BuildPlateReport(rows, SampleSheet::Parse(samples, "samples.csv"));
    }
};

// The plate exported as "plate.rdml" and read back; null if it is no XML.
Document Exported(const Plate& plate) {
    // The file name carries a time stamp, which takes precedence over the time passed in; that
    // time is used when the name is empty.
    const RunDescription run =
        DescribeRun("Fluorescence_Data_2024-05-01_123000.txt", {2025, 1, 2, 3, 4, 5, 0}, 2);
    ExportPlate("plate.rdml", ExportFormat::Rdml, plate.report, plate.wells, run);
    // An RDML file is a zip archive, with the XML as an entry inside it.
    const std::string xml = ZipEntry("plate.rdml", RdmlEntryName);
    return Document(xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, "UTF-8", 0),
                    xmlFreeDoc);
}

TEST(RdmlExport, ValidatesAndReadsBackWhatWasExported) {
    testing::WorkingFolder folder;
    const Plate plate;
    // The rows are well 1 FAM, well 1 HEX and well 2 FAM. These checks make sure that the plate
    // really holds a positive and a flagged call before the export is judged.
    ASSERT_EQ(plate.report.rows.size(), 3U);
    ASSERT_TRUE(plate.report.rows[0].curve.positive);
    ASSERT_EQ(plate.report.rows[2].curve.quality, CallQuality::Flagged);
    const Document document = Exported(plate);
    ASSERT_TRUE(document);
    EXPECT_EQ(SchemaProblems(document.get()), "");

    Reader read(document.get());
    EXPECT_EQ(read.Texts("//r:run/r:runDate"), std::vector<std::string>{"2024-05-01T12:30:00"});
    // The run is named after the data file without its extension.
    EXPECT_EQ(read.Texts("//r:run/@id"),
              std::vector<std::string>{"Fluorescence_Data_2024-05-01_123000"});
    EXPECT_EQ(read.Texts("//r:dataCollectionSoftware/r:name"), std::vector<std::string>{"Tavrion"});
    EXPECT_EQ(read.Texts("/r:rdml/r:target/r:dyeId/@id"), (std::vector<std::string>{"FAM", "HEX"}));
    EXPECT_EQ(read.Texts("//r:react[@id='1']/r:sample/@id"), std::vector<std::string>{"Patient A"});
    // The samples text names only well 1, so well 2 goes under its default name.
    EXPECT_EQ(read.Texts("//r:react[@id='2']/r:sample/@id"), std::vector<std::string>{"Well 2"});

    const std::vector<double> cq = read.Numbers(DataOf(1, "FAM") + "/r:cq");
    ASSERT_EQ(cq.size(), 1U);
    EXPECT_DOUBLE_EQ(cq[0], plate.report.rows[0].curve.ct);
    EXPECT_TRUE(read.Texts(DataOf(2, "FAM") + "/r:cq").empty()) << "a flagged call has no Cq";
    EXPECT_TRUE(read.Texts(DataOf(1, "HEX") + "/r:cq").empty()) << "a negative call has none";

    // Captures 1 .. 40 as cycles, divided by their integration-time factor.
    const std::vector<double> expected = NormalisedValues(plate.wells, 0, 0);
    const std::vector<double> cycles = read.Numbers(DataOf(1, "FAM") + "/r:adp/r:cyc");
    const std::vector<double> fluor = read.Numbers(DataOf(1, "FAM") + "/r:adp/r:fluor");
    // There are 41 captures, 0 to 40, and capture 0 is left out, so entry i of the lists is
    // capture i + 1.
    ASSERT_EQ(cycles.size(), 40U);
    ASSERT_EQ(fluor.size(), 40U);
    for (std::size_t i = 0; i < cycles.size(); ++i) {
        EXPECT_EQ(cycles[i], static_cast<double>(i + 1));
        EXPECT_DOUBLE_EQ(fluor[i], expected[i + 1]) << i;
    }
    EXPECT_TRUE(read.Texts("//r:mdp").empty()) << "an amplification run has no melt points";
}

TEST(RdmlExport, AMeltRunGivesMeltPointsOnlyAndNoStandardCurve) {
    testing::WorkingFolder folder;
    const Plate plate("1,D6,std,1e6\n2,D5,std,1e5\n", true);
    EXPECT_TRUE(plate.report.curves.empty()) << "a melting temperature is no Ct";
    const Document document = Exported(plate);
    ASSERT_TRUE(document);
    EXPECT_EQ(SchemaProblems(document.get()), "");
    Reader read(document.get());
    EXPECT_TRUE(read.Texts("//r:adp").empty());
    EXPECT_TRUE(read.Texts("//r:cq").empty());
    const std::vector<double> expected = NormalisedValues(plate.wells, 0, 0);

    // 62.25 degC was read at captures 9 and 10; it appears once, with capture 9's value.
    const std::vector<double> melt = read.Numbers(DataOf(1, "FAM") + "/r:mdp/r:tmp");
    const std::vector<double> meltFluor = read.Numbers(DataOf(1, "FAM") + "/r:mdp/r:fluor");
    // Captures 1 to 40 less the repeated temperature leave 39 points.
    ASSERT_EQ(melt.size(), 39U);
    EXPECT_EQ(melt[0], 60.25);
    // Entry 8 is capture 9.
    EXPECT_EQ(melt[8], 62.25);
    EXPECT_DOUBLE_EQ(meltFluor[8], expected[9]);
    // Capture 10 is skipped, so entry 9 is capture 11: 60 + 0.25 * 11 = 62.75. From here on an
    // entry lies two behind its capture.
    EXPECT_EQ(melt[9], 62.75);
    EXPECT_DOUBLE_EQ(meltFluor[9], expected[11]);
    EXPECT_TRUE(read.Texts(DataOf(1, "HEX") + "/r:mdp").empty()) << "HEX has no temperatures";
}

Document Parsed(const std::string& xml) {
    return Document(xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, "UTF-8", 0),
                    xmlFreeDoc);
}

TEST(RdmlExport, OnlyAUsableCurveGivesItsTargetAnEfficiency) {
    Plate plate;
    // The curves are set by hand, one plausible for FAM and one for HEX that is nearly flat and
    // carries a problem text, so the test does not depend on the analysis.
    plate.report.curves = {{1, {3, -3.32, 35, 0.999, 1.0}, "", {}},
                           {2, {3, -0.0098, 30, 0.0003, 1.03e102}, "R\u00b2 below 0.98", {}}};
    const RunDescription run = DescribeRun({}, {2025, 1, 2, 3, 4, 5, 0}, 2);
    const Document document = Parsed(RdmlDocument(plate.report, plate.wells, run));
    ASSERT_TRUE(document);
    EXPECT_EQ(SchemaProblems(document.get()), "");
    Reader read(document.get());
    // The document holds the amplification factor per cycle, 1 + E: an efficiency of 1.0 is
    // written as 2.
    EXPECT_EQ(read.Numbers("/r:rdml/r:target[@id='FAM']/r:amplificationEfficiency"),
              std::vector<double>{2.0});
    EXPECT_TRUE(read.Texts("/r:rdml/r:target[@id='HEX']/r:amplificationEfficiency").empty());
    // The method must go together with the value; neither is written for the rejected curve.
    EXPECT_TRUE(read.Texts("/r:rdml/r:target[@id='HEX']/r:amplificationEfficiencyMethod").empty());
}

// A run is named by its file, whose name may be in another encoding or hold any byte.
TEST(RdmlExport, ANameNoXmlCanHoldStillGivesAWellFormedDocument) {
    const Plate plate;
    // The first name is not valid UTF-8. The other two are, but XML 1.0 allows neither those
    // control characters nor U+FFFF, which is what EF BF BF encodes. Each offending character
    // becomes one U+FFFD.
    const std::pair<const char*, const char*> names[] = {
        {"Probe_M\xfcller.json", "Probe_M\uFFFDller"},
        {"Run\x01\x1b.txt", "Run\uFFFD\uFFFD"},
        {"Run\xEF\xBF\xBF.txt", "Run\uFFFD"},
    };
    for (const auto& [file, id] : names) {
        const RunDescription run = DescribeRun(file, {2025, 1, 2, 3, 4, 5, 0}, 2);
        const Document document = Parsed(RdmlDocument(plate.report, plate.wells, run));
        ASSERT_TRUE(document) << id;
        EXPECT_EQ(SchemaProblems(document.get()), "");
        EXPECT_EQ(Reader(document.get()).Texts("//r:run/@id"), std::vector<std::string>{id});
    }
}

// Well 1 is a standard in FAM only and takes the name well 2's default sample would have.
TEST(RdmlExport, WritesTypesAndQuantitiesPerTargetAndKeepsTheDefaultsApart) {
    testing::WorkingFolder folder;
    const Plate plate("well,sample,type,quantity,channel\n1,Well 2,std,100,FAM\n");
    const Document document = Exported(plate);
    ASSERT_TRUE(document);
    EXPECT_EQ(SchemaProblems(document.get()), "");
    Reader read(document.get());
    // Sample ids must be unique in the document, so the unnamed well 2 gives way to the given name
    // and gets a suffix.
    EXPECT_EQ(read.Texts("/r:rdml/r:sample/@id"),
              (std::vector<std::string>{"Well 2", "Well 2 #2"}));
    EXPECT_EQ(read.Texts("//r:react[@id='2']/r:sample/@id"), std::vector<std::string>{"Well 2 #2"});
    const std::string standard = "//r:sample[@id='Well 2']";
    // The line names only FAM, so the same sample is a standard there and stays unknown in HEX;
    // its quantity is likewise written for FAM alone.
    EXPECT_EQ(read.Texts(standard + "/r:type/@targetId"), (std::vector<std::string>{"FAM", "HEX"}));
    EXPECT_EQ(read.Texts(standard + "/r:type"), (std::vector<std::string>{"std", "unkn"}));
    EXPECT_EQ(read.Texts(standard + "/r:quantity/@targetId"), std::vector<std::string>{"FAM"});
    EXPECT_EQ(read.Numbers(standard + "/r:quantity/r:value"), std::vector<double>{100});
    EXPECT_EQ(read.Texts("//r:sample[@id='Well 2 #2']/r:type"), std::vector<std::string>{"unkn"});
    // A type that holds for all targets is written once, without a target.
    EXPECT_TRUE(read.Texts("//r:sample[@id='Well 2 #2']/r:type/@targetId").empty());
}

TEST(PlateExport, CsvCarriesTheSampleColumnsAndAnUnwritablePathThrows) {
    testing::WorkingFolder folder;
    // In CSV a doubled quote inside a quoted field is one quote, so the name reads Patient, "A"
    // with its comma.
    const Plate plate("1,\"Patient, \"\"A\"\"\",unkn\n");
    const RunDescription run = DescribeRun({}, {2025, 1, 2, 3, 4, 5, 0}, 2);
    EXPECT_EQ(run.runDate, "2025-01-02T03:04:05") << "the captures of a live run";
    // The format follows from the extension, whatever its case.
    ASSERT_EQ(ExportFormatOf("table.CSV"), ExportFormat::Csv);
    ExportPlate("table.csv", ExportFormat::Csv, plate.report, plate.wells, run);
    const std::string text = testing::FileText("table.csv");
    EXPECT_EQ(text.substr(0, text.find('\n')), std::string(CsvHeader) + SampleColumns);
    EXPECT_NE(text.find(",flagged,Well 2,unkn,,,\n"), std::string::npos) << text;
    // Well 2, channel 1, 41 captures and then an empty Ct field.
    EXPECT_NE(text.find("\n2,1,FAM,41,,NEG,"), std::string::npos)
        << "the RDML's rule: a flagged call is negative, with no Ct\n"
        << text;
    // A name with a comma or quote stays one field.
    const std::vector<CsvRecord> records = SplitCsv(text);
    ASSERT_GE(records.size(), 2U);
    ASSERT_EQ(records[1].fields.size(), records[0].fields.size()) << text;
    // Record 0 is the header, so record 1 is well 1's first row, and field 11 is its sample name,
    // the first of the added columns.
    EXPECT_EQ(records[1].fields[11], "Patient, \"A\"");

    EXPECT_THROW(
        ExportPlate("missing/plate.rdml", ExportFormat::Rdml, plate.report, plate.wells, run),
        ExportError);
    // A failed export must not create the folder it was pointed at.
    EXPECT_FALSE(std::filesystem::exists("missing"));
}

} // namespace
} // namespace tavrion
