/*
 * Checks the wording of the plate checker's complaints and the rows and columns computed for a
 * well count. Table-driven cases take a default plate, change a well or target through With, and
 * compare PlateProblem's text in full, where an empty text means the plate is accepted. Well
 * indices start at 0 while the messages count from 1, so a case on wells[2] expects "Well 3".
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "plate/Plate.h"

namespace tavrion {
namespace {

// Lets a case build its altered plate in one expression inside the table; the change works on a
// local plate, so no case sees another's edits.
Plate With(const std::function<void(Plate&)>& change) {
    Plate plate;
    change(plate);
    return plate;
}

// Appends whole strings, since std::string's count constructor repeats a single char and a Greek
// letter takes two bytes in UTF-8.
std::string Repeated(const std::string& text, int times) {
    std::string repeated;
    for (int i = 0; i < times; ++i)
        repeated += text;
    return repeated;
}

TEST(Plate, RefusesWhatNoSamplesFileOrLabelCouldCarry) {
    const struct {
        const char* name;
        Plate plate;
        std::string problem; // empty: fit to store
    } cases[] = {
        {"blank", Plate(), ""},
        {"named standard", With([](Plate& p) {
             p.wells[0] = {"Std 1e5", SampleType::Standard, 1e5};
         }),
         ""},
        {"standard without quantity", With([](Plate& p) {
             p.wells[2] = {"S", SampleType::Standard, std::nullopt};
         }),
         "Well 3: a standard (std) needs a positive quantity, such as 1e5"},
        {"negative quantity", With([](Plate& p) {
             p.wells[0] = {"S", SampleType::Unknown, -1};
         }),
         "Well 1: the quantity must be a positive number"},
        // Lengths count characters: 64 Greek letters take 128 bytes.
        {"64 Greek letters", With([](Plate& p) { p.wells[0].name = Repeated("\u03b1", 64); }), ""},
        {"65 Greek letters", With([](Plate& p) { p.wells[0].name = Repeated("\u03b1", 65); }),
         "Well 1: the name \"" + Repeated("\u03b1", 65) + "\" is longer than 64 characters"},
        {"line break in a name", With([](Plate& p) { p.wells[1].name = "a\nb"; }),
         "Well 2: the name \"a\nb\" holds a line break or tab: a name is one line of text"},
        // An unnamed well is "Well 4": a sample named so elsewhere is the same sample.
        {"one name, two samples", With([](Plate& p) {
             p.wells[0] = {"Well 4", SampleType::NoTemplate, std::nullopt};
         }),
         "Well 1 and Well 4 are both \"Well 4\" with another type or quantity: one name stands "
         "for one sample"},
        {"same name, same sample", With([](Plate& p) {
             // Wells 1 and 6 share name, type and quantity, so the repeated name is accepted.
             p.wells[0] = p.wells[5] = {"NTC", SampleType::NoTemplate, {}};
         }),
         ""},
        {"unnamed target", With([](Plate& p) { p.targets[1].name.clear(); }),
         "HEX target: give the target a name (the dye's name, HEX, when nothing else)"},
        {"target twice", With([](Plate& p) { p.targets[3].name = "HEX"; }),
         "CY5 target: \"HEX\" is the target of HEX already: each channel needs a target of its "
         "own"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlateProblem(c.plate), c.problem) << c.name;
}

TEST(Plate, LaysWellsOutInRowsOfEight) {
    EXPECT_EQ(LayoutOf(16).rows, 2);
    EXPECT_EQ(LayoutOf(16).columns, 8);
    EXPECT_EQ(LayoutOf(4).rows, 1);
    EXPECT_EQ(LayoutOf(4).columns, 4);
    // Twelve wells fill one row of eight and start a second with four, so the row count rounds up.
    EXPECT_EQ(LayoutOf(12).rows, 2);
}

} // namespace
} // namespace tavrion
