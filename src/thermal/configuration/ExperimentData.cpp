#include "thermal/configuration/ExperimentData.h"

#include "thermal/configuration/ExperimentJson.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>

#include "common/NumberText.h"

#include <json/writer.h>

namespace tavrion {

namespace {

using List = WellSeries::List;

// The elements of a JSON array as text; "[]" when there are none.
class ArrayText {
  public:
    void Add(const std::string& element) {
        text_ += text_.empty() ? "[" : ",";
        text_ += element;
    }
    std::string Close() const { return text_.empty() ? "[]" : text_ + "]"; }

  private:
    std::string text_;
};

// A size array and its data array.
struct ListArrays {
    ArrayText sizes;
    ArrayText elements;

    void Add(const List& list, bool narrow) {
        sizes.Add(Json::valueToString(static_cast<Json::LargestUInt>(list.size())));
        for (double value : list)
            elements.Add(Json::valueToString(narrow ? SinglePrecision(value) : value));
    }
    void Put(MemberTexts& members, const std::string& key) const {
        members[key + "sz"] = sizes.Close();
        members[key] = elements.Close();
    }
};

void AddChannelLists(MemberTexts& members, const char* key, const WellSeries& wells,
                     const List& (WellSeries::*list)(int) const) {
    ListArrays arrays;
    for (int channel = 1; channel <= WellSeries::Channels; ++channel)
        arrays.Add((wells.*list)(channel), false);
    arrays.Put(members, key);
}

// A size array and the data array whose entries it counts, list after list.
struct DataLists {
    const Json::Value& sizes;
    const Json::Value& elements;
    const char* key;
};

// Counts that are no whole numbers, or that do not add up to the entries the data hold, would
// shift every later list onto another's values: the file is refused instead.
std::string CountProblem(const DataLists& lists) {
    const std::string sizes = "\"" + std::string(lists.key) + "sz\"";
    const std::string mismatch = "the counts of " + sizes + " do not add up to the " +
                                 std::to_string(lists.elements.size()) + " entries of \"" +
                                 lists.key + "\"";
    const std::uint64_t held = lists.elements.size();
    std::uint64_t counted = 0; // never beyond `held`
    for (const Json::Value& size : lists.sizes) {
        if (!size.isUInt64())
            return sizes + " holds an entry that is no count";
        if (size.asUInt64() > held - counted)
            return mismatch;
        counted += size.asUInt64();
    }
    return counted == held ? std::string() : mismatch;
}

// An entry as the file writes it: 1e+308, "abc", null.
std::string JsonText(const Json::Value& entry) {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    return Json::writeString(builder, entry);
}

// A list read around an entry that is no number, or a number no capture gives, would show a
// curve that was never captured: the file is refused, naming the entry.
std::string EntryProblem(const DataLists& lists, double largest) {
    for (Json::ArrayIndex i = 0; i < lists.elements.size(); ++i) {
        const Json::Value& entry = lists.elements[i];
        const std::string named =
            "\"" + std::string(lists.key) + "\"[" + std::to_string(i) + "] is " + JsonText(entry);
        if (!entry.isNumeric())
            return named + ": not a number";
        if (!std::isfinite(entry.asDouble()) || std::abs(entry.asDouble()) > largest)
            return named + ": more than " + ShortestText(largest) + " in size, beyond any capture";
    }
    return {};
}

// One running position through a data array whose counts add up, shared by the lists its size
// array describes. The values are kept in single precision, as captured; factors and
// temperatures in full.
class ListReader {
  public:
    ListReader(const JsonMembers& members, const DataLists& lists, bool narrow)
        : members_(members), lists_(lists), narrow_(narrow) {}

    Json::ArrayIndex Lists() const { return lists_.sizes.size(); }
    // The next list: appended to `target`, or passed over when there is no room for it.
    void Next(Json::ArrayIndex sizeIndex, List* target);
    void ReportProblems() const;

  private:
    double Element(std::uint64_t index) const;

