/*
 * Types numbers into a line edit under a German and an English locale and checks what the
 * validator leaves in the box, what it reports and where the cursor ends.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QLocale>

#include "TestApplication.h"
#include "ui/DecimalPointValidator.h"

namespace tavrion::ui {
namespace {

using testing::TypeOver;

TEST(DecimalPointValidator, KeepsTheLocalesDecimalSeparatorAsAPoint) {
    testing::TestApplication();
    const struct {
        QLocale::Language language;
        const char* typed;
        const char* kept;
    } cases[] = {
        {QLocale::German, "0,5", "0.5"},
        {QLocale::German, "1,5e3", "1.5e3"},
        {QLocale::German, "0.5", "0.5"},
        // Where the comma is no decimal separator it stays, for the page to refuse.
        {QLocale::English, "1,5", "1,5"},
        {QLocale::English, "0.5", "0.5"},
    };
    for (const auto& c : cases) {
        QLineEdit edit;
        edit.setValidator(new DecimalPointValidator(&edit, QLocale(c.language)));
        // textEdited is what listeners get while the operator types, so it must already carry the
        // point, not the comma.
        QString edited;
        QObject::connect(&edit, &QLineEdit::textEdited,
                         [&](const QString& text) { edited = text; });
        TypeOver(edit, c.typed);
        EXPECT_EQ(edit.text().toStdString(), c.kept) << c.typed;
        EXPECT_EQ(edited.toStdString(), c.kept) << "what the page is told";
        // A cursor left before the end would put the next typed character in the wrong place.
        EXPECT_EQ(edit.cursorPosition(), edit.text().size()) << c.typed;
    }
}

} // namespace
} // namespace tavrion::ui
