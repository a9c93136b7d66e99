/*
 * Runs the Qt implementation of the toolkit against real dialogs and real timers. A dialog call
 * blocks until its window closes, so each test first arms a handler that acts on the window from
 * within its loop, then makes the call and checks what the handler copied out. Timer tests let the
 * event loop run for a fixed time and count ticks. They depend on real time, so they compare
 * counts with wide margins instead of exact moments.
 */
#include "ui/QtToolkit.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include "TestApplication.h"
#include "ports/ProductInfo.h"
#include "shell/CAboutDlg.h"

namespace tavrion::ui {
namespace {

using testing::RunEventsFor;
using testing::WhenModalOpens;

class QtToolkitTest : public ::testing::Test {
  protected:
    QApplication& application = testing::TestApplication();
    QtToolkit toolkit{FileLocations::InFolder(std::filesystem::current_path())};
    const int window = 0; // stands for the window that owns the timers
};

TEST_F(QtToolkitTest, MessageBoxShowsTheRequestAndReturnsTheButtonPressed) {
    struct Case {
        std::string caption;
        MessageButtons buttons;
        QMessageBox::StandardButton press;
        MessageAnswer answer;
        QString title;
    };
    // An empty caption falls back to the product title; any other is shown as given.
    const Case cases[] = {
        {"", MessageButtons::Ok, QMessageBox::Ok, MessageAnswer::Ok, ProductTitle},
        {"Tavrion", MessageButtons::OkCancel, QMessageBox::Cancel, MessageAnswer::Cancel,
         "Tavrion"},
        {"Tavrion", MessageButtons::OkCancel, QMessageBox::Ok, MessageAnswer::Ok, "Tavrion"},
        {"Tavrion", MessageButtons::YesNo, QMessageBox::No, MessageAnswer::No, "Tavrion"},
        {"Tavrion", MessageButtons::YesNo, QMessageBox::Yes, MessageAnswer::Yes, "Tavrion"},
    };
    for (const Case& c : cases) {
        QString title, text, accessibleName, accessibleDescription;
        int buttonCount = 0;
        // Armed before ShowMessage, which does not return until a button is pressed. The box's
        // texts are copied while it is open, since it can be examined only then.
        WhenModalOpens<QMessageBox>([&](QMessageBox& box) {
            title = box.windowTitle();
            text = box.text();
            accessibleName = box.accessibleName();
            accessibleDescription = box.accessibleDescription();
            buttonCount = int(box.buttons().size());
            box.button(c.press)->click();
        });
        EXPECT_EQ(toolkit.ShowMessage("Read trim data from Flash?\nThe trim files are missing.",
                                      c.caption, c.buttons, MessageIcon::Question),
                  c.answer);
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(text, "Read trim data from Flash?\nThe trim files are missing.");
        // The accessible name is the first line, up to the line break; the description holds the
        // whole text.
        EXPECT_EQ(accessibleName, "Read trim data from Flash?");
        EXPECT_EQ(accessibleDescription, text);
        EXPECT_EQ(buttonCount, c.buttons == MessageButtons::Ok ? 1 : 2);
    }
}

TEST_F(QtToolkitTest, SaveChooserTakesFilterExtensionNameAndOverwritePrompt) {
    FileChooserRequest request;
    request.save = true;
    // Labels and patterns alternate between '|' and "||" ends the list. Each pair becomes one Qt
    // filter: "JSON(*.json)|*.json" gives "JSON(*.json) (*.json)". The pattern *.* becomes *,
    // which in Qt also matches names without a dot.
    request.filter = "JSON(*.json)|*.json|TXT(*.txt)|*.txt|All Files(*.*)|*.*||";
    request.defaultExtension = ".json";
    request.defaultName = "experiment";
    request.overwritePrompt = true;
    QStringList filters;
    QString suffix;
    bool confirmsOverwrite = false;
    WhenModalOpens<QFileDialog>([&](QFileDialog& chooser) {
        filters = chooser.nameFilters();
        suffix = chooser.defaultSuffix();
        confirmsOverwrite = !chooser.testOption(QFileDialog::DontConfirmOverwrite);
        // QFileDialog narrows the access to accept(), so it is called through the base class;
        // being virtual, it still runs the chooser's own version.
        static_cast<QDialog&>(chooser).accept(); // as the Save button does
    });
    const auto chosen = toolkit.ChooseFile(request);
    EXPECT_EQ(filters,
              (QStringList{"JSON(*.json) (*.json)", "TXT(*.txt) (*.txt)", "All Files(*.*) (*)"}));
    // Qt's suffix has no leading dot. It completes the default name, so "experiment" comes back as
    // "experiment.json".
    EXPECT_EQ(suffix, "json");
    EXPECT_TRUE(confirmsOverwrite);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_TRUE(chosen->ends_with("/experiment.json")) << *chosen;

    WhenModalOpens<QFileDialog>([](QFileDialog& chooser) { chooser.reject(); });
    EXPECT_EQ(toolkit.ChooseFile(request), std::nullopt);
}

TEST_F(QtToolkitTest, AboutBoxShowsProductAndCopyrightAndOkCloses) {
    CAboutDlg about;
    QString product, copyright;
    WhenModalOpens<QDialog>([&](QDialog& box) {
        product = box.findChild<QLabel*>("productLine")->text();
        copyright = box.findChild<QLabel*>("copyrightLine")->text();
        box.findChild<QPushButton*>()->click();
    });
    EXPECT_TRUE(toolkit.RunModal(about));
    EXPECT_EQ(product, QString::fromStdString(about.ProductLine()));
    EXPECT_EQ(copyright, QString::fromStdString(about.CopyrightLine()));
}

TEST_F(QtToolkitTest, DialogWithoutAWindowIsCancelled) {
    struct Unknown : DialogLogic {
        std::string_view Template() const override { return "No such dialog"; }
    } unknown;
    // The window is chosen by the template's name, and an unknown one gives false at once. No
    // handler is armed, so a dialog that did open would block the test.
    EXPECT_FALSE(toolkit.RunModal(unknown));
}

TEST_F(QtToolkitTest, TimerTicksUntilStoppedAndThenTheWindowRefreshes) {
    int ticks = 0;
    int refreshes = 0;
    // Copies the tick count instead of counting itself, so it reaches 3 only if it also runs after
    // the tick that stopped the timer.
    toolkit.afterTick = [&] { refreshes = ticks; };
    toolkit.StartTimer({&window, 1}, 5, [&] {
        if (++ticks == 3)
            toolkit.StopTimer({&window, 1}); // from its own tick
    });
    // At a period of 5 ms about 40 ticks would fit in, so exactly 3 shows that the stop took
    // effect.
    RunEventsFor(200);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(refreshes, 3);
}

TEST_F(QtToolkitTest, RestartingATimerReplacesItsPeriodAndHandler) {
    int oldTicks = 0, newTicks = 0, otherWindowTicks = 0;
    // A timer is known by its owner's address and a number, so {&otherWindow, 1} is a different
    // timer from {&window, 1} although both owners hold 0.
    const int otherWindow = 0;
    toolkit.StartTimer({&window, 1}, 5, [&] { ++oldTicks; });
    toolkit.StartTimer({&otherWindow, 1}, 5, [&] { ++otherWindowTicks; });
    // Same key, new period: the old handler must be gone, and the new one is not due for a minute.
    // The other window's ticks prove that timers were running meanwhile.
    toolkit.StartTimer({&window, 1}, 60000, [&] { ++newTicks; });
    RunEventsFor(100);
    EXPECT_EQ(oldTicks, 0);
    EXPECT_EQ(newTicks, 0);
    EXPECT_GT(otherWindowTicks, 0);
}

TEST_F(QtToolkitTest, NoTickWhileABoxIsOpenAndTheWindowIsRefreshedBeforeIt) {
    int ticks = 0;
    int ticksWhenBoxCloses = -1;
    bool refreshedBeforeBox = false;
    toolkit.beforeBlocking = [&] { refreshedBeforeBox = true; };
    toolkit.StartTimer({&window, 2}, 5, [&] { ++ticks; });
    RunEventsFor(50);
    const int ticksWhenBoxOpens = ticks;
    ASSERT_GT(ticksWhenBoxOpens, 0);
    // A plain Qt timer, not one of the toolkit's, so it still fires while the box is open. In 150
    // ms about 30 ticks would be due, yet the count must not move. It also closes the box, without
    // which ShowMessage would not return.
    QTimer::singleShot(150, [&] {
        ticksWhenBoxCloses = ticks;
        QApplication::activeModalWidget()->close();
    });
    toolkit.ShowMessage("OK to close?", "Tavrion", MessageButtons::OkCancel, MessageIcon::Question);
    EXPECT_TRUE(refreshedBeforeBox);
    EXPECT_EQ(ticksWhenBoxCloses, ticksWhenBoxOpens);
    RunEventsFor(50);
    EXPECT_GT(ticks, ticksWhenBoxOpens);
}

} // namespace
} // namespace tavrion::ui
