#include <gtest/gtest.h>

#include <string>

#include <QTextBlock>
#include <QTextDocument>

#include "TestApplication.h"
#include "ui/LogBox.h"

namespace tavrion::ui {
namespace {

TEST(LogBox, AppendsWhatTheTextGrewByAndReplacesAnotherText) {
    testing::TestApplication();
    LogBox box("(Debug log)");
    std::string log;
    for (int i = 0; i < 300; ++i) {
        log += "Polling Gra HID...(cycle #: " + std::to_string(i) + ")\r\n";
        box.ShowText(log);
    }
    EXPECT_EQ(box.document()->blockCount(), 301); // 300 lines and the empty one after
    EXPECT_EQ(box.document()->findBlockByNumber(299).text(), "Polling Gra HID...(cycle #: 299)");

    box.ShowText(log); // unchanged: nothing added
    EXPECT_EQ(box.document()->blockCount(), 301);

    box.ShowText({}); // "Clear Buffer"
    EXPECT_TRUE(box.toPlainText().isEmpty());

    box.ShowText("Chip#1\r\n");
    box.ShowText("Chip#2\r\n"); // a different text of the same length
    EXPECT_EQ(box.toPlainText(), "Chip#2\n");
}

} // namespace
} // namespace tavrion::ui
