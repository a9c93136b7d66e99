/*
 * Writes experiment settings and data as one line of JSON and reads them back. For texts and
 * switches both directions walk the same tables of keys and pointers into the settings, so an
 * entry added there is written and read alike. Writing renders the settings member by member into
 * a map of texts, lets the data lists join it and strings the map together. Reading parses the
 * object, fills the settings while noting what is missing or does not fit, and takes the data
 * last; a refusal there discards the settings again.
 */
#include "thermal/configuration/ExperimentJson.h"

#include <cmath>
#include <memory>
#include <sstream>
#include <utility>

#include <json/reader.h>
#include <json/writer.h>

#include "common/TextFormat.h"
#include "thermal/configuration/ExperimentData.h"
#include "thermal/configuration/ExperimentPlate.h"
#include "thermal/configuration/JsonMembers.h"

namespace tavrion {

namespace {

using PF = ProtocolField;

// The text members in the order the reader takes them: a missing one takes the text read
// just before it.
template <class Settings> auto TextMembers(Settings& s) {
    using Text = decltype(&s.intTimeText[0]);
    // The entries point into s, so s must outlive the table. A const s yields pointers to const,
    // which lets the writer share the table with the reader.
    auto& p = s.protocol;
    return std::array<std::pair<const char*, Text>, 28>{{
        {"PiTemp", &p[PF::HotLidTemp]},       {"DenTemp", &p[PF::DenTemp]},
        {"DenTime", &p[PF::DenTime]},         {"DenRamp", &p[PF::DenRamp]},
        {"AnnTemp", &p[PF::AnnTemp]},         {"AnnTime", &p[PF::AnnTime]},
        {"AnnRamp", &p[PF::AnnRamp]},         {"AnnTemp2", &p[PF::Ann2Temp]},
        {"AnnTime2", &p[PF::Ann2Time]},       {"AnnRamp2", &p[PF::Ann2Ramp]},
        {"ExtTemp", &p[PF::ExtTemp]},         {"ExtTime", &p[PF::ExtTime]},
        {"ExtRamp", &p[PF::ExtRamp]},         {"InitDenTemp", &p[PF::InitDenTemp]},
        {"InitDenTime", &p[PF::InitDenTime]}, {"HoldTemp", &p[PF::HoldTemp]},
        {"HoldTime", &p[PF::HoldTime]},       {"ANNCycle", &p[PF::Cycles]},
        {"IntTime1", &s.intTimeText[0]},      {"IntTime2", &s.intTimeText[1]},
        {"IntTime3", &s.intTimeText[2]},      {"IntTime4", &s.intTimeText[3]},
        {"OverTime", &p[PF::OverHeatTime]},   {"OverTemp", &p[PF::OverHeatTemp]},
        {"OverTime2", &p[PF::OverCoolTime]},  {"OverTemp2", &p[PF::OverCoolTemp]},
        {"MeltStart", &p[PF::MeltStart]},     {"MeltEnd", &p[PF::MeltEnd]},
    }};
}

// The order counts here too: a missing switch takes the one before it, so a file with just
// "EnAnn2" at 1 turns all three on.
template <class Settings> auto SwitchMembers(Settings& s) {
    using Switch = decltype(&s.switches.MaxRamp);
    return std::array<std::pair<const char*, Switch>, 3>{{
        {"EnAnn2", &s.switches.Annealing2Enabled},
        {"EnExt", &s.switches.ExtensionEnabled},
        {"MaxRamp", &s.switches.MaxRamp},
    }};
}

constexpr std::array<const char*, 4> ThresholdKeys{"LogThreshold1", "LogThreshold2",
                                                   "LogThreshold3", "LogThreshold4"};

// The analysis takes a threshold beyond its range as the nearer end; a file's is said so.
void NoteThresholdOutOfRange(const JsonMembers& members, const char* key, double fraction) {
    if (fraction >= LowestThresholdFraction && fraction <= HighestThresholdFraction)
        return;
    const double used =
        fraction < LowestThresholdFraction ? LowestThresholdFraction : HighestThresholdFraction;
    members.Ignore(Format("\"%s\" %g is outside %g to %g, so the curves use %g", key, fraction,
                          LowestThresholdFraction, HighestThresholdFraction, used));
}

Json::Value SettingsObject(const ExperimentSettings& settings) {
    Json::Value object(Json::objectValue);
    for (const auto& [key, text] : TextMembers(settings))
        object[key] = *text;
    // Numbers rather than JSON booleans, because the reader takes switches through Integer, which
    // does not accept a boolean.
    for (const auto& [key, on] : SwitchMembers(settings))
        object[key] = *on ? 1 : 0;
    for (std::size_t c = 0; c < ThresholdKeys.size(); ++c)
        object[ThresholdKeys[c]] = static_cast<double>(settings.thresholdFraction[c]);
    object["GainMode"] = settings.gainMode;
    object[ChannelMaskMemberName] = settings.channelMask;
    // A blank plate and an empty archive are left out; reading gives the same values back when the
    // members are absent.
    if (!settings.plate.IsBlank())
        object[PlateMemberName] = PlateObject(settings.plate);
    if (!settings.archive.empty())
        object[ArchiveMemberName] = settings.archive;
    return object;
}

MemberTexts SettingsTexts(const ExperimentSettings& settings) {
    // No indentation renders every value compactly on one line. One writer and one stream
    // serve every member: each of their own would cost more than the value it writes.
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    const std::unique_ptr<Json::StreamWriter> writer(builder.newStreamWriter());
    std::ostringstream written;
    const Json::Value object = SettingsObject(settings);
    MemberTexts members;
    for (const std::string& key : object.getMemberNames()) {
        // Empties the shared stream; without this each member would also carry the text of those
        // before it.
        written.str({});
        writer->write(object[key], &written);
        members[key] = written.str();
    }
    return members;
}

void ReadSettings(const JsonMembers& members, ExperimentReading& reading) {
    ExperimentSettings& settings = reading.settings.emplace();
    std::string text;
    for (const auto& [key, target] : TextMembers(settings)) {
        // Has looks at the key alone, so a member of the wrong type is not listed as missing; Text
        // notes it as ignored, and it takes the previous text all the same.
        if (!members.Has(key))
            reading.missing.emplace_back(key);
        *target = text = members.Text(key, text);
    }
    int on = 0;
    for (const auto& [key, target] : SwitchMembers(settings))
        *target = (on = members.Integer(key, on)) != 0;
    // Thresholds before the first given one become 1, later gaps repeat the last given: with just
    // "LogThreshold2" at 0.5, channel 1 gets 1 and channels 2 to 4 get 0.5.
    double fraction = 1.0;
    for (std::size_t c = 0; c < ThresholdKeys.size(); ++c) {
        // NaN, which no JSON number is, marks a threshold the file does not give.
        const double given = members.Number(ThresholdKeys[c], std::nan(""));
        if (!std::isnan(given)) {
            // Narrowed before the range check, so that the check sees the value that is stored. A
            // number beyond the float range becomes an infinity here, which keeps the cast below
            // defined. The fraction is stored unclamped; being out of range just adds a note.
            fraction = SinglePrecision(given);
            NoteThresholdOutOfRange(members, ThresholdKeys[c], fraction);
        }
        settings.thresholdFraction[c] = static_cast<float>(fraction);
    }
    settings.gainMode = members.Integer("GainMode", 0);
    if (!members.Has(ChannelMaskMemberName))
        reading.missing.emplace_back(ChannelMaskMemberName);
    // The gain mode has to be read first, since it stands in for a missing mask: gain mode 1 then
    // gives mask 1.
    const int mask = members.Integer(ChannelMaskMemberName, settings.gainMode);
    // Surplus bits are noted and dropped, not refused: a mask of 31 is kept as 15.
    if ((mask & ~0x0F) != 0)
        members.Ignore(std::string("\"") + ChannelMaskMemberName + "\" bits above channel 4");
    settings.channelMask = static_cast<std::uint8_t>(mask & 0x0F);
    settings.plate = ReadPlate(members);
    settings.archive = members.Text(ArchiveMemberName, {});
}

// jsoncpp's own settings, but a member given twice is refused: which one is meant cannot be told.
Json::CharReaderBuilder ReaderSettings() {
    Json::CharReaderBuilder builder;
    builder["rejectDupKeys"] = true;
    return builder;
}

// "member "PiTemp" is given twice" when that is what the reader refused; empty otherwise.
std::string DuplicateMember(const std::string& errors) {
    // This relies on the wording of jsoncpp's error message. Should it not match, the result is
    // empty and the file counts as no JSON object instead of a refused one.
    constexpr std::string_view Said = "Duplicate key: '";
    const std::size_t at = errors.find(Said);
    if (at == std::string::npos)
        return {};
    const std::size_t name = at + Said.size();
    const std::size_t end = errors.find('\n', name);
    // Takes the rest of the message's line and cuts it at the last quote, not the first, so a
    // member name that holds an apostrophe stays whole.
    const std::string quoted = errors.substr(name, end == std::string::npos ? end : end - name);
    return "member \"" + quoted.substr(0, quoted.rfind('\'')) + "\" is given twice";
}

std::optional<Json::Value> ParseObject(std::string_view text, std::string& refused) {
    // Its settings are a JSON object of their own: built once, not for every file.
    static const Json::CharReaderBuilder builder = ReaderSettings();
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string errors;
    try {
        // A valid text whose root is an array or a number falls through as well, with no errors,
        // so `refused` stays empty for it.
        if (reader->parse(text.data(), text.data() + text.size(), &root, &errors) &&
            root.isObject())
            return root;
    } catch (const Json::Exception&) {
        // Nesting deeper than the reader allows: not a file of ours.
    }
    refused = DuplicateMember(errors);
    return std::nullopt;
}

} // namespace

// Finds the key by address: the table is laid over a temporary settings object, and the entry
// pointing at this field's text has the name. A field the table does not list gives an empty name.
std::string ProtocolMemberName(ProtocolField field) {
    ExperimentSettings settings;
    for (const auto& [key, text] : TextMembers(settings))
        if (text == &settings.protocol[field])
            return key;
    return {};
}

std::string IntTimeMemberName(int channel) {
    ExperimentSettings settings;
    // Channel 0 wraps round to the largest index and channel 5 becomes 4; the bound check in the
    // loop turns both away before the array is indexed, and the name is empty.
    const std::size_t index = static_cast<std::size_t>(channel - 1);
    for (const auto& [key, text] : TextMembers(settings))
        if (index < settings.intTimeText.size() && text == &settings.intTimeText[index])
            return key;
    return {};
}

std::string FormatExperiment(const ExperimentSettings& settings, const WellSeries* data,
                             int nWells) {
    // The map sorts by key, so the data members land among the settings, "FData" ahead of
    // "GainMode".
    MemberTexts members = SettingsTexts(settings);
    if (data != nullptr)
        AddExperimentData(members, *data, nWells);
    std::string text = "{";
    for (const auto& [key, value] : members) {
        // Before the first member the text is just the brace, so a longer one needs a comma.
        text += text.size() > 1 ? "," : "";
        text += Json::valueToQuotedString(key.c_str()) + ":" + value;
    }
    return text + "}\n";
}

ExperimentReading ParseExperiment(std::string_view text, WellSeries& wells) {
    ExperimentReading reading;
    const std::optional<Json::Value> object = ParseObject(text, reading.refused);
    if (!object)
        return reading;
    // Holds references to the object and to the list of notes, so both must stay in place while
    // members are read.
    const JsonMembers members(*object, reading.ignored);
    ReadSettings(members, reading);
    // The data are checked in full before the first list is appended, which is why a refusal
    // leaves `wells` untouched.
    reading.refused = ReadExperimentData(members, wells);
    // Returns the reason alone: settings, notes and missing keys gathered so far are dropped.
    if (!reading.refused.empty())
        return {std::nullopt, {}, {}, reading.refused};
    return reading;
}

} // namespace tavrion
