/*
 * Turns a '|'-separated filter list into Qt's form, rewriting the patterns of each
 * label-and-pattern pair.
 */
#include "ui/FileFilter.h"

#include <QStringList>

namespace tavrion::ui {

namespace {

QString QtPatterns(const QString& patterns) {
    QStringList list = patterns.split(';', Qt::SkipEmptyParts);
    for (QString& pattern : list) {
        pattern = pattern.trimmed();
        if (pattern == "*.*")
            pattern = "*";
    }
    return list.join(' ');
}

} // namespace

QString QtFileFilter(std::string_view filter) {
    const QStringList parts = QString::fromUtf8(filter.data(), qsizetype(filter.size())).split('|');
    QStringList entries;
    // Takes the parts in pairs; a last label without patterns is dropped. "A|*.x; *.y" gives "A
    // (*.x *.y)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty())
            break; // the closing "||"
        entries << parts[i] + " (" + QtPatterns(parts[i + 1]) + ")";
    }
    return entries.join(";;");
}

} // namespace tavrion::ui
