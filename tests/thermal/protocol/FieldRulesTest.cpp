/*
 * Checks the rules the cycler page applies to what the operator enters and clicks. An entry goes
 * into FieldText and OnFieldLeave judges it: a text within range is copied to ProtocolText, while
 * one out of range brings a message box and puts the last accepted text back into the field.
 * Switch clicks work alike, with the page keeping the clicked state or restoring the earlier one
 * with a message. The tests look at the accepted texts, the boxes the fake toolkit recorded, the
 * chart's redraw count and which fields are enabled.
 */
#include <gtest/gtest.h>

#include "CyclerPageFixture.h"

namespace tavrion::testing {
namespace {

using F = ProtocolField;

class FieldRulesTest : public CyclerPageFixture {
  protected:
    // Empty when no box has been shown, which lets the switch tests expect "" after a click that
    // is allowed.
    std::string LastMessage() const {
        return link.toolkit.shown.empty() ? std::string() : link.toolkit.shown.back().text;
    }
};

struct Bounds {
    F field;
    const char* low;
    const char* high;
    const char* belowLow;
    const char* aboveHigh;
    const char* message;
};

constexpr const char* Temperature = "Please set value between 20 and 120";
constexpr const char* Time = "Please set value between 0 and 1200";
constexpr const char* Ramp = "Please set value between 1 and 5";
constexpr const char* OvershootTime = "Please set value between 0 and 10";
constexpr const char* OvershootTemp = "Please set value between 0 and 5";
constexpr const char* Melt = "Please set value between 20 and 105";

// Both bounds are taken; just past either is refused with the field's message and the field
// shows its last accepted text again.
TEST_F(FieldRulesTest, EveryFieldTakesItsBoundsAndRefusesWhatLiesBeyond) {
    const Bounds cases[] = {
        {F::HotLidTemp, "20", "120", "19.99", "120.01", Temperature},
        {F::InitDenTemp, "20", "120", "19.9", "121", Temperature},
        {F::InitDenTime, "0", "1200", "-1", "1201", Time},
        {F::DenTemp, "20", "120", "19", "130", Temperature},
        {F::DenTime, "0", "1200", "-1", "1201", Time},
        {F::DenRamp, "1", "5", "0.99", "5.01", Ramp},
        {F::AnnTemp, "20", "120", "19", "121", Temperature},
        {F::AnnTime, "0", "1200", "-1", "1201", Time},
        {F::AnnRamp, "1", "5", "0.5", "6", Ramp},
        {F::Ann2Temp, "20", "120", "19", "121", Temperature},
        // A second annealing that is there must last.
        {F::Ann2Time, "1", "1200", "0", "1201", "Please set value between 1 and 1200"},
        {F::Ann2Ramp, "1", "5", "0.9", "5.1", Ramp},
        {F::ExtTemp, "20", "120", "19", "121", Temperature},
        {F::ExtTime, "0", "1200", "-1", "1201", Time},
        {F::ExtRamp, "1", "5", "0", "5.5", Ramp},
        {F::HoldTemp, "20", "120", "-20", "121", Temperature},
        {F::HoldTime, "0", "1200", "-1", "99999", Time},
        // The run frame carries the count in one byte.
        {F::Cycles, "0", "100", "-1", "101", "Please set value between 0 and 100"},
        {F::OverHeatTime, "0", "10", "-0.1", "10.1", OvershootTime},
        {F::OverHeatTemp, "0", "5", "-0.1", "5.1", OvershootTemp},
        {F::OverCoolTime, "0", "10", "-0.1", "10.1", OvershootTime},
        {F::OverCoolTemp, "0", "5", "-0.1", "5.1", OvershootTemp},
        {F::MeltStart, "20", "105", "19", "106", Melt},
        {F::MeltEnd, "20", "105", "19", "105.5", Melt},
    };
    // A protocol field added without a row in the table fails here.
    ASSERT_EQ(std::size(cases), ProtocolFieldCount);
    for (const Bounds& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.field));
        // The order matters: the high bound is entered last and so is the text both refused
        // entries below must fall back to. An unchanged number of boxes shows that neither bound
        // brought a message.
        for (const char* taken : {c.low, c.high}) {
            const std::size_t boxes = link.toolkit.shown.size();
            Enter(c.field, taken);
            EXPECT_EQ(page.ProtocolText[c.field], taken);
            EXPECT_EQ(link.toolkit.shown.size(), boxes);
        }
        for (const char* refused : {c.belowLow, c.aboveHigh}) {
            Enter(c.field, refused);
            EXPECT_EQ(LastMessage(), c.message);
            EXPECT_EQ(page.ProtocolText[c.field], c.high);
            EXPECT_EQ(page.FieldText[c.field], c.high);
        }
    }
}

