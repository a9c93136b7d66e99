/*
 * Converts a plate to its JSON member and back. Writing lists the wells that differ from a default
 * one, and a target for each channel. Reading fills a fresh plate element by element; the first
 * element that does not fit leaves a note and abandons the whole plate, so the caller gets a blank
 * one and not a half-read one. A name of the wrong type is milder: it is noted and its default
 * used.
 */
#include "thermal/configuration/ExperimentPlate.h"

#include <optional>
#include <string>
#include <vector>

namespace tavrion {

namespace {

// Array hands its fallback back by reference, so this one lives as long as the program instead of
// being a temporary.
const Json::Value NoElements(Json::arrayValue);

Json::Value WellObject(const Sample& sample, int well) {
    Json::Value object(Json::objectValue);
    object["well"] = well + 1;
    object["name"] = sample.name;
    object["type"] = SampleTypeCode(sample.type);
    // Left out when unset, so that a quantity of 0 stays distinct from none.
    if (sample.quantity)
        object["quantity"] = *sample.quantity;
    return object;
}

// What a member of the plate holds, or nothing, with the reason noted, when it does not fit.
class PlateReader {
  public:
    explicit PlateReader(std::vector<std::string>& notes) : notes_(notes) {}

    bool Well(const Json::Value& element, Plate& plate) {
        if (!element.isObject())
            return Refuse("a well that is not an object");
        const JsonMembers members(element, notes_);
        // A missing number becomes 0, which the range check below refuses, whereas a missing type
        // counts as "unkn".
        const int well = members.Integer("well", 0);
        const auto type = SampleTypeOf(members.Text("type", "unkn"));
        if (well < 1 || well > Plate::Wells)
            return Refuse("a well that is not 1-16");
        if (!type)
            return Refuse("well " + std::to_string(well) + " of an unknown type");
        Sample& sample = plate.wells[static_cast<std::size_t>(well - 1)];
        sample.name = members.Text("name", {});
        sample.type = *type;
        if (element.isMember("quantity"))
            sample.quantity = members.Number("quantity", 0);
        return true;
    }

    bool Target(const Json::Value& element, ChannelTarget& target) {
        if (!element.isObject())
            return Refuse("a target that is not an object");
        const JsonMembers members(element, notes_);
        // A target without a name keeps the one the default plate gives its channel, and without
        // "used" it counts as used.
        target.name = members.Text("name", target.name);
        target.used = members.Integer("used", 1) != 0;
        return true;
    }

    bool Refuse(const std::string& why) {
        notes_.push_back(std::string("\"") + PlateMemberName + "\" with " + why);
        return false;
    }

  private:
    std::vector<std::string>& notes_;
};

std::optional<Plate> PlateIn(const Json::Value& object, std::vector<std::string>& notes) {
    Plate plate;
    PlateReader reader(notes);
    const JsonMembers parts(object, notes);
    for (const Json::Value& element : parts.Array("wells", NoElements))
        if (!reader.Well(element, plate))
            return std::nullopt;
    const Json::Value& targets = parts.Array("targets", NoElements);
    // Checked before the loop, whose index goes straight into plate.targets. With fewer targets
    // the remaining channels keep their defaults.
    if (targets.size() > Plate::Channels) {
        reader.Refuse("more targets than channels");
        return std::nullopt;
    }
    for (Json::ArrayIndex c = 0; c < targets.size(); ++c)
        if (!reader.Target(targets[c], plate.targets[c]))
            return std::nullopt;
    if (const std::string problem = PlateProblem(plate); !problem.empty()) {
        reader.Refuse(problem);
        return std::nullopt;
    }
    return plate;
}

} // namespace

Json::Value PlateObject(const Plate& plate) {
    Json::Value object(Json::objectValue);
    Json::Value& wells = object["wells"] = Json::Value(Json::arrayValue);
    // Each entry carries its own well number, so gaps do no harm: if only index 2 is set, the
    // array holds one entry with "well" 3.
    for (int well = 0; well < Plate::Wells; ++well)
        if (plate.wells[static_cast<std::size_t>(well)] != Plate().wells[0])
            wells.append(WellObject(plate.wells[static_cast<std::size_t>(well)], well));
    Json::Value& targets = object["targets"] = Json::Value(Json::arrayValue);
    for (const ChannelTarget& target : plate.targets) {
        Json::Value entry(Json::objectValue);
        entry["name"] = target.name;
        entry["used"] = target.used ? 1 : 0;
        targets.append(entry);
    }
    return object;
}

Plate ReadPlate(const JsonMembers& members) {
    const Json::Value* object = members.Object(PlateMemberName);
    if (object == nullptr)
        return {};
    return PlateIn(*object, members.Notes()).value_or(Plate());
}

} // namespace tavrion
