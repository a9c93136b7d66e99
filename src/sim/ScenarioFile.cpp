/*
 * Turns JSON text into a PlateScenario, collecting faults instead of stopping at the first.
 * LoadPlateScenario picks the source, ReadScenarioFile fetches a file's text, and
 * ReadPlateScenario parses it and reads the root and each well entry through MemberReader objects
 * that share one ProblemNotes. A faulty value costs its member or its well entry; text that is no
 * JSON object clears the document flag, and ReadScenarioFile then puts the built-in plate in its
 * place. That plate is itself read by ReadPlateScenario, from compiled-in text.
 */
#include "sim/ScenarioFile.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <optional>

#include <json/reader.h>
#include <json/value.h>

#include "common/RegularFile.h"
#include "common/TextConversion.h"

namespace tavrion::sim {

namespace {

// Far above any plate: 64 wells take about 8 kB.
constexpr std::size_t MaxScenarioFileBytes = 1024 * 1024;
constexpr std::size_t MaxProblems = 20;
constexpr std::string_view BuiltInInstead = "the built-in plate is used instead";

// The problems of a file, the first MaxProblems in full: a file of a million faulty entries
// must not give a million lines.
class ProblemNotes {
  public:
    // Past the limit a problem is only counted, so memory stays bounded too.
    void Add(std::string problem) {
        if (kept_.size() < MaxProblems)
            kept_.push_back(std::move(problem));
        else
            ++more_;
    }

    std::size_t Count() const { return kept_.size() + more_; }

    // Hands the lines over and leaves the notes spent, so Count has to be asked first. With 25
    // problems it gives 21 lines, the last saying "and 5 more".
    std::vector<std::string> Take(const std::string& name) {
        if (more_ > 0)
            kept_.push_back(name + ": ... and " + std::to_string(more_) + " more");
        return std::move(kept_);
    }

  private:
    std::vector<std::string> kept_;
    std::size_t more_ = 0;
};

// Reads the members of one JSON object, noting every problem under `where` ("Scenario.json"
// or "Scenario.json, wells[2]").
class MemberReader {
  public:
    // The object must be a JSON object, which callers check beforehand. An unknown member is
    // noted, but the known ones are still read.
    MemberReader(const Json::Value& object, std::string where, ProblemNotes& problems,
                 std::initializer_list<const char*> known)
        : object_(object), where_(std::move(where)), problems_(problems) {
        for (const std::string& name : object.getMemberNames()) {
            if (std::none_of(known.begin(), known.end(), [&](const char* k) { return name == k; }))
                Note("unknown member \"" + name + "\"");
        }
    }

    void Note(const std::string& problem) const { problems_.Add(where_ + ": " + problem); }

    // A finite number; a missing member gives nothing without a problem.
    std::optional<double> Number(const char* key) const {
        const Json::Value* member = Find(key);
        if (member == nullptr)
            return std::nullopt;
        // The type is tested first because asDouble throws on a value it cannot convert, such as
        // an object.
        if (!member->isNumeric() || !std::isfinite(member->asDouble())) {
            Note(Quoted(key) + " is not a number");
            return std::nullopt;
        }
        return member->asDouble();
    }

    // A whole number within [low, high] (which lie within the 64-bit range).
    std::optional<long long> Whole(const char* key, long long low, long long high) const {
        const Json::Value* member = Find(key);
        if (member == nullptr)
            return std::nullopt;
        // isInt64 also accepts a real without a fraction, so 3.0 passes as 3 while 3.5 is refused.
        // It comes first because asLargestInt throws when the value does not fit.
        if (!member->isInt64() || member->asLargestInt() < low || member->asLargestInt() > high) {
            Note(Quoted(key) + " is not a whole number from " + std::to_string(low) + " to " +
                 std::to_string(high));
            return std::nullopt;
        }
        return member->asLargestInt();
    }

    // Gives a null pointer for a missing member, so callers can tell absent from faulty.
    const Json::Value* Find(const char* key) const {
        return object_.find(key, key + std::char_traits<char>::length(key));
    }