// Decimal fields read the longest leading number and keep the text as typed; integer fields
// read sign and digits only.
TEST_F(FieldRulesTest, TextsAreReadByTheirFieldsRuleAndKeptAsTyped) {
    struct Case {
        F field;
        const char* text;
        bool taken;
    } const cases[] = {
        {F::DenTemp, "95.5abc", true}, {F::DenTemp, "  60", true},
        {F::DenTemp, "abc", false},   // no number is 0
        {F::DenTime, "12.7", true},   // 12
        {F::Cycles, "100.9", true},   // 100
        {F::Cycles, "1e3", true},     // 1
        {F::DenRamp, "1e0", true},    // 1
        {F::Ann2Time, "0.9", false},  // 0
        {F::DenTime, "0", true},      // other times may be 0
        {F::Ann2Temp, "1.2e2", true}, // 120
        {F::HoldTime, "+1200", true},
    };
    // "1e3" is 1 to Cycles, which stops at the letter; read as 1000 it would be over the limit of
    // 100. "1.2e2" is 120 to Ann2Temp, exactly its upper bound. "0.9" becomes 0 for Ann2Time,
    // below its lower bound of 1.
    for (const Case& c : cases) {
        // Planted directly, past the field's checks, as a mark that no entry here equals: it is
        // still there only if the entry was refused.
        page.ProtocolText[c.field] = "previous";
        Enter(c.field, c.text);
        EXPECT_EQ(page.ProtocolText[c.field], c.taken ? c.text : "previous") << c.text;
    }
}

// Fields of the cycle redraw the preview when they take a value; a refused entry, and fields
// outside the cycle, do not. The overshoot fields mark their values for the next commit.
TEST_F(FieldRulesTest, CycleFieldsRedrawAndOvershootFieldsBecomePending) {
    // Counted from here, as setting up the page may already have drawn the chart.
    const int initial = chart.redraws;
    Enter(F::HotLidTemp, "100");
    Enter(F::Cycles, "40");
    Enter(F::MeltEnd, "90");
    EXPECT_EQ(chart.redraws, initial);
    // Outside 20 to 120 and so refused: a cycle field redraws only for a value it takes.
    Enter(F::DenTemp, "130");
    EXPECT_EQ(chart.redraws, initial);
    Enter(F::AnnTime, "30");
    EXPECT_EQ(chart.redraws, initial + 1);
    Enter(F::ExtRamp, "3");
    EXPECT_EQ(chart.redraws, initial + 2);

    EXPECT_FALSE(page.OvershootPending);
    // 9 is over the limit of 5 and refused, so nothing becomes pending; the 3 below is taken and
    // does.
    Enter(F::OverCoolTemp, "9");
    EXPECT_FALSE(page.OvershootPending);
    Enter(F::OverCoolTemp, "3");
    EXPECT_TRUE(page.OvershootPending);
}

// One click on one switch. `clicked` is what the box shows when the handler runs, as the box flips
// before the page is asked; `after` is what the page makes of it, the same as `clicked` when the
// click is allowed.
struct SwitchCase {
    const char* name;
    ProtocolSwitches before;
    void (COperationDlg::*click)();
    ProtocolSwitches clicked; // the boxes' states right after the click
    ProtocolSwitches after;
    const char* message; // nullptr: none
    bool redraws;
};

