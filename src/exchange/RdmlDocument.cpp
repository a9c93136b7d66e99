#include "exchange/RdmlDocument.h"

#include <libxml/xmlwriter.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "analysis/curves/CurveStyle.h"
#include "analysis/curves/SeriesPreparation.h"
#include "common/NumberText.h"
#include "common/Utf8Text.h"
#include "exchange/ExportError.h"

namespace tavrion {

namespace {

constexpr const char* RdmlVersion = "1.3";
constexpr const char* ExperimentId = "Tavrion";
constexpr const char* TargetType = "toi";
constexpr const char* QuantityUnit = "other"; // the samples file gives no unit
constexpr const char* EfficiencyMethod = "standard curve";
constexpr const char* CqMethod = "automated threshold and baseline settings";
constexpr const char* PositionLabel = "123";
constexpr int NoTarget = 0; // channels count from 1

// A sample's type and quantity once, for every target, when all its targets see the same; else
// one entry per target.
std::map<int, Sample> PerTarget(const std::map<int, Sample>& byChannel) {
    const Sample& first = byChannel.begin()->second;
    if (std::all_of(byChannel.begin(), byChannel.end(),
                    [&](const auto& entry) { return SameTypeAndQuantity(entry.second, first); }))
        return {{NoTarget, first}};
    return byChannel;
}

const xmlChar* Xml(const char* text) {
    return reinterpret_cast<const xmlChar*>(text);
}

// What XML 1.0 can hold: UTF-8 without control characters other than tab and line ends, and
// without U+FFFE and U+FFFF. Anything else, say a file name in another encoding, becomes U+FFFD
// rather than a document no reader takes.
std::string XmlText(std::string_view text) {
    constexpr std::string_view Replacement = "\xEF\xBF\xBD";
    constexpr std::string_view NonCharacters[] = {"\xEF\xBF\xBE", "\xEF\xBF\xBF"};
    std::string xml = ValidUtf8(text);
    for (const std::string_view nonCharacter : NonCharacters)
        for (std::size_t at = 0; (at = xml.find(nonCharacter, at)) != std::string::npos;)
            xml.replace(at, nonCharacter.size(), Replacement);
    std::string clean;
    clean.reserve(xml.size());
    for (const char c : xml) {
        const bool control =
            static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r';
        clean += control ? std::string(Replacement) : std::string(1, c);
    }
    return clean;
}

// Appends what the writer flushes; the string grows geometrically, so a long run's document
// is written in linear time whatever the allocator does.
int AppendTo(void* text, const char* bytes, int length) {
    static_cast<std::string*>(text)->append(bytes, static_cast<std::size_t>(length));
    return length;
}

xmlTextWriterPtr TextWriterInto(std::string& text) {
    xmlOutputBufferPtr output = xmlOutputBufferCreateIO(AppendTo, nullptr, &text, nullptr);
    if (!output)
        return nullptr;
    xmlTextWriterPtr writer = xmlNewTextWriter(output);
    if (!writer)
        xmlOutputBufferClose(output);
    return writer;
}

class Writer {
  public:
    Writer() : writer_(TextWriterInto(text_), xmlFreeTextWriter) {
        Check(writer_ != nullptr);
        xmlTextWriterSetIndent(writer_.get(), 1);
        Check(xmlTextWriterStartDocument(writer_.get(), nullptr, "UTF-8", nullptr));
    }

    void Start(const char* name) { Check(xmlTextWriterStartElement(writer_.get(), Xml(name))); }
    void End() { Check(xmlTextWriterEndElement(writer_.get())); }
    // Every text reaches the document through XmlText.
    void Attribute(const char* name, const std::string& value) {
        Check(xmlTextWriterWriteAttribute(writer_.get(), Xml(name), Xml(XmlText(value).c_str())));
    }
    void Content(const std::string& text) {
        Check(xmlTextWriterWriteString(writer_.get(), Xml(XmlText(text).c_str())));
    }
    void Element(const char* name, const std::string& text) {
        Check(xmlTextWriterWriteElement(writer_.get(), Xml(name), Xml(XmlText(text).c_str())));
    }
    // <name id="id"/>: a reference to something declared above.
    void Reference(const char* name, const std::string& id) {
        Start(name);
        Attribute("id", id);
        End();
    }

    std::string Text() {
        Check(xmlTextWriterEndDocument(writer_.get()));
        writer_.reset(); // flushes the rest
        return std::move(text_);
    }

  private:
    static void Check(int result) {
        if (result < 0)
            throw ExportError("RDML document: memory ran out");
    }
    static void Check(bool ok) { Check(ok ? 0 : -1); }

    std::string text_;
    std::unique_ptr<xmlTextWriter, decltype(&xmlFreeTextWriter)> writer_;
};

// Only finite numbers reach the document: points that are not are left out, and a Cq or an
// efficiency is written only for a positive call or a usable curve.
class DocumentBuilder {
  public:
    DocumentBuilder(const PlateReport& report, const WellSeries& wells, const RunDescription& run)
        : report_(report), wells_(wells), run_(run) {}

    std::string Build() {
        writer_.Start("rdml");
        writer_.Attribute("xmlns", RdmlNamespace);
        writer_.Attribute("version", RdmlVersion);
        writer_.Element("dateMade", run_.dateMade);
        for (int channel : Channels())
            writer_.Reference("dye", DyeName(channel - 1));
        Samples();
        for (int channel : Channels())
            Target(channel);
        Experiment();
        writer_.End();
        return writer_.Text();
    }

  private:
    std::set<int> Channels() const {
        std::set<int> channels;
        for (const PlateRow& row : report_.rows)
            channels.insert(row.curve.channel);
        return channels;
    }

