/*
 * Checks that the main window and its core stay in step in both directions: core texts and device
 * notices appear in labels and boxes, while tabs, context menu entries and the operator field act
 * on the core. Widgets are reached by object name through the fixture, which has already run the
 * start-up when a test begins. Dialogs go to the fake toolkit, so a test scripts the answers
 * before the action that asks and afterwards reads what was requested.
 */
#include "ui/MainWindow.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTabWidget>
#include <QToolButton>

#include "MainWindowFixture.h"

namespace tavrion::ui {
namespace {

// Core texts end a line with \r\n, whereas a text box gives back \n alone. Removing each \r makes
// them comparable: "A\r\nB" becomes "A\nB".
QString Shown(const std::string& text) {
    return QString::fromStdString(text).remove('\r');
}

class MainWindowTest : public testing::MainWindowFixture {
  protected:
    QString Label(const char* name) { return Find<QLabel>(name).text(); }
    QString Box(const char* name) { return Find<QPlainTextEdit>(name).toPlainText(); }
};

TEST_F(MainWindowTest, ShowsTheStartUpState) {
    auto& tabs = Find<QTabWidget>("tabs");
    ASSERT_EQ(tabs.count(), 3);
    EXPECT_EQ(tabs.tabText(0), "Main control");
    EXPECT_EQ(tabs.tabText(1), "Imager parameters");
    EXPECT_EQ(tabs.tabText(2), "Cycler parameters");
    EXPECT_EQ(tabs.currentIndex(), 0);
    EXPECT_EQ(window.windowTitle(), QString::fromStdString(dlg.Caption));
    EXPECT_EQ(Label("detectionLabel"), "Kymo8 HID Detected");
    EXPECT_EQ(Label("identityLabel"), QString::fromStdString(dlg.IdentityText));

    // With an empty version text the next check would pass on the heading alone.
    ASSERT_FALSE(dlg.Router.FirmwareVersionText.empty());
    EXPECT_TRUE(
        Box("reportBox").contains(Shown("FW Versions: \r\n" + dlg.Router.FirmwareVersionText)));
    EXPECT_EQ(Box("reportBox"), Shown(dlg.Gra.ReportText));
}

TEST_F(MainWindowTest, ChoosingATabSelectsItInTheCore) {
    Find<QTabWidget>("tabs").setCurrentIndex(2);
    EXPECT_EQ(dlg.SelectedTab, CTavrionDlg::CyclerTab);
    EXPECT_EQ(dlg.VisiblePage, CTavrionDlg::CyclerTab);
}

TEST_F(MainWindowTest, ShowsUnplugAndReattach) {
    // The fixture's notice handler passes the event to the window, so label and log are up to date
    // when the call returns, with no event loop run in between.
    instrument.Unplug();
    EXPECT_EQ(Label("detectionLabel"), "Kymo8 HID Not Detected");
    EXPECT_TRUE(Box("debugLog").endsWith("====== USB Detached======!\n"));

    instrument.PlugIn(); // then the flash trim is read, as no trim file was loaded
    EXPECT_EQ(Label("detectionLabel"), "Kymo8 HID Detected");
    EXPECT_TRUE(Box("debugLog").contains("====== USB Detached======!\nXXXX USB ReattachXXXXX!\n"));
}

TEST_F(MainWindowTest, ClosesOnlyWhenTheOperatorConfirms) {
    window.show();
    // The question is asked inside close(), so its answer has to be in place first. Cancel makes
    // close() return false and the window stays.
    toolkit.answers = {MessageAnswer::Cancel};
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());

    toolkit.answers = {MessageAnswer::Ok};
    EXPECT_TRUE(window.close());
    EXPECT_EQ(toolkit.ShownTexts().back(), "OK to close?");
}

TEST_F(MainWindowTest, AboutIsInTheContextMenuAndBehindTheQuestionMark) {
    toolkit.modalTemplates.clear(); // start-up's own dialogs
    const QList<QAction*> entries = window.actions();
    const auto about = std::find_if(entries.begin(), entries.end(), [](QAction* entry) {
        return entry->text() == "&About Tavrion";
    });
    ASSERT_NE(about, entries.end());
    (*about)->trigger();
    Find<QToolButton>("aboutButton").click();
    // One entry for the menu and one for the button, so neither route can be silent.
    EXPECT_EQ(toolkit.modalTemplates, (std::vector<std::string>{"About", "About"}));
}

TEST_F(MainWindowTest, SaveExperimentIsInTheContextMenu) {
    const QList<QAction*> entries = window.actions();
    const auto save = std::find_if(entries.begin(), entries.end(), [](QAction* entry) {
        return entry->text() == "Save experiment";
    });
    ASSERT_NE(save, entries.end());
    // An empty choice is the operator cancelling the chooser; the request is still recorded and
    // can be examined.
    toolkit.chosenFiles = {std::nullopt};
    (*save)->trigger();
    ASSERT_EQ(toolkit.fileRequests.size(), 1U);
    EXPECT_EQ(toolkit.fileRequests[0].defaultExtension, ".json");
}

// The name typed is the operator of what follows, and the next start takes it again; a name
// the archive cannot keep is refused with the reason, and the one in force stays.
TEST_F(MainWindowTest, TheOperatorTypedIsTakenAndRememberedForTheNextStart) {
    auto& field = Find<QLineEdit>("operatorEdit");
    EXPECT_EQ(field.text().toStdString(), dlg.Operator) << "the login name to begin with";
    testing::TypeOver(field, "  Ann Lee ");
    // Text inserted by code does not emit editingFinished, which Qt keeps for Enter or loss of
    // focus, so the test emits it.
    emit field.editingFinished();
    EXPECT_EQ(dlg.Operator, "Ann Lee");
    EXPECT_EQ(field.text(), "Ann Lee");

    // A lone blank is empty once trimmed, so it is refused and the field goes back to the name in
    // force.
    testing::TypeOver(field, " ");
    emit field.editingFinished();
    EXPECT_EQ(dlg.Operator, "Ann Lee");
    EXPECT_EQ(field.text(), "Ann Lee");
    ASSERT_FALSE(toolkit.shown.empty());
    EXPECT_EQ(toolkit.shown.back().text, "Not taken as the operator: the operator's name is "
                                         "empty. The operator stays Ann Lee.");

    // A second core and window stand for the next start; nothing hands them the name, so it must
    // come from the stored settings.
    CTavrionDlg next{toolkit, instrument};
    MainWindow nextWindow{next};
    EXPECT_EQ(next.Operator, "Ann Lee");
    // The stored name outlives this test's objects; left there, it would be the operator at the
    // start of later tests.
    QSettings(QSettings::IniFormat, QSettings::UserScope, "tavrion", "operator").clear();
}

} // namespace
} // namespace tavrion::ui