// Adds only gtest's parameter interface: TestWithParam would bring in a second ::testing::Test
// beside the one the page fixture already derives from.
class SwitchRulesTest : public FieldRulesTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchRulesTest, SwitchKeepsAnnealing2WithExtension) {
    const SwitchCase& c = GetParam();
    page.Switches = c.before;
    const int redraws = chart.redraws;
    page.Switches = c.clicked;
    (page.*c.click)();
    EXPECT_EQ(page.Switches.Annealing2Enabled, c.after.Annealing2Enabled);
    EXPECT_EQ(page.Switches.ExtensionEnabled, c.after.ExtensionEnabled);
    EXPECT_EQ(page.Switches.MaxRamp, c.after.MaxRamp);
    // Each case runs on a fresh page, so an allowed click must leave this empty and a refused one
    // must bring its own message.
    EXPECT_EQ(LastMessage(), c.message ? c.message : "");
    EXPECT_EQ(chart.redraws, redraws + (c.redraws ? 1 : 0));
}

// The three flags are Annealing2, Extension and MaxRamp, in that order. The first two cases are
// refused, since annealing 2 cannot go on without the extension nor the extension off under
// annealing 2: `after` undoes the click and nothing is redrawn. The other three are allowed and
// redraw once. gtest builds the test names from `name`, which must therefore be unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(Clicks, SwitchRulesTest,
                         ::testing::Values(SwitchCase{"Annealing2OnWithoutExtension",
                                                      {false, false, false},
                                                      &COperationDlg::OnAnnealing2Switch,
                                                      {true, false, false},
                                                      {false, false, false},
                                                      "Not allowed when Extension is not enabled",
                                                      false},
                                           SwitchCase{"ExtensionOffUnderAnnealing2",
                                                      {true, true, false},
                                                      &COperationDlg::OnExtensionSwitch,
                                                      {true, false, false},
                                                      {true, true, false},
                                                      "Not allowed when Annealing2 is enabled",
                                                      false},
                                           SwitchCase{"Annealing2Off",
                                                      {true, true, false},
                                                      &COperationDlg::OnAnnealing2Switch,
                                                      {false, true, false},
                                                      {false, true, false},
                                                      nullptr,
                                                      true},
                                           SwitchCase{"ExtensionOffAlone",
                                                      {false, true, false},
                                                      &COperationDlg::OnExtensionSwitch,
                                                      {false, false, false},
                                                      {false, false, false},
                                                      nullptr,
                                                      true},
                                           SwitchCase{"MaxRampOn",
                                                      {true, true, false},
                                                      &COperationDlg::OnMaxRampSwitch,
                                                      {true, true, true},
                                                      {true, true, true},
                                                      nullptr,
                                                      true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Which fields can be edited follows the switches: ramps go with max ramp, a step's fields
// with its switch, and a disabled step's ramp stays disabled when max ramp is turned off.
TEST_F(FieldRulesTest, SwitchesEnableTheirFields) {
    auto enabled = [&](F field) { return page.FieldEnabled[static_cast<std::size_t>(field)]; };
    // As with a real click, the switch has its new state before its handler runs; the handler then
    // decides which fields are enabled.
    page.Switches.Annealing2Enabled = false;
    page.OnAnnealing2Switch();
    EXPECT_FALSE(enabled(F::Ann2Temp));
    EXPECT_FALSE(enabled(F::Ann2Time));
    EXPECT_FALSE(enabled(F::Ann2Ramp));

    // Max ramp closes the four ramp fields and leaves the extension's temperature open.
    page.Switches.MaxRamp = true;
    page.OnMaxRampSwitch();
    for (F ramp : {F::DenRamp, F::AnnRamp, F::Ann2Ramp, F::ExtRamp})
        EXPECT_FALSE(enabled(ramp));
    EXPECT_TRUE(enabled(F::ExtTemp));

    page.Switches.MaxRamp = false;
    page.OnMaxRampSwitch();
    EXPECT_TRUE(enabled(F::DenRamp));
    EXPECT_TRUE(enabled(F::AnnRamp));
    EXPECT_TRUE(enabled(F::ExtRamp));
    EXPECT_FALSE(enabled(F::Ann2Ramp));

    // A refused click changes no field.
    page.Switches.ExtensionEnabled = false;
    // Allowed, because annealing 2 is off by now, and it closes the extension's fields.
    page.OnExtensionSwitch();
    // Refused now that the extension is off: Ann2Temp must stay closed although the box was
    // ticked.
    page.Switches.Annealing2Enabled = true;
    page.OnAnnealing2Switch();
    EXPECT_FALSE(enabled(F::Ann2Temp));
    EXPECT_FALSE(enabled(F::ExtTime));
}

} // namespace
} // namespace tavrion::testing