    void Samples() {
        std::map<std::string, std::map<int, Sample>> samples;
        for (const PlateRow& row : report_.rows)
            samples[row.sample.name].emplace(row.curve.channel, row.sample);
        for (const auto& [name, byChannel] : samples) {
            writer_.Start("sample");
            writer_.Attribute("id", name);
            const std::map<int, Sample> written = PerTarget(byChannel);
            // Named, as clang captures no structured binding in a lambda.
            for (const auto& entry : written) {
                const SampleType type = entry.second.type;
                ForTarget("type", entry.first, [&] { writer_.Content(SampleTypeCode(type)); });
            }
            for (const auto& entry : written)
                if (const std::optional<double> quantity = entry.second.quantity)
                    ForTarget("quantity", entry.first, [&] {
                        writer_.Element("value", ShortestText(*quantity));
                        writer_.Element("unit", QuantityUnit);
                    });
            writer_.End();
        }
    }

    // The plate's target of the channel (0-3), else the dye's name.
    std::string TargetId(int channel) const {
        const std::string& target = report_.targets.at(static_cast<std::size_t>(channel));
        return target.empty() ? DyeName(channel) : target;
    }

    // <name targetId="target">...</name>, or without the attribute for every target.
    template <typename Fill> void ForTarget(const char* name, int channel, Fill&& fill) {
        writer_.Start(name);
        if (channel != NoTarget)
            writer_.Attribute("targetId", TargetId(channel - 1));
        fill();
        writer_.End();
    }

    void Target(int channel) {
        writer_.Start("target");
        writer_.Attribute("id", TargetId(channel - 1));
        writer_.Element("type", TargetType);
        for (const ChannelCurve& fitted : report_.curves)
            if (fitted.channel == channel && fitted.unusable.empty()) {
                writer_.Element("amplificationEfficiencyMethod", EfficiencyMethod);
                // The format counts efficiency as the fold increase per cycle.
                writer_.Element("amplificationEfficiency",
                                ShortestText(1 + fitted.curve.efficiency));
            }
        writer_.Reference("dyeId", DyeName(channel - 1));
        writer_.End();
    }

    void Experiment() {
        writer_.Start("experiment");
        writer_.Attribute("id", ExperimentId);
        writer_.Start("run");
        writer_.Attribute("id", run_.id);
        writer_.Element("instrument", run_.instrument);
        writer_.Start("dataCollectionSoftware");
        writer_.Element("name", run_.software);
        writer_.Element("version", run_.version);
        writer_.End();
        writer_.Element("cqDetectionMethod", CqMethod);
        PcrFormat();
        writer_.Element("runDate", run_.runDate);
        Reacts();
        writer_.End();
        writer_.End();
    }

    // The wells in a row, numbered as the program numbers them.
    void PcrFormat() {
        writer_.Start("pcrFormat");
        writer_.Element("rows", std::to_string(run_.nWells));
        writer_.Element("columns", "1");
        writer_.Element("rowLabel", PositionLabel);
        writer_.Element("columnLabel", PositionLabel);
        writer_.End();
    }

    void Reacts() {
        int openWell = 0;
        for (const PlateRow& row : report_.rows) {
            if (row.curve.well != openWell) {
                if (openWell != 0)
                    writer_.End();
                openWell = row.curve.well;
                writer_.Start("react");
                writer_.Attribute("id", std::to_string(openWell));
                writer_.Reference("sample", row.sample.name);
            }
            Data(row);
        }
        if (openWell != 0)
            writer_.End();
    }

    void Data(const PlateRow& row) {
        const int channel = row.curve.channel - 1;
        const int well = row.curve.well - 1;
        writer_.Start("data");
        writer_.Reference("tar", TargetId(channel));
        const std::vector<double> values = NormalisedValues(wells_, channel, well);
        // A run is an amplification run or a melt run, and gives only its own points.
        if (row.curve.melt)
            MeltPoints(wells_.Temperatures(channel + 1), values);
        else
            AmplificationPoints(row.curve, values);
        writer_.End();
    }

    void AmplificationPoints(const CurveRow& curve, const std::vector<double>& values) {
        if (curve.positive)
            writer_.Element("cq", ShortestText(curve.ct));
        // Entry 0 repeats the first capture, which is entry 1.
        for (std::size_t i = 1; i < values.size(); ++i)
            if (std::isfinite(values[i]))
                Point("adp", "cyc", static_cast<double>(i), values[i]);
    }

    // Each temperature once: the format wants them unique, as single-precision numbers.
    void MeltPoints(const WellSeries::List& temperatures, const std::vector<double>& values) {
        if (temperatures.size() != values.size())
            return;
        std::set<float> written;
        for (std::size_t i = 1; i < values.size(); ++i)
            if (std::isfinite(values[i]) && std::isfinite(temperatures[i]) &&
                written.insert(static_cast<float>(temperatures[i])).second)
                Point("mdp", "tmp", temperatures[i], values[i]);
    }

    void Point(const char* name, const char* abscissa, double x, double fluorescence) {
        writer_.Start(name);
        writer_.Element(abscissa, ShortestText(x));
        writer_.Element("fluor", ShortestText(fluorescence));
        writer_.End();
    }

    const PlateReport& report_;
    const WellSeries& wells_;
    const RunDescription& run_;
    Writer writer_;
};

} // namespace

std::string RdmlDocument(const PlateReport& report, const WellSeries& wells,
                         const RunDescription& run) {
    return DocumentBuilder(report, wells, run).Build();
}

} // namespace tavrion
