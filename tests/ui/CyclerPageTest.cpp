/*
 * Drives the cycler page inside the main window and checks that its fields, switches and buttons
 * agree with the operation page behind it. Tests find controls by name or text, type or click as
 * an operator would, and then read the stored protocol, the last message of the fake toolkit or
 * the axes of the preview chart. The fixture brings up a main window with the default protocol,
 * which the expected numbers rest on.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include <QCheckBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLegendMarker>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QValueAxis>

#include "MainWindowFixture.h"
#include "ui/ChartView.h"
#include "ui/CyclerPage.h"
#include "ui/DecimalPointValidator.h"

namespace tavrion::ui {
namespace {

using testing::TypeOver;

class CyclerPageTest : public testing::MainWindowFixture {
  protected:
    // Searches by C++ type with dynamic_cast, which does not depend on the class having its own Qt
    // meta-object. Throws when there is no such page, since a reference cannot be null.
    CyclerPage& Page() {
        for (QWidget* widget : window.findChildren<QWidget*>())
            if (auto* page = dynamic_cast<CyclerPage*>(widget))
                return *page;
        throw std::logic_error("no cycler page");
    }
    QLineEdit& Field(const char* name) { return Find<QLineEdit>(name); }
    // Looks on the cycler page alone, not in the rest of the window. A missing button is recorded
    // as a failure that does not end the test, and the caller gets null.
    template <class Button = QPushButton> Button* Named(const QString& text) {
        for (Button* button : Page().findChildren<Button*>())
            if (button->text() == text)
                return button;
        ADD_FAILURE() << text.toStdString();
        return nullptr;
    }
    // Return ends the entry, which is when the page checks the value.
    void Enter(QLineEdit& edit, const QString& text) {
        TypeOver(edit, text);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(&edit, &enter);
    }
    // Gives an empty string when nothing was shown, because back() on an empty list is undefined.
    std::string LastMessage() const {
        return toolkit.shown.empty() ? std::string() : toolkit.shown.back().text;
    }
};

TEST_F(CyclerPageTest, OpensWithTheDefaultProtocolAndItsPreview) {
    EXPECT_EQ(Field("Denaturing Temperature (C)").text(), "95");
    EXPECT_EQ(Field("Annealing2 Time (s)").text(), "20");
    EXPECT_EQ(Field("Cycles").text(), "50");
    EXPECT_EQ(Field("estCycleTime").text().toStdString(), dlg.Operation.EstCycleText);
    EXPECT_FALSE(dlg.Operation.EstCycleText.empty());

    ChartView& chart = Page().ProfileChart();
    EXPECT_EQ(chart.DrawnSeries(0)->name(), "Temperature");
    EXPECT_EQ(chart.DrawnSeries(1)->name(), "Set point");
    // Asking for a third series must throw, which proves that two are drawn.
    EXPECT_THROW(chart.DrawnSeries(2), std::out_of_range);
    EXPECT_TRUE(chart.chart()->legend()->isVisible());
    const QLineSeries* temperature = chart.DrawnSeries(0);
    EXPECT_EQ(temperature->pen().color(), QColor(0, 255, 128));
    EXPECT_EQ(temperature->pen().width(), 3);
    // Thousands of simulated steps, a few points per pixel column drawn.
    EXPECT_GT(temperature->count(), 100);
    // The limit is 6400 points, four for each of 1600 columns.
    EXPECT_LE(temperature->count(), 4 * 1600);
    ASSERT_NE(chart.Axis(ChartAxis::Left), nullptr);
    ASSERT_NE(chart.Axis(ChartAxis::Bottom), nullptr);
    EXPECT_DOUBLE_EQ(chart.Axis(ChartAxis::Left)->min(), 55);
    EXPECT_DOUBLE_EQ(chart.Axis(ChartAxis::Left)->max(), 101);
    // Compared as float: 0.035 rounded to float and widened again is further from the double 0.035
    // than EXPECT_DOUBLE_EQ tolerates.
    EXPECT_FLOAT_EQ(float(chart.Axis(ChartAxis::Bottom)->min()), 0.035f); // the first step
}

TEST_F(CyclerPageTest, LeavingAFieldChecksItAndRedrawsThePreview) {
    QLineEdit& denaturing = Field("Denaturing Temperature (C)");
    // 130 is above the limit of 120, so the message appears and the field goes back to 95, the
    // last value accepted.
    Enter(denaturing, "130");
    EXPECT_EQ(LastMessage(), "Please set value between 20 and 120");
    EXPECT_EQ(denaturing.text(), "95");
    Enter(denaturing, "90");
    EXPECT_EQ(dlg.Operation.ProtocolText[ProtocolField::DenTemp], "90");
    // The axis follows the entry: it ended at 101 with 95 in the field and ends five degrees lower
    // with 90.
    EXPECT_DOUBLE_EQ(Page().ProfileChart().Axis(ChartAxis::Left)->max(), 96);
}

// A German desktop types 95,5: every field of the page holds a number, so each takes it as 95.5.
TEST_F(CyclerPageTest, EveryFieldTakesTheLocalesDecimalSeparator) {
    for (QLineEdit* edit : Page().findChildren<QLineEdit*>()) {
        // A read-only field takes no typing and so needs no validator.
        if (!edit->isReadOnly()) {
            EXPECT_NE(dynamic_cast<const DecimalPointValidator*>(edit->validator()), nullptr)
                << edit->objectName().toStdString();
        }
    }
}

TEST_F(CyclerPageTest, SwitchesFollowTheirRulesAndEnableTheirFields) {
    QCheckBox* extension = Named<QCheckBox>("Enable extension");
    ASSERT_NE(extension, nullptr);
    // Must come before annealing2 is switched off below, as the refusal depends on it being on.
    // The refused click leaves the box checked.
    extension->click();
    EXPECT_EQ(LastMessage(), "Not allowed when Annealing2 is enabled");
    EXPECT_TRUE(extension->isChecked());

    // Maximum ramp takes the ramp rate out of the operator's hands but leaves the times editable.
    Named<QCheckBox>("Max Ramp")->click();
    EXPECT_FALSE(Field("Denaturing Ramprate (C/s)").isEnabled());
    EXPECT_TRUE(Field("Denaturing Time (s)").isEnabled());
    Named<QCheckBox>("Enable annealing2")->click();
    EXPECT_FALSE(Field("Annealing2 Temperature (C)").isEnabled());
}

TEST_F(CyclerPageTest, EveryControlIsNamedAndTheServiceButtonsAreHidden) {
    for (QLineEdit* edit : Page().findChildren<QLineEdit*>())
        EXPECT_FALSE(edit->accessibleName().isEmpty() && edit->objectName().isEmpty());
    for (QAbstractButton* button : Page().findChildren<QAbstractButton*>())
        EXPECT_FALSE(button->text().isEmpty() && button->accessibleName().isEmpty());
    EXPECT_FALSE(Named("Save default config")->isHidden());
    // isVisibleTo also reports a button as unseen when a container between it and the page is
    // hidden; isHidden would look at the button alone.
    for (const char* hidden : {"Load Json", "Save", "Load", "Start", "Stop"})
        EXPECT_FALSE(Named(hidden)->isVisibleTo(&Page())) << hidden;
}

TEST_F(CyclerPageTest, SaveOpensASaveDataDialogForEachPress) {
    Named("Save")->click();
    Named("Save")->click();
    int dialogs = 0;
    for (QDialog* dialog : window.findChildren<QDialog*>())
        dialogs += dialog->windowTitle() == "Save data" && dialog->isVisible();
    EXPECT_EQ(dialogs, 2);
    // Each number is followed by a space, the last one too. After two presses the text still holds
    // the protocol once.
    EXPECT_EQ(dlg.Operation.ProtocolParamText, "105 95 120 95 15 60 20 50 60 20 50 10 ");
}

} // namespace
} // namespace tavrion::ui
