/*
 * Checks how experiment text is parsed into settings and well series and formatted back.
 * ParseExperiment returns the settings or the reason for a refusal, plus a list of what it
 * ignored, while the data lists go straight into the WellSeries passed in. The tests tell three
 * outcomes apart: malformed text, or counts that contradict the data, refuse the whole file; a
 * member of the wrong type or without room is ignored and named; a missing text silently repeats
 * the one read before it. Written text is compared with fixed strings and with the output of
 * jsoncpp's own writer.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>

#include <json/reader.h>
#include <json/writer.h>

#include "thermal/configuration/ExperimentJson.h"
#include "thermal/configuration/JsonMembers.h"

namespace tavrion {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using PF = ProtocolField;

// For text that must be accepted: a refusal is recorded as a failure showing the text, and default
// settings are returned so that the calling test runs on. Data lists are added to `wells`; what
// was ignored is copied out only when asked for.
ExperimentSettings Read(const std::string& text, WellSeries& wells,
                        std::vector<std::string>* ignored = nullptr) {
    ExperimentReading reading = ParseExperiment(text, wells);
    if (ignored != nullptr)
        *ignored = reading.ignored;
    EXPECT_TRUE(reading.settings.has_value()) << text;
    return reading.settings.value_or(ExperimentSettings{});
}

// "0,1,2,...": n elements of a data array.
std::string Numbers(int n) {
    std::string elements;
    for (int i = 0; i < n; ++i)
        elements += (i ? "," : "") + std::to_string(i);
    return elements;
}

ExperimentSettings Read(const std::string& text) {
    WellSeries wells;
    return Read(text, wells);
}

TEST(ExperimentJson, ThePlateHasAMemberOfItsOwnAndFilesWithoutOneReadBlank) {
    ExperimentSettings settings;
    EXPECT_THAT(FormatExperiment(settings, nullptr, 16), Not(HasSubstr("Plate")));
    settings.plate.wells[0] = {"Std 1e5", SampleType::Standard, 1e5};
    settings.plate.wells[14] = {"NTC", SampleType::NoTemplate, std::nullopt};
    settings.plate.targets[3] = {"RNase P", false};
    EXPECT_EQ(Read(FormatExperiment(settings, nullptr, 16)).plate, settings.plate);
    EXPECT_TRUE(Read("{\"PiTemp\":\"105\"}").plate.IsBlank());

    // A plate that cannot be taken whole is left out, and said so.
    const struct {
        const char* plate;
        const char* ignored;
    } cases[] = {
        {"[1]", "\"Plate\" is not an object"},
        {"{\"wells\":[{\"well\":17,\"name\":\"A\"}]}", "\"Plate\" with a well that is not 1-16"},
        {"{\"wells\":[{\"well\":1,\"type\":\"xyz\"}]}", "\"Plate\" with well 1 of an unknown type"},
        {"{\"wells\":[{\"well\":2,\"name\":\"S\",\"type\":\"std\"}]}",
         "\"Plate\" with Well 2: a standard (std) needs a positive quantity, such as 1e5"},
        {"{\"targets\":[{},{},{},{},{}]}", "\"Plate\" with more targets than channels"},
    };
    for (const auto& c : cases) {
        WellSeries wells;
        std::vector<std::string> ignored;
        const std::string text = std::string("{\"Plate\":") + c.plate + "}";
        EXPECT_TRUE(Read(text, wells, &ignored).plate.IsBlank()) << c.plate;
        EXPECT_THAT(ignored, ElementsAre(c.ignored));
    }
}

TEST(ExperimentJson, AMissingMemberTakesWhatWasReadBeforeIt) {
    // "PiTemp" comes first in reading order, so with nothing else given it fills the protocol
    // fields and then the four integration times. The switches, the gain mode and the mask end as
    // off or 0, and the thresholds as 1.
    const ExperimentSettings s = Read(R"({"PiTemp":"110"})");
    for (std::size_t f = 0; f < ProtocolFieldCount; ++f)
        EXPECT_EQ(s.protocol[static_cast<PF>(f)], "110") << f;
    EXPECT_THAT(s.intTimeText, ElementsAre("110", "110", "110", "110"));
    EXPECT_FALSE(s.switches.Annealing2Enabled || s.switches.ExtensionEnabled || s.switches.MaxRamp);
    EXPECT_THAT(s.thresholdFraction, ElementsAre(1.0F, 1.0F, 1.0F, 1.0F));
    EXPECT_EQ(s.gainMode, 0);
    EXPECT_EQ(s.channelMask, 0);

    // With no text at all there is nothing to repeat, so the texts end up empty.
    EXPECT_THAT(Read(R"({})").intTimeText, ElementsAre("", "", "", ""));
    const ExperimentSettings annealing2 = Read(R"({"EnAnn2":1})");
    EXPECT_TRUE(annealing2.switches.Annealing2Enabled && annealing2.switches.ExtensionEnabled &&
                annealing2.switches.MaxRamp);
    // The kinds of value carry on separately. "3" reaches the melt end, which is read later. The
    // threshold 0.25 fills channels 3 and 4 but not channel 1, which is read earlier and keeps 1.
    // Gain mode 1 becomes the mask.
    const ExperimentSettings chained =
        Read(R"({"OverTemp2":"3","LogThreshold2":0.25,"GainMode":1})");
    EXPECT_EQ(chained.protocol[PF::MeltEnd], "3");
    EXPECT_THAT(chained.thresholdFraction, ElementsAre(1.0F, 0.25F, 0.25F, 0.25F));
    EXPECT_EQ(chained.channelMask, 1) << "the mask defaults to the gain mode read";
}

TEST(ExperimentJson, ThresholdsAreReadInSinglePrecision) {
    // 0.12 has no exact binary form. Its nearest float, widened to a double again, prints as
    // 0.11999999731779099, so the file shows that after one read and write.
    const ExperimentSettings s = Read(R"({"LogThreshold1":0.12})");
    EXPECT_EQ(s.thresholdFraction[0], 0.12F);
    EXPECT_THAT(FormatExperiment(s, nullptr, 16),
                HasSubstr("\"LogThreshold1\":0.11999999731779099"));
}

TEST(ExperimentJson, TheConfigurationIsOneCompactLineWithoutData) {
    ExperimentSettings settings;
    settings.intTimeText = {"200", "200", "300", "400"};
    settings.gainMode = 1;
    settings.channelMask = 0x0B;
    WellSeries wells;
    wells.AppendValue(1, 0, 5.0);
    const std::string text = FormatExperiment(settings, nullptr, 16);

    EXPECT_EQ(text.find('\n'), text.size() - 1);
    EXPECT_EQ(text.find(' '), std::string::npos);
    EXPECT_THAT(text, HasSubstr(R"("EnAnn2":1,"EnExt":1,)"));
    EXPECT_THAT(text, HasSubstr(R"("PCRMask":11,"PiTemp":"105"})"));
    EXPECT_EQ(text.find("FData"), std::string::npos);

    const ExperimentSettings back = Read(text, wells);
    EXPECT_EQ(back.intTimeText, settings.intTimeText);
    EXPECT_EQ(back.gainMode, 1);
    EXPECT_EQ(back.channelMask, 0x0B);
    EXPECT_EQ(back.protocol[PF::Cycles], "50");
    EXPECT_THAT(wells.Values(1, 0), ElementsAre(5.0, 5.0)) << "no data read, none touched";
}

TEST(ExperimentJson, AnExperimentRoundTripsItsWellSeries) {
    WellSeries saved;
    // Each list gets values of its own, up to 4 * 1000 + 15 * 10 + 9 + 0.1 = 4159.1, so a list
    // read back into the wrong place shows. The first value of a list is stored twice, which makes
    // 11 entries out of ten captures.
    for (int channel = 1; channel <= 4; ++channel)
        for (int well = 0; well < 16; ++well)
            for (int capture = 0; capture < 10; ++capture)
                saved.AppendValue(channel, well, channel * 1000 + well * 10 + capture + 0.1);
    // A first factor is doubled too, hence the count of 2 for channel 2. The temperatures are
    // assigned directly and stay at two entries.
    saved.AppendFactor(2, 0.1);
    saved.Temperatures(3) = {60.0, 60.3};
    const std::string text = FormatExperiment(ExperimentSettings{}, &saved, 16);

    EXPECT_THAT(text, HasSubstr("\"FDatasz\":[11,11,"));
    EXPECT_THAT(text, HasSubstr("\"IFactsz\":[0,2,0,0]"));
    EXPECT_THAT(text, HasSubstr("\"MTemp\":[60.0,60.299999999999997]"));
    // Values are narrowed to single precision: 1000.1 is stored as the float nearest to it.
    EXPECT_THAT(text,
                HasSubstr("\"FData\":[1000.0999755859375,1000.0999755859375,1001.0999755859375,"));

    WellSeries loaded;
    // This one value makes two entries and the loaded 11 come after them: 13 for channel 1, well
    // 0, and 11 elsewhere. Loading takes the entries as they are and does not double the first
    // again.
    loaded.AppendValue(1, 0, -1.0); // loading appends to what is there
    Read(text, loaded);
    for (int channel = 1; channel <= 4; ++channel)
        for (int well = 0; well < 16; ++well)
            ASSERT_EQ(loaded.Values(channel, well).size(), channel == 1 && well == 0 ? 13U : 11U);
    EXPECT_EQ(loaded.Values(4, 15)[10], static_cast<float>(4159.1));
    // Only the values are kept in single precision; factors and temperatures in full.
    EXPECT_THAT(loaded.Factors(2), ElementsAre(0.1, 0.1));
    EXPECT_THAT(loaded.Temperatures(3), ElementsAre(60.0, 60.3));

    // Eight wells per channel: "FDatasz" has 32 entries.
    EXPECT_THAT(FormatExperiment(ExperimentSettings{}, &saved, 8),
                HasSubstr("\"FDatasz\":[11,11,11,11,11,11,11,11,11,11,"));
}

TEST(ExperimentJson, ASingleFloatValueIsWrittenAsTheDoubleOfItsFloat) {
    WellSeries wells;
    wells.AppendValue(1, 0, 0.1);
    EXPECT_THAT(FormatExperiment(ExperimentSettings{}, &wells, 1),
                HasSubstr("\"FData\":[0.10000000149011612,0.10000000149011612]"));
}

// The object jsoncpp would write for an experiment: the settings as the file has them, and
// each list appended element by element.
Json::Value ExperimentObject(const ExperimentSettings& settings, const WellSeries& wells,
                             int nWells) {
    Json::Value object;
    // Formatting without wells gives the settings alone, and parsing that text gives the object to
    // which the data lists are then added independently of FormatExperiment.
    std::istringstream input(FormatExperiment(settings, nullptr, nWells));
    EXPECT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), input, &object, nullptr));
    // Adds one list: its length to the counts under the key with "sz", its entries to the array
    // under the key itself. Only "FData" is narrowed to single precision; factors and temperatures
    // are written in full.
    const auto add = [&](const char* key, const WellSeries::List& list, bool narrow) {
        object[std::string(key) + "sz"].append(static_cast<Json::LargestUInt>(list.size()));
        Json::Value& elements = object[key];
        // A member used for the first time is null. Making it an array here lets an empty list
        // come out as [] and not as null.
        elements = elements.isNull() ? Json::Value(Json::arrayValue) : elements;
        for (const double value : list)
            elements.append(narrow ? SinglePrecision(value) : value);
    };
    // With nWells 0 the loop below adds nothing, yet both members must be there as empty arrays.
    object["FDatasz"] = object["FData"] = Json::Value(Json::arrayValue);
    // Channel first, then well: a list's place in the data follows only from the counts before it,
    // so both loops must keep the order the file uses.
    for (int channel = 1; channel <= 4; ++channel)
        for (int well = 0; well < nWells; ++well)
            add("FData", wells.Values(channel, well), true);
    for (int channel = 1; channel <= 4; ++channel) {
        add("IFact", wells.Factors(channel), false);
        add("MTemp", wells.Temperatures(channel), false);
    }
    return object;
}

// The data lists are written without jsoncpp's writer: the file must still be, byte for byte,
// what that writer makes of the same object, whatever the numbers.
TEST(ExperimentJson, AnExperimentIsWhatJsoncppWritesOfItsObject) {
    WellSeries wells;
    const double inf = std::numeric_limits<double>::infinity();
    // Chosen to strain the printing of numbers: a negative zero, values near the smallest and the
    // largest float, one beyond float range, an infinity, a NaN, a fraction and a whole number.
    // They go into a value, a factor and a temperature list, so the narrowed and the full path are
    // both covered.
    for (const double value : {-0.0, 1e-45, 3.4e38, 1e300, -inf, std::nan(""), 12345.678, -7.0}) {
        wells.AppendValue(2, 0, value);
        wells.AppendFactor(4, value);
        wells.Temperatures(1).push_back(value);
    }
    ExperimentSettings settings;
    // The quote, the non-ASCII letter and the line break make the escaping of texts part of the
    // comparison.
    settings.protocol[PF::DenTemp] = "9\"5\u00e9\n";
    Json::StreamWriterBuilder builder;
    // An empty indentation selects jsoncpp's compact form. writeString puts no line break at the
    // end, so the one FormatExperiment writes is added below.
    builder["indentation"] = "";
    for (const int nWells : {0, 1, 16})
        EXPECT_EQ(FormatExperiment(settings, &wells, nWells),
                  Json::writeString(builder, ExperimentObject(settings, wells, nWells)) + "\n");
}

TEST(ExperimentJson, ListsTakeTheirCounts) {
    WellSeries wells;
    std::vector<std::string> ignored;
    // Two wells per channel.
    Read(R"({"FDatasz":[1,0, 0,0, 0,2, 0,1],"FData":[7,8,9,10],"IFactsz":[1],"IFact":[0.5]})",
         wells, &ignored);
    // Eight counts over four channels are two wells each: 1,0 then 0,0 then 0,2 then 0,1. The
    // values are dealt out in that order, so 7 goes to channel 1, 8 and 9 to channel 3, and 10 to
    // channel 4.
    EXPECT_THAT(wells.Values(1, 0), ElementsAre(7.0));
    EXPECT_THAT(wells.Values(3, 1), ElementsAre(8.0, 9.0));
    EXPECT_THAT(wells.Values(4, 1), ElementsAre(10.0));
    EXPECT_THAT(ignored, IsEmpty());
    EXPECT_THAT(wells.Factors(1), ElementsAre(0.5));
    EXPECT_THAT(wells.Temperatures(1), ElementsAre(0.5)) << "no temperatures: the factors again";
}

// Counts that do not add up to the data would shift every later well onto another's values,
// entries that are no capture's would show a curve never captured, and a member given twice
// leaves open which one is meant: such a file is not read at all.
TEST(ExperimentJson, CountsThatDoNotAddUpAndMembersGivenTwiceRefuseTheFile) {
    // In "counts not per channel" the five counts do add up to the five values, so only the split
    // over four channels is wrong. The counts 1e12 and 4000000000 must be reported as a mismatch
    // like small ones, not wrap around or reserve memory. Positions in the messages count from 0.
    const struct {
        const char* name;
        std::string text;
        const char* refused;
    } cases[] = {
        {"data longer than counted", R"({"FDatasz":[1,1,1,1],"FData":[1,2,3,4,5]})",
         "the counts of \"FDatasz\" do not add up to the 5 entries of \"FData\""},
        {"data shorter than counted", R"({"FDatasz":[1,0,0,3],"FData":[7,8,9]})",
         "the counts of \"FDatasz\" do not add up to the 3 entries of \"FData\""},
        {"a count for every value", R"({"FDatasz":[1e12,0,0,0],"FData":[1,2,3]})",
         "the counts of \"FDatasz\" do not add up to the 3 entries of \"FData\""},
        {"counts not per channel", R"({"FDatasz":[1,1,1,1,1],"FData":[1,2,3,4,5]})",
         "\"FDatasz\" holds 5 counts, not the same number for each of the 4 channels"},
        {"negative count", R"({"MTempsz":[-3],"MTemp":[1]})",
         "\"MTempsz\" holds an entry that is no count"},
        {"huge count", R"({"MTempsz":[4000000000],"MTemp":[1]})",
         "the counts of \"MTempsz\" do not add up to the 1 entries of \"MTemp\""},
        {"factors beyond their counts", R"({"IFactsz":[1],"IFact":[1,2]})",
         "the counts of \"IFactsz\" do not add up to the 2 entries of \"IFact\""},
        // A value no capture gives, or no number at all, would draw a curve never captured.
        {"value beyond any capture", R"({"FDatasz":[2,0,0,0],"FData":[5,1e308]})",
         "\"FData\"[1] is 1e+308: more than 2e+07 in size, beyond any capture"},
        {"negative value beyond any capture", R"({"FDatasz":[1,0,0,0],"FData":[-2.5e7]})",
         "\"FData\"[0] is -25000000.0: more than 2e+07 in size, beyond any capture"},
        {"text value", R"({"FDatasz":[1,0,0,0],"FData":["abc"]})",
         "\"FData\"[0] is \"abc\": not a number"},
        {"null value", R"({"FDatasz":[1,0,0,1],"FData":[1,null]})",
         "\"FData\"[1] is null: not a number"},
        {"true value", R"({"FDatasz":[1,0,0,0],"FData":[true]})",
         "\"FData\"[0] is true: not a number"},
        {"text temperature", R"({"MTempsz":[1],"MTemp":["x"]})",
         "\"MTemp\"[0] is \"x\": not a number"},
        {"member twice", R"({"PiTemp":"105","DenTemp":"95","PiTemp":"110"})",
         "member \"PiTemp\" is given twice"},
        {"plate member twice", R"({"Plate":{"wells":[],"wells":[]}})",
         "member \"wells\" is given twice"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WellSeries wells;
        const ExperimentReading reading = ParseExperiment(c.text, wells);
        EXPECT_FALSE(reading.settings.has_value());
        EXPECT_EQ(reading.refused, c.refused);
        EXPECT_EQ(wells.Values(1, 0).size(), 0U) << "nothing is read";
    }
}

TEST(ExperimentJson, MalformedTextIsNotTakenAtAll) {
    // "[1,2]" and a bare string are valid JSON but no object. The 5000 nested arrays must be
    // turned down like the rest, without an exception reaching the caller.
    const std::string deep = std::string(5000, '[') + std::string(5000, ']');
    for (const std::string& text :
         std::vector<std::string>{"", "{\"PiTemp\":", "[1,2]", "\"text\"", "nonsense", deep}) {
        WellSeries wells;
        const ExperimentReading reading = ParseExperiment(text, wells);
        EXPECT_FALSE(reading.settings.has_value()) << text.substr(0, 20);
        EXPECT_THAT(reading.ignored, IsEmpty());
    }
}

TEST(ExperimentJson, WhatHasNoRoomOrTheWrongTypeIsIgnoredAndNamed) {
    struct Case {
        const char* name;
        std::string text;
        const char* ignored;
    };
    // 68 counts: for each of four channels 16 wells of 1 and a 17th of 2, which is 4 * 18 = 72 and
    // matches the 72 numbers given. Were the sum wrong, the whole file would be refused instead of
    // losing only well 17.
    const std::string counts17 = [] {
        std::string sizes;
        for (int i = 0; i < 4 * 17; ++i)
            sizes += (i ? "," : "") + std::string(i % 17 == 16 ? "2" : "1");
        return sizes;
    }();
    const Case cases[] = {
        {"text as number", R"({"PiTemp":"90","DenTemp":95})", "\"DenTemp\" is not a text"},
        {"switch as text", R"({"EnAnn2":"1"})", "\"EnAnn2\" is not an integer"},
        {"threshold as text", R"({"LogThreshold1":"0.2"})", "\"LogThreshold1\" is not a number"},
        // The next one, missing, takes this value, and is not named again.
        {"threshold beyond the analysis", R"({"LogThreshold1":0.12,"LogThreshold3":0.9})",
         "\"LogThreshold3\" 0.9 is outside 0.01 to 0.5, so the curves use 0.5"},
        {"data as object", R"({"FData":{}})", "\"FData\" is not an array"},
        {"mask beyond four channels", R"({"PCRMask":255})", "\"PCRMask\" bits above channel 4"},
        {"seventeen wells", R"({"FDatasz":[)" + counts17 + R"(],"FData":[)" + Numbers(72) + "]}",
         "wells 17 to 17"},
        // (Temperatures: factor lists would be read a second time as the temperatures.)
        {"five temperature lists", R"({"MTempsz":[1,1,1,1,1],"MTemp":[1,2,3,4,5]})",
         "\"MTemp\" lists 5 to 5"},
        {"long list", R"({"MTempsz":[10001],"MTemp":[)" + Numbers(10001) + "]}",
         "\"MTemp\" entries beyond 10000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WellSeries wells;
        std::vector<std::string> ignored;
        Read(c.text, wells, &ignored);
        // A single entry also shows that nothing else was named, such as a later member that
        // repeats a corrected value.
        ASSERT_EQ(ignored.size(), 1U);
        EXPECT_THAT(ignored[0], HasSubstr(c.ignored));
    }
}

TEST(ExperimentJson, TheValidRestOfAnOversizedDescriptionIsKept) {
    WellSeries wells;
    std::vector<std::string> ignored;
    // The counts 1 to 5 add up to the 15 numbers. The fourth list starts after 1 + 2 + 3 = 6 of
    // them and so holds 7 to 10. The fifth has no channel and is named, next to "DenTemp".
    const ExperimentSettings s = Read(R"({"PiTemp":"90","DenTemp":95,"MTempsz":[1,2,3,4,5],)"
                                      R"("MTemp":[1,2,3,4,5,6,7,8,9,10,11,12,13,14,15]})",
                                      wells, &ignored);
    EXPECT_EQ(s.protocol[PF::DenTemp], "90") << "a wrong type counts as missing";
    EXPECT_THAT(wells.Temperatures(4), ElementsAre(7.0, 8.0, 9.0, 10.0));
    EXPECT_EQ(ignored.size(), 2U);

    WellSeries big;
    // The counts 10001 + 1 match the 10002 numbers. The first list is cut to MaxEntriesPerList,
    // but the entry it drops still counts as used, so the second list gets 10001 and not 10000.
    Read(R"({"IFactsz":[10001,1],"IFact":[)" + Numbers(10002) + "]}", big);
    EXPECT_EQ(big.Factors(1).size(), MaxEntriesPerList);
    EXPECT_THAT(big.Factors(2), ElementsAre(10001.0))
        << "the next list starts after the whole count";
}

} // namespace
} // namespace tavrion
