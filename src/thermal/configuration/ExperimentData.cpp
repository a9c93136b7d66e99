#include "thermal/configuration/ExperimentData.h"

#include "thermal/configuration/ExperimentJson.h"

#include <algorithm>
#include <cstdint>
#include <string>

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

// One running position through a data array, shared by the lists its size array describes.
// The values are kept in single precision, as captured; factors and temperatures in full.
class ListReader {
  public:
    ListReader(const JsonMembers& members, const Json::Value& sizes, const Json::Value& elements,
               const char* key, bool narrow)
        : members_(members), sizes_(sizes), elements_(elements), key_(key), narrow_(narrow) {}

    Json::ArrayIndex Lists() const { return sizes_.size(); }
    // The next list: appended to `target`, or passed over when there is no room for it.
    void Next(Json::ArrayIndex sizeIndex, List* target);
    void ReportProblems() const;

  private:
    std::uint64_t Count(const Json::Value& size);
    double Element(std::uint64_t index);

    const JsonMembers& members_;
    const Json::Value& sizes_;
    const Json::Value& elements_;
    std::string key_;
    bool narrow_;
    std::uint64_t position_ = 0;
    bool badCounts_ = false;
    bool badElements_ = false;
    bool cut_ = false;
    std::uint64_t missing_ = 0;
};

void ListReader::Next(Json::ArrayIndex sizeIndex, List* target) {
    const std::uint64_t count = Count(sizes_[sizeIndex]);
    // A file cut short: what its sizes count beyond its elements is left out, not made up.
    const std::uint64_t held = elements_.size() > position_ ? elements_.size() - position_ : 0;
    const std::uint64_t present = std::min(count, held);
    missing_ += count - present;
    if (target != nullptr) {
        const std::uint64_t taken = std::min(present, MaxEntriesPerList);
        cut_ = cut_ || taken < present;
        target->reserve(target->size() + taken);
        for (std::uint64_t i = 0; i < taken; ++i)
            target->push_back(Element(position_ + i));
    }
    position_ += count;
}

std::uint64_t ListReader::Count(const Json::Value& size) {
    if (size.isUInt64())
        return size.asUInt64();
    badCounts_ = true;
    return 0;
}

double ListReader::Element(std::uint64_t index) {
    const Json::Value& element = elements_[static_cast<Json::ArrayIndex>(index)];
    if (element.isNumeric())
        return narrow_ ? SinglePrecision(element.asDouble()) : element.asDouble();
    badElements_ = true;
    return 0.0;
}

void ListReader::ReportProblems() const {
    if (badCounts_)
        members_.Ignore("\"" + key_ + "sz\" entries that are no counts (taken as 0)");
    if (badElements_)
        members_.Ignore("\"" + key_ + "\" elements that are no numbers (taken as 0)");
    if (missing_ > 0)
        members_.Ignore("\"" + key_ + "\" shorter than \"" + key_ + "sz\" counts (" +
                        std::to_string(missing_) + " entries missing, left out)");
    if (cut_)
        members_.Ignore("\"" + key_ + "\" entries beyond " + std::to_string(MaxEntriesPerList) +
                        " in one list");
}

void ReadValueLists(const JsonMembers& members, WellSeries& wells) {
    const Json::Value none(Json::arrayValue);
    ListReader reader(members, members.Array("FDatasz", none), members.Array("FData", none),
                      "FData", true);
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
void ReadChannelLists(const JsonMembers& members, const Json::Value& sizes,
                      const Json::Value& elements, const char* key, WellSeries& wells,
                      List& (WellSeries::*list)(int)) {
    ListReader reader(members, sizes, elements, key, false);
    for (Json::ArrayIndex index = 0; index < reader.Lists(); ++index) {
        const int channel = static_cast<int>(index) + 1;
        reader.Next(index, channel <= WellSeries::Channels ? &(wells.*list)(channel) : nullptr);
    }
    reader.ReportProblems();
    if (reader.Lists() > WellSeries::Channels)
        members.Ignore(std::string("\"") + key + "\" lists 5 to " + std::to_string(reader.Lists()));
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

void ReadExperimentData(const JsonMembers& members, WellSeries& wells) {
    ReadValueLists(members, wells);
    const Json::Value none(Json::arrayValue);
    const Json::Value& factors = members.Array("IFact", none);
    const Json::Value& factorSizes = members.Array("IFactsz", none);
    ReadChannelLists(members, factorSizes, factors, "IFact", wells, &WellSeries::Factors);
    // A file without temperatures takes the factor lists for them.
    const Json::Value& temperatures = members.Array("MTemp", factors);
    ReadChannelLists(members, members.Array("MTempsz", factorSizes), temperatures, "MTemp", wells,
                     &WellSeries::Temperatures);
}

} // namespace tavrion