    const JsonMembers& members_;
    const DataLists& lists_;
    bool narrow_;
    std::uint64_t position_ = 0;
    bool cut_ = false;
};

void ListReader::Next(Json::ArrayIndex sizeIndex, List* target) {
    const std::uint64_t count = lists_.sizes[sizeIndex].asUInt64();
    if (target != nullptr) {
        const std::uint64_t taken = std::min(count, MaxEntriesPerList);
        cut_ = cut_ || taken < count;
        target->reserve(target->size() + taken);
        for (std::uint64_t i = 0; i < taken; ++i)
            target->push_back(Element(position_ + i));
    }
    position_ += count;
}

double ListReader::Element(std::uint64_t index) const {
    const double value = lists_.elements[static_cast<Json::ArrayIndex>(index)].asDouble();
    return narrow_ ? SinglePrecision(value) : value;
}

void ListReader::ReportProblems() const {
    const std::string key = lists_.key;
    if (cut_)
        members_.Ignore("\"" + key + "\" entries beyond " + std::to_string(MaxEntriesPerList) +
                        " in one list");
}

void ReadValueLists(const JsonMembers& members, const DataLists& lists, WellSeries& wells) {
    ListReader reader(members, lists, true);
    const Json::ArrayIndex wellsPerChannel = reader.Lists() / WellSeries::Channels;
    for (int channel = 1; channel <= WellSeries::Channels; ++channel)
        for (Json::ArrayIndex well = 0; well < wellsPerChannel; ++well)
            reader.Next((channel - 1) * wellsPerChannel + well,
                        well < WellSeries::Wells ? &wells.Values(channel, static_cast<int>(well))
                                                 : nullptr);
    reader.ReportProblems();
    if (wellsPerChannel > WellSeries::Wells)
        members.Ignore("wells 17 to " + std::to_string(wellsPerChannel) + " of every channel");
}

// One list per channel: the factor or the temperature lists.
void ReadChannelLists(const JsonMembers& members, const DataLists& lists, WellSeries& wells,
                      List& (WellSeries::*list)(int)) {
    ListReader reader(members, lists, false);
    for (Json::ArrayIndex index = 0; index < reader.Lists(); ++index) {
        const int channel = static_cast<int>(index) + 1;
        reader.Next(index, channel <= WellSeries::Channels ? &(wells.*list)(channel) : nullptr);
    }
    reader.ReportProblems();
    if (reader.Lists() > WellSeries::Channels)
        members.Ignore(std::string("\"") + lists.key + "\" lists 5 to " +
                       std::to_string(reader.Lists()));
}

} // namespace

void AddExperimentData(MemberTexts& members, const WellSeries& wells, int nWells) {
    ListArrays values;
    const int wellCount = std::clamp(nWells, 0, WellSeries::Wells);
    for (int channel = 1; channel <= WellSeries::Channels; ++channel)
        for (int well = 0; well < wellCount; ++well)
            values.Add(wells.Values(channel, well), true);
    values.Put(members, "FData");
    AddChannelLists(members, "IFact", wells, &WellSeries::Factors);
    AddChannelLists(members, "MTemp", wells, &WellSeries::Temperatures);
}

std::string ReadExperimentData(const JsonMembers& members, WellSeries& wells) {
    const Json::Value none(Json::arrayValue);
    const DataLists values{members.Array("FDatasz", none), members.Array("FData", none), "FData"};
    const DataLists factors{members.Array("IFactsz", none), members.Array("IFact", none), "IFact"};
    // A file without temperatures takes the factor lists for them.
    const DataLists temperatures{members.Array("MTempsz", factors.sizes),
                                 members.Array("MTemp", factors.elements), "MTemp"};
    for (const DataLists* lists : {&values, &factors, &temperatures})
        if (std::string problem = CountProblem(*lists); !problem.empty())
            return problem;
    const double anyFinite = std::numeric_limits<double>::max();
    for (const auto& [lists, largest] :
         {std::pair{&values, WellSeries::LargestValue}, std::pair{&factors, anyFinite},
          std::pair{&temperatures, anyFinite}})
        if (std::string problem = EntryProblem(*lists, largest); !problem.empty())
            return problem;
    if (values.sizes.size() % WellSeries::Channels != 0)
        return "\"FDatasz\" holds " + std::to_string(values.sizes.size()) +
               " counts, not the same number for each of the 4 channels";
    ReadValueLists(members, values, wells);
    ReadChannelLists(members, factors, wells, &WellSeries::Factors);
    ReadChannelLists(members, temperatures, wells, &WellSeries::Temperatures);
    return {};
}

} // namespace tavrion