    static std::string Quoted(const char* key) { return std::string("\"") + key + "\""; }

  private:
    // Object and notes are held by reference, so both must outlive the reader.
    const Json::Value& object_;
    std::string where_;
    ProblemNotes& problems_;
};

// A number member that must lie above (or from) a bound; otherwise it keeps `value`.
void ReadBounded(const MemberReader& members, const char* key, double bound, bool strictly,
                 double& value) {
    const auto number = members.Number(key);
    if (!number)
        return;
    // A bound of 0 refuses 0 itself only when strictly is set: melt_width is a divisor and may not
    // be 0, while a noise of 0 is fine.
    if (*number < bound || (strictly && *number == bound)) {
        members.Note(MemberReader::Quoted(key) +
                     (strictly ? " must be above " : " cannot be below ") +
                     std::to_string(static_cast<int>(bound)));
        return;
    }
    value = *number;
}

// A missing or faulty member leaves the default already in the variable.
void ReadNumber(const MemberReader& members, const char* key, double& value) {
    value = members.Number(key).value_or(value);
}

// Turns the file's 1-based number into a 0-based index. Unlike the optional members, a missing one
// is noted here, since the entry has no place without it.
std::optional<int> WellIndex(const MemberReader& members, const char* key, int count) {
    if (members.Find(key) == nullptr) {
        members.Note(MemberReader::Quoted(key) + " is missing");
        return std::nullopt;
    }
    const auto number = members.Whole(key, 1, count);
    return number ? std::optional<int>(static_cast<int>(*number - 1)) : std::nullopt;
}

void ReadWell(const Json::Value& entry, const std::string& where, PlateScenario& scenario,
              ProblemNotes& problems) {
    if (!entry.isObject()) {
        problems.Add(where + ": not an object");
        return;
    }
    const MemberReader members(
        entry, where, problems,
        {"channel", "well", "baseline", "amplitude", "midpoint", "slope", "tm", "melt_width"});
    // Both are read before either is tested, so an entry with two bad numbers reports both.
    const auto channel = WellIndex(members, "channel", ScenarioChannels);
    const auto well = WellIndex(members, "well", ScenarioWells);
    if (!channel || !well)
        return;
    auto& slot =
        scenario.wells[static_cast<std::size_t>(*channel)][static_cast<std::size_t>(*well)];
    // The first entry for a well wins; a later one is noted and its curve members are not read.
    if (slot) {
        members.Note("channel " + std::to_string(*channel + 1) + " well " +
                     std::to_string(*well + 1) + " was given before; this entry is left out");
        return;
    }
    WellCurve curve;
    ReadNumber(members, "baseline", curve.baseline);
    ReadNumber(members, "amplitude", curve.amplitude);
    ReadNumber(members, "midpoint", curve.midpoint);
    ReadNumber(members, "slope", curve.slope);
    curve.tm = members.Number("tm");
    ReadBounded(members, "melt_width", 0.0, true, curve.meltWidth);
    // Stored even if some curve members were faulty; those hold the WellCurve defaults, and tm
    // stays unset.
    slot = curve;
}

Json::CharReaderBuilder StrictBuilder() {
    Json::CharReaderBuilder builder;
    Json::CharReaderBuilder::strictMode(&builder.settings_);
    return builder;
}

// Strict JSON; nesting deeper than the parser allows is no plate either.
bool Parse(std::string_view text, Json::Value& root, std::string& error) {
    // Its settings are a JSON object of their own: built once, not for every file.
    static const Json::CharReaderBuilder builder = StrictBuilder();
    const std::unique_ptr<Json::CharReader> parser(builder.newCharReader());
    // The parser throws when nesting passes its stack limit; catching that makes it an ordinary
    // parse failure with a message.
    try {
        return parser->parse(text.data(), text.data() + text.size(), &root, &error);
    } catch (const Json::Exception& exception) {
        error = exception.what();
        return false;
    }
}

void ReadMembers(const Json::Value& root, const std::string& name, PlateScenario& scenario,
                 ProblemNotes& problems) {
    const MemberReader members(root, name, problems, {"seed", "noise", "wells"});
    // The range check makes the cast lossless; a missing or faulty seed becomes 0.
    scenario.seed = static_cast<std::uint32_t>(members.Whole("seed", 0, 0xFFFFFFFFLL).value_or(0));
    ReadBounded(members, "noise", 0.0, false, scenario.noise);
    const Json::Value* wells = members.Find("wells");
    if (wells != nullptr && !wells->isArray()) {
        members.Note("\"wells\" is not an array");
        return;
    }
    // Entries are numbered from 0 in the notes, so the first is wells[0], though the channel and
    // well numbers inside start at 1.
    for (Json::ArrayIndex i = 0; wells != nullptr && i < wells->size(); ++i)
        ReadWell((*wells)[i], name + ", wells[" + std::to_string(i) + "]", scenario, problems);
}

ScenarioReading ReadScenarioFile(const std::filesystem::path& path) {
    const LimitedFileText file = ReadRegularFile(path, MaxScenarioFileBytes);
    const bool read = file.problem == FileProblem::None;
    ScenarioReading reading;
    if (read)
        reading = ReadPlateScenario(file.text, path.string());
    else {
        reading.problems.push_back(path.string() + ": " + DescribeFileProblem(file.problem));
        reading.problemCount = 1;
    }
    // A file that could not be read leaves the flag at its default of true, so the read result has
    // to be combined with it.
    reading.document = read && reading.document;
    if (!reading.document) {
        reading.scenario = BuiltInPlateScenario();
        // Added last and left out of problemCount: the cause stays in front, where ProblemLine and
        // Refusal take it.
        reading.problems.push_back(path.string() + ": " + std::string(BuiltInInstead));
    }
    return reading;
}

} // namespace

std::string ScenarioReading::ProblemLine() const {
    if (problems.empty())
        return {};
    // Adds the fallback notice itself because it quotes only the first problem.
    if (!document)
        return problems.front() + "; " + std::string(BuiltInInstead);
    if (problemCount <= 1)
        return problems.front();
    return problems.front() + " (and " + std::to_string(problemCount - 1) + " more)";
}

ScenarioReading ReadPlateScenario(std::string_view text, const std::string& name) {
    ScenarioReading reading;
    Json::Value root;
    std::string error;
    // Valid JSON such as an array also ends here, with no parser error to append. The scenario
    // stays empty; putting in a substitute is left to the caller.
    if (!Parse(text, root, error) || !root.isObject()) {
        reading.document = false;
        reading.problems.push_back(name + ": not a plate scenario (a JSON object is expected)" +
                                   (error.empty() ? std::string() : ": " + OneLine(error)));
        reading.problemCount = 1;
        return reading;
    }
    ProblemNotes problems;
    ReadMembers(root, name, reading.scenario, problems);
    reading.problemCount = problems.Count();
    reading.problems = problems.Take(name);
    return reading;
}

const PlateScenario& BuiltInPlateScenario() {
    // Parsed once, on the first call, and shared by reference afterwards; problems found in the
    // text are not passed on.
    static const PlateScenario plate =
        ReadPlateScenario(BuiltInScenarioText(), std::string(DefaultScenarioFileName)).scenario;
    return plate;
}

ScenarioReading LoadPlateScenario(const std::filesystem::path& file,
                                  const std::filesystem::path& workFolder) {
    // A file given by the caller is read without an existence test, so a missing one is reported
    // as a problem, whereas a missing default file is passed over silently.
    if (!file.empty())
        return ReadScenarioFile(file);
    const std::filesystem::path inFolder = workFolder / DefaultScenarioFileName;
    std::error_code error;
    // With the error code overload a failed lookup counts as absent instead of throwing.
    if (std::filesystem::exists(inFolder, error))
        return ReadScenarioFile(inFolder);
    return {BuiltInPlateScenario(), {}, 0, true};
}

} // namespace tavrion::sim
